/*
 * Checks the button that shows one position database and saves, loads, purges or moves it, using
 * real files and the process-wide registry. The tests fill a base through the registry, call the
 * button's methods directly, then compare its text, the message boxes, the files and the
 * registry's contents. Boxes are met by a BoxAnswerer that must exist before the call that opens
 * them; the modal save dialog is worked from a timer by SaveDialogUser. The registry, the settings
 * and the temporary folder outlive each test, so the bases are emptied before each one, while
 * files and remembered settings stay.
 */
#include "bases/base_file.h"
#include "bases/base_registry.h"
#include "box_answerer.h"
#include "gui/data_base_button.h"
#include "gui/save_base_dialog.h"
#include "gui/vinx_settings.h"
#include "kinds/rct_store.h"
#include "window_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

BaseRegistry& registry() { return BaseRegistry::instance(); }

// A set pair without merge rule and a byte-map pair, created once for the process.
int setPair()
{
    static const int index = registry().createBasePair(PositionMap::PositionSet, "Losing", "losing", "[Losing]", -1);
    // The index is that of the normal base; its check base is the next one, as init and the tests
    // with "+ 1" count on.
    return index;
}

int bytePair()
{
    static const int index = registry().createBasePair(PositionMap::ByteMap, "Nimbers", "nimbers", "[Nimbers]", -1);
    return index;
}

// A file that cannot be opened reads as an empty string, so comparing with a non-empty text also
// proves that the file exists.
QString readAll(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// Opening for writing only truncates a former file, and the text is on disk on return because the
// QFile closes as it goes out of scope. A failing QVERIFY marks the test as failed but returns
// from this helper alone: the calling test goes on.
void writeFile(const QString& fileName, const QByteArray& text)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Drives the next save dialog as a user would: notes what it offers, types a name,
// presses Save, and closes the dialog if it is still open afterwards (the user said
// "No" to replacing a file).
class SaveDialogUser : public QObject {
public:
    explicit SaveDialogUser(QString typed) : typed(std::move(typed))
    {
        // The code under test blocks in the dialog's own event loop, so the user must act from a
        // timer that this loop still serves. Connecting by member pointer needs no Q_OBJECT here.
        connect(&poll, &QTimer::timeout, this, &SaveDialogUser::useOpenDialog);
        poll.start(10);
    }

    QString typed;
    QString offeredName;
    QString offeredFolder;
    bool stayedOpen = false;

private:
    QTimer poll;

    void useOpenDialog()
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Until a file dialog is the active modal widget and visible, the tick does nothing and
        // the next one tries again.
        if (!dialog || !dialog->isVisible())
            return;
        // One object serves one dialog. The timer stops before the Return key, since a question
        // about replacing a file runs a nested event loop in which another tick could come.
        poll.stop();
        // This is the object name of the line edit in Qt's own file dialog; a native dialog has no
        // such child, and the check below would fail.
        auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameEdit);
        offeredName = nameEdit->text();
        offeredFolder = dialog->directory().absolutePath();
        nameEdit->setText(typed);
        QTest::keyClick(nameEdit, Qt::Key_Return);
        // The key click returns once any question has been answered, so visibility tells the
        // outcome: hidden when the name was accepted, still visible after "No". Rejecting then
        // ends the dialog's loop, without which the caller would stay blocked.
        stayedOpen = dialog->isVisible();
        if (stayedOpen)
            dialog->reject();
    }
};

}

class DataBaseButtonTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

    QString path(const char* name) const { return folder.filePath(QLatin1String(name)); }

