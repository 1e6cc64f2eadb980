/*
 * Shows one base of the shared registry as a button and carries out its menu: load, save, browse,
 * purge, or move a check base to its normal twin. The base is known by its index alone and looked
 * up again at each use, so no pointer to it is kept between calls. The file and purge slots ask
 * the user first, then leave the work to loadFrom(), saveTo() or purgeBase(), which ask nothing.
 * Where this code takes the registry's mutex, it releases it before a dialog opens.
 */
#include "gui/data_base_button.h"

#include "bases/base_file.h"
#include "bases/base_registry.h"
#include "kinds/tree_files.h"
#include "setup/node_kind_merger.h"
#include "gui/display_base_widget.h"
#include "gui/save_base_dialog.h"
#include "gui/vinx_settings.h"

#include <QApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString fileFilter = QStringLiteral("*.spr");

// Gives an empty name when the registry has no base at that index, so that callers can build their
// messages without a test.
QString shortNameOf(int index)
{
    const Base* base = BaseRegistry::instance().base(index);
    return base ? QString::fromStdString(base->shortName) : QString();
}

// Shows the wait cursor for the lifetime of the object.
struct WaitCursor {
    // Qt stacks override cursors, so each one set needs one restore; the destructor gives it on
    // every way out of the block.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}

// The button has no text yet: the first refresh_size() that finds the registry free sets it.
DataBaseButton::DataBaseButton(QWidget* parent, int baseIndex)
    : QWidget(parent), button(new QPushButton(this)), baseIndex(baseIndex)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, &DataBaseButton::baseMenu);
}

// The computation thread holds the registry while it stores: a busy registry keeps
// the former text for one more tick rather than make the window wait.
void DataBaseButton::refresh_size()
{
    BaseRegistry& registry = BaseRegistry::instance();
    if (!registry.registryMutex.tryLock())
        return;
    const Base* base = registry.base(baseIndex);
    if (!base) {
        registry.registryMutex.unlock();
        return;
    }
    // What the text needs is copied under the lock, since the computation may change the base once
    // the mutex is released. The text itself is built afterwards, to hold the lock for less time.
    const auto size = static_cast<qint64>(base->size());
    const QString name = QString::fromStdString(base->name);
    const int checkState = base->checkState;
    registry.registryMutex.unlock();

    QString text = name + QStringLiteral(" : ") + QStringLiteral("%1 ").arg(size);
    if (checkState == Base::NewPositions)
        text += QStringLiteral(" N");
    else if (checkState == Base::Inconsistent)
        text += QStringLiteral(" I");
    button->setText(text);
}

void DataBaseButton::fillMenu(QMenu& menu)
{
    menu.addAction(QStringLiteral("Add base"), this, &DataBaseButton::fileOpen);
    menu.addAction(QStringLiteral("Save"), this, &DataBaseButton::fileSaveAs);
    menu.addAction(QStringLiteral("Display"), this, &DataBaseButton::displayBase);
    menu.addAction(QStringLiteral("Purge"), this, &DataBaseButton::confirmPurgeBase);
    // Bases go in pairs: a check base has an odd index and its normal twin the even index just
    // before. Base 5 can thus move to base 4, while base 4 has no such entry.
    if (baseIndex % 2 == 1)
        menu.addAction(QStringLiteral("Move to normal base"), this, &DataBaseButton::moveToNormal);
}

void DataBaseButton::baseMenu()
{
    QMenu menu(this);
    fillMenu(menu);
    // Opens the menu 29 pixels below the top edge of the button. The call returns once the menu is
    // closed, so a local menu lives long enough.
    menu.exec(button->mapToGlobal(QPoint(0, 29)));
}

void DataBaseButton::warn(const QString& text)
{
    QMessageBox::critical(this, QStringLiteral("Warning"), text, QMessageBox::Ok);
}

// No is the default button, so a hasty Enter destroys nothing.
bool DataBaseButton::confirm(const QString& text)
{
    return QMessageBox::question(this, QStringLiteral("Confirmation"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
        == QMessageBox::Yes;
}

void DataBaseButton::confirmPurgeBase()
{
    if (confirm(QStringLiteral("Do you really want to purge the ") + shortNameOf(baseIndex)
                + QStringLiteral(" database ?")))
        purgeBase();
}

void DataBaseButton::purgeBase()
{
    BaseRegistry::instance().purgeBase(baseIndex);
    refresh_size();
}

void DataBaseButton::moveToNormal()
{
    BaseRegistry& registry = BaseRegistry::instance();
    const Base* normal = registry.base(baseIndex - 1);
    // The move purges the normal base, so the user is asked when that base is not marked as saved;
    // otherwise the move starts at once.
    if (normal && !normal->saved
        && !confirm(QStringLiteral("The normal base will be purged but has not been saved.\n"
                                   "Do you really want to move the ")
                    + shortNameOf(baseIndex) + QStringLiteral(" database ?")))
        return;
    registry.moveCheckToNormal(baseIndex, baseIndex - 1);
    // The move touches two bases and this button shows one of them, so the refresh is asked of
    // whoever listens.
    emit globalRefreshNeeded();
}

void DataBaseButton::fileSaveAs()
{
    BaseRegistry& registry = BaseRegistry::instance();
    bool empty = false;
    {
        // The lock covers the test alone: held while the dialog below is open, it would stop the
        // computation thread at its next store until the user answers.
        QMutexLocker lock(&registry.registryMutex);
        empty = registry.baseIsEmpty(baseIndex);
    }
    if (empty) {
        warn(QStringLiteral("There is no position to save."));
        return;
    }
    SaveBaseDialog dialog(this, VinxSettings().lastFolder(), SaveBaseDialog::suggestedName(shortNameOf(baseIndex)));
    if (dialog.exec() == QDialog::Accepted && !dialog.chosenFile().isEmpty())
        saveTo(dialog.chosenFile());
}

// A failed write keeps the former file; the user must know the base was not saved.
void DataBaseButton::saveTo(const QString& chosenName)
{
    const QString fileName = SaveBaseDialog::withSprSuffix(chosenName);
    std::string reason;
    {
        // The block ends before the warning, so that the message box appears under the normal
        // cursor.
        WaitCursor cursor;
        reason = writeBaseFile(fileName, baseIndex);
    }
    if (!reason.empty()) {
        warn(QStringLiteral("The database could not be saved to %1:\n%2\nAny former file of that name is unchanged.")
                 .arg(fileName, QString::fromStdString(reason)));
        return;
    }
    VinxSettings().rememberFile(fileName, shortNameOf(baseIndex));
    // The count fills %1 first, then both names go in together: Qt replaces them in one pass, so a
    // "%3" inside a name is not taken for a place to fill.
    tellUser(QStringLiteral("Saved %1 positions of the %2 database to %3")
                 .arg(BaseRegistry::instance().baseSize(baseIndex))
                 .arg(shortNameOf(baseIndex), fileName));
}

// The window's status bar says what was done; a button outside a window says nothing.
void DataBaseButton::tellUser(const QString& text)
{
    // Kept before the window is looked for, so that lastTold() answers even without a status bar.
    // The bar shows the text for 15000 ms, that is 15 seconds.
    lastMessage = text;
    if (auto* mainWindow = qobject_cast<QMainWindow*>(window()))
        mainWindow->statusBar()->showMessage(text, 15000);
}

bool DataBaseButton::acceptsAFile()
{
    const Base* base = BaseRegistry::instance().base(baseIndex);
    // An empty base passes whatever its merge rule, since there is nothing to merge with.
    if (base && base->size() > 0 && !base->hasMergeRule()) {
        warn(QStringLiteral("This database doesn't support merge.\nPurge is needed before adding a new file."));
        return false;
    }
    return true;
}

void DataBaseButton::fileOpen()
{
    // Tested before the file dialog, so that no file is chosen in vain. loadFrom() does not repeat
    // the test: a direct caller must make it.
    if (!acceptsAFile())
        return;
    const QString fileName = QFileDialog::getOpenFileName(this, QStringLiteral("Add a database"),
                                                          VinxSettings().lastFolder(), fileFilter);
    if (!fileName.isEmpty())
        loadFrom(fileName);
}

void DataBaseButton::loadFrom(const QString& fileName)
{
    LoadOutcome outcome;
    {
        WaitCursor cursor;
        NodeKindMerger merger;
        outcome = loadDatabaseFile(fileName, baseIndex, &merger);
        refresh_size();
    }
    // The message and the status are tested apart, so a load that succeeds with a message is still
    // remembered and reported.
    if (!outcome.message.empty())
        warn(QString::fromStdString(outcome.message));
    if (outcome.status == LoadOutcome::Loaded) {
        VinxSettings().rememberFile(fileName, shortNameOf(baseIndex));
        tellUser(QStringLiteral("Loaded %1 into the %2 database, which holds %3 positions")
                     .arg(fileName, shortNameOf(baseIndex))
                     .arg(BaseRegistry::instance().baseSize(baseIndex)));
    }
}

void DataBaseButton::displayBase()
{
    DisplayBaseWidget display(this, baseIndex);
    display.exec();
}