private slots:
    // Runs once, before the first test; init does not repeat it, so files remembered by one test
    // are still in the settings for the next.
    void initTestCase() { useFreshTestSettings(); }

    void init()
    {
        // Both bases of each pair are emptied, as a test that fails half way may leave positions
        // in either.
        for (int index : {setPair(), setPair() + 1, bytePair(), bytePair() + 1})
            registry().purgeBase(index);
    }

    void theTextShowsNameSizeAndCheckMark()
    {
        const int normal = bytePair();
        registry().storeByteValue("00E", 2, normal, false, false);
        registry().storeByteValue("000E", 1, normal, false, false);
        DataBaseButton normalButton(nullptr, normal);
        DataBaseButton twinButton(nullptr, normal + 1);
        normalButton.refresh_size();
        twinButton.refresh_size();
        QCOMPARE(normalButton.pushButton()->text(), QStringLiteral("Nimbers : 2 "));
        QCOMPARE(twinButton.pushButton()->text(), QStringLiteral("Nimbers Check : 0 "));

        // With the fourth argument true the value goes to the check base. "0000E" is unknown to
        // the normal base, which gives the mark N; "00E" is 2 there and 3 here, and that
        // contradiction turns the mark into I.
        registry().storeByteValue("0000E", 3, normal, true, true);
        twinButton.refresh_size();
        QCOMPARE(twinButton.pushButton()->text(), QStringLiteral("Nimbers Check : 1  N"));
        registry().storeByteValue("00E", 3, normal, true, true);
        twinButton.refresh_size();
        QCOMPARE(twinButton.pushButton()->text(), QStringLiteral("Nimbers Check : 2  I"));
    }

    void aBusyRegistryLeavesTheTextAsItWas()
    {
        DataBaseButton button(nullptr, setPair());
        button.refresh_size();
        const QString before = button.pushButton()->text();
        registry().storePosition("A", setPair(), false, false);
        // The same thread holds the mutex and refreshes, so refresh_size must give up at once when
        // the lock is taken: waiting would hang the test. The base already holds "A" while the
        // text still shows the former size, and it catches up at the next refresh.
        registry().registryMutex.lock();
        button.refresh_size();
        // Unlocked before the comparison, because a failing QCOMPARE returns at once and would
        // leave the registry locked for the later tests.
        registry().registryMutex.unlock();
        QCOMPARE(button.pushButton()->text(), before);
        button.refresh_size();
        QCOMPARE(button.pushButton()->text(), QStringLiteral("Losing : 1 "));
    }

    void onlyACheckBaseOffersTheMoveToItsNormalBase()
    {
        const QStringList common{"Add base", "Save", "Display", "Purge"};
        for (int index : {setPair(), setPair() + 1}) {
            DataBaseButton button(nullptr, index);
            QMenu menu;
            button.fillMenu(menu);
            QStringList texts;
            for (QAction* action : menu.actions())
                texts << action->text();
            // Normal bases have even indexes and check bases odd ones, so the parity tells which
            // menu to expect.
            QCOMPARE(texts, index % 2 == 1 ? common + QStringList{"Move to normal base"} : common);
        }
    }

    void savingAnEmptyBaseIsRefused()
    {
        DataBaseButton button(nullptr, setPair());
        BoxAnswerer answerer;
        button.fileSaveAs();
        QCOMPARE(answerer.boxesSeen, 1);
        QCOMPARE(answerer.lastTitle, QStringLiteral("Warning"));
        QCOMPARE(answerer.lastText, QStringLiteral("There is no position to save."));
    }

    void aSavedFileGetsTheSprExtension()
    {
        registry().storePosition("A", setPair(), false, false);
        DataBaseButton button(nullptr, setPair());
        struct Case {
            const char* given;
            const char* written;
        };
        // The extension is matched by case: "upper.SPR" does not count as having it and becomes
        // "upper.SPR.spr", while "kept.spr" stays as it is.
        const Case cases[] = {{"plain", "plain.spr"}, {"kept.spr", "kept.spr"}, {"upper.SPR", "upper.SPR.spr"}};
        for (const Case& c : cases) {
            button.saveTo(path(c.given));
            QCOMPARE(readAll(path(c.written)), QStringLiteral("[Losing]\nA\n"));
        }
        QVERIFY(!QFile::exists(path("plain")));
        QVERIFY(registry().base(setPair())->saved);
    }

    // The suffix comes before the question: the question is about the file written.
    void theSaveDialogAsksAboutTheFileItWillWrite()
    {
        registry().storePosition("A", setPair(), false, false);
        // Remembering a file sets the folder that the dialog should offer; "any.spr" itself is not
        // created.
        VinxSettings().rememberFile(path("any.spr"), QStringLiteral("losing"));
        DataBaseButton button(nullptr, setPair());
        struct Case {
            const char* existing;
            const char* typed;
            const char* asked; // nullptr: no question
            const char* written;
        };
        // The name is completed first, then looked up. "keep" becomes "keep.spr", which exists, so
        // a question comes; "fifo" becomes "fifo.spr", which does not, so none comes although
        // "fifo" itself is there.
        const Case cases[] = {
            {"keep.spr", "keep", "keep.spr", nullptr},
            {"fifo", "fifo", nullptr, "fifo.spr"},
            {"upper.SPR.spr", "upper.SPR", "upper.SPR.spr", nullptr},
            {"text.spr", "text.txt", nullptr, "text.txt.spr"},
        };
        for (const Case& c : cases) {
            const QString existing = path(c.existing);
            // An earlier test leaves "upper.SPR.spr" in the shared folder, and mkfifo fails on a
            // path that exists.
            QFile::remove(existing);
            if (QLatin1String(c.existing) == QLatin1String("fifo"))
                QCOMPARE(mkfifo(QFile::encodeName(existing).constData(), 0600), 0);
            else
                writeFile(existing, "former");
            // Both helpers must be in place before fileSaveAs, which returns only after the dialog
            // has closed.
            SaveDialogUser user(QLatin1String(c.typed));
            BoxAnswerer answerer(QMessageBox::No);
            button.fileSaveAs();
            QCOMPARE(user.offeredFolder, folder.path());
            QCOMPARE(user.offeredName, QStringLiteral("losing.spr"));
            if (c.asked) {
                QCOMPARE(answerer.boxesSeen, 1);
                QVERIFY2(answerer.lastText.startsWith(QLatin1String(c.asked) + " already exists."),
                         qPrintable(answerer.lastText));
                QVERIFY(user.stayedOpen);
            } else {
                QCOMPARE(answerer.boxesSeen, 0);
                QCOMPARE(readAll(path(c.written)), QStringLiteral("[Losing]\nA\n"));
                QVERIFY(QFileInfo(existing).exists());
            }
            // The pipe is left out because opening it for reading would block until a writer came.
            if (QLatin1String(c.existing) != QLatin1String("fifo"))
                QCOMPARE(readAll(existing), QStringLiteral("former"));
        }
    }

    void saveSuggestsANameFromTheShortName()
    {
        struct Case {
            const char* shortName;
            const char* suggested;
        };
        // Characters unfit for a file name become underscores, so "a:b*c?" gives "a_b_c_.spr".
        // Leading dots are dropped, which turns "../up" into "_up.spr", and an empty name falls
        // back to "database.spr".
        const Case cases[] = {{"losing", "losing.spr"},       {"Position/Rct", "Position_Rct.spr"},
                              {"rct misere", "rct_misere.spr"}, {"a:b*c?", "a_b_c_.spr"},
                              {"../up", "_up.spr"},           {"", "database.spr"}};
        for (const Case& c : cases)
            QCOMPARE(SaveBaseDialog::suggestedName(QLatin1String(c.shortName)), QLatin1String(c.suggested));
    }

    void aSaveAndALoadSayWhatTheyDidInTheStatusBar()
    {
        registry().storePosition("A", setPair(), false, false);
        registry().storePosition("B", setPair(), false, false);
        QMainWindow window;
        auto* button = new DataBaseButton(&window, setPair());
        // The window takes ownership of the button here and deletes it, hence the plain new above.
        window.setCentralWidget(button);
        button->saveTo(path("told"));
        const QString saved = QStringLiteral("Saved 2 positions of the losing database to ") + path("told.spr");
        QCOMPARE(button->lastTold(), saved);
        QCOMPARE(window.statusBar()->currentMessage(), saved);
        registry().purgeBase(setPair());
        button->loadFrom(path("told.spr"));
        // The count is the size of the base after the load, not the number of lines read; both are
        // 2 here because the base was purged first.
        QCOMPARE(window.statusBar()->currentMessage(),
                 QStringLiteral("Loaded %1 into the losing database, which holds 2 positions").arg(path("told.spr")));
        QCOMPARE(VinxSettings().lastFolder(), folder.path());
        const auto recent = VinxSettings().recentFiles();
        QVERIFY(!recent.empty());
        QCOMPARE(recent.front().file, path("told.spr"));
        QCOMPARE(recent.front().baseShortName, QStringLiteral("losing"));
    }

    void aFailedSaveKeepsTheFormerFileAndSaysWhy()
    {
        const int index = setPair();
        registry().storePosition("A", index, false, false);
        DataBaseButton button(nullptr, index);
        button.saveTo(path("kept.spr"));
        const QString former = readAll(path("kept.spr"));
        // At ten bytes or more a line, these positions need over 200000 bytes, far beyond the
        // limit set below.
        for (int i = 0; i < 20000; ++i)
            registry().storePosition("position" + std::to_string(i), index, false, false);

        // Files may not grow beyond 4 kB: the write fails half way, as on a full disk.
        rlimit saved;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default SIGXFSZ ends the process; when it is ignored, the write beyond the limit
        // fails with an error that the save can report.
        const auto formerHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit is lowered, so the process may raise it again afterwards.
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        BoxAnswerer answerer;
        button.saveTo(path("kept.spr"));
        // Limit and handler are restored before the checks, since a failing check returns at once
        // and would leave later tests unable to write larger files.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, formerHandler);

        QCOMPARE(answerer.boxesSeen, 1);
        QCOMPARE(answerer.lastTitle, QStringLiteral("Warning"));
        QVERIFY2(answerer.lastText.startsWith("The database could not be saved to " + path("kept.spr") + ":\n"),
                 qPrintable(answerer.lastText));
        const QString reason = answerer.lastText.section('\n', 1, 1);
        QVERIFY2(!reason.isEmpty(), "the warning names the reason");
        // The former file holds "A" alone, so a save that wrote straight into it would show here.
        // The base must also still count as unsaved.
        QCOMPARE(readAll(path("kept.spr")), former);
        QVERIFY(!registry().base(index)->saved);
    }

    void aFileOfAnotherDatabaseIsRefused()
    {
        writeFile(path("other.spr"), "[Nimbers]\nA 1\n");
        DataBaseButton button(nullptr, setPair());
        BoxAnswerer answerer;
        button.loadFrom(path("other.spr"));
        QCOMPARE(answerer.boxesSeen, 1);
        QCOMPARE(answerer.lastTitle, QStringLiteral("Warning"));
        QCOMPARE(answerer.lastText, QStringLiteral("This file is for a different database."));
        QVERIFY(registry().baseIsEmpty(setPair()));
    }

    void aDifferentValueInterruptsTheLoad()
    {
        registry().storeByteValue("B", 2, bytePair(), false, false);
        writeFile(path("nimbers.spr"), "[Nimbers]\nA 1\nB 3\nC 1\n");
        DataBaseButton button(nullptr, bytePair());
        BoxAnswerer answerer;
        button.loadFrom(path("nimbers.spr"));
        QCOMPARE(answerer.lastText,
                 QStringLiteral("A position is different in the database and in the file.\nLoading interrupted."));
        // Loading stops at the conflict without undoing what came before: A is added, B is 2 in
        // the base but 3 in the file, and C is not reached. That leaves A and B, and the button
        // shows the new size even so.
        QCOMPARE(registry().baseSize(bytePair()), 2);
        QCOMPARE(button.pushButton()->text(), QStringLiteral("Nimbers : 2 "));
    }

    void aGoodFileLoadsSilentlyAndAMissingOneChangesNothing()
    {
        writeFile(path("losing.spr"), "[Losing]\nA\nB\n");
        DataBaseButton button(nullptr, setPair());
        BoxAnswerer answerer;
        button.loadFrom(path("losing.spr"));
        // A missing file opens no box and leaves the two loaded positions in place.
        button.loadFrom(path("missing.spr"));
        QCOMPARE(answerer.boxesSeen, 0);
        QCOMPARE(button.pushButton()->text(), QStringLiteral("Losing : 2 "));
    }

    void treeFilesAreCheckedAgainstTheOtherTreeDatabase()
    {
        RctStore::createTreeBases();
        // The init method does not empty the tree bases, so this test does it itself.
        for (const int index : {RctStore::posRctBase, RctStore::rctChildrenBase})
            registry().purgeBase(index);
        writeFile(path("positions.spr"), "[Position+Rct]\n0*2 3-1-W\n");
        writeFile(path("children.spr"), "[Rct+Rcts_children]\n0 \n3-1-L 2\n");
        DataBaseButton positions(nullptr, RctStore::posRctBase);
        DataBaseButton children(nullptr, RctStore::rctChildrenBase);
        BoxAnswerer answerer;
        positions.loadFrom(path("positions.spr"));
        QCOMPARE(answerer.boxesSeen, 0);
        // The positions file has stored the tree 3-1-W, while the children file names 3-1-L, which
        // differs in the last letter alone. The whole file is refused: the children base stays
        // empty, without even the first line, and the positions base keeps its entry.
        children.loadFrom(path("children.spr"));
        QCOMPARE(answerer.boxesSeen, 1);
        QVERIFY2(answerer.lastText.startsWith("This file does not fit with the database \"Pos/Rct\": the tree 3-1-W is "
                                              "stored as 3-1-L"),
                 qPrintable(answerer.lastText));
        QVERIFY(registry().baseIsEmpty(RctStore::rctChildrenBase));
        QCOMPARE(registry().baseSize(RctStore::posRctBase), 1);
    }

    void aBaseWithoutMergeRuleTakesAFileOnlyWhenEmpty()
    {
        registry().storePosition("A", setPair(), false, false);
        DataBaseButton button(nullptr, setPair());
        BoxAnswerer answerer;
        // The refusal depends on the base, not on a file, so it comes from fileOpen before any
        // name is given.
        button.fileOpen();
        QCOMPARE(answerer.boxesSeen, 1);
        QCOMPARE(answerer.lastText,
                 QStringLiteral("This database doesn't support merge.\nPurge is needed before adding a new file."));
    }

    void purgeAsksFirst()
    {
        registry().storePosition("A", setPair(), false, false);
        DataBaseButton button(nullptr, setPair());
        {
            // Each answerer has its own block, so the one saying "No" is gone before the one
            // saying "Yes" is created.
            BoxAnswerer no(QMessageBox::No);
            button.confirmPurgeBase();
            QCOMPARE(no.lastTitle, QStringLiteral("Confirmation"));
            QCOMPARE(no.lastText, QStringLiteral("Do you really want to purge the losing database ?"));
        }
        QCOMPARE(registry().baseSize(setPair()), 1);
        {
            BoxAnswerer yes(QMessageBox::Yes);
            button.confirmPurgeBase();
            QCOMPARE(yes.boxesSeen, 1);
        }
        QVERIFY(registry().baseIsEmpty(setPair()));
        QCOMPARE(button.pushButton()->text(), QStringLiteral("Losing : 0 "));
    }

    void movingAskedOnlyWhenTheNormalBaseIsUnsaved()
    {
        const int normal = setPair();
        registry().storePosition("A", normal, false, false);
        // The third argument puts B in the check base, so each base of the pair holds one
        // position.
        registry().storePosition("B", normal, true, false);
        DataBaseButton twin(nullptr, normal + 1);
        QSignalSpy refreshes(&twin, &DataBaseButton::globalRefreshNeeded);
        {
            BoxAnswerer no(QMessageBox::No);
            twin.moveToNormal();
            QCOMPARE(no.lastText, QStringLiteral("The normal base will be purged but has not been saved.\n"
                                                 "Do you really want to move the losing check database ?"));
        }
        QCOMPARE(registry().baseSize(normal), 1);
        QCOMPARE(refreshes.count(), 0);

        // Once the normal base is empty nothing can be lost, so the move asks nothing. B then
        // becomes its one position, the check base is emptied, and the refresh signal comes once;
        // the refused move had sent none.
        registry().purgeBase(normal);
        BoxAnswerer none;
        twin.moveToNormal();
        QCOMPARE(none.boxesSeen, 0);
        QCOMPARE(registry().baseSize(normal), 1);
        QVERIFY(registry().baseIsEmpty(normal + 1));
        QCOMPARE(refreshes.count(), 1);
    }
};

// Creates the QApplication that the widgets need and runs the private slots in their declared
// order. The moc file is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(DataBaseButtonTest)
#include "data_base_button_test.moc"
