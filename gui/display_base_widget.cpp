/*
 * Shows a page of consecutive entries of one base, starting at the index in the text field. That
 * field is the only record of the place: Enter, the Random button and the arrow keys all end in
 * indexConfirmed(), which reads it and has showPageAt() refill the table. The rows are built once
 * in the constructor and reused for each page, so a row without an entry has to be cleared. For
 * each row the registry is first moved to an entry, then asked for its key and value.
 */
#include "gui/display_base_widget.h"

#include "bases/base_registry.h"
#include "games/base_game.h"
#include "games/start_position.h"
#include "gui/display_game_widget.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

#include <cstdlib>

namespace {

constexpr int rowHeight = 25;
constexpr int drawingMargin = 5;

// The cast is unchecked: it holds because the constructor puts a DisplayGameWidget in this column
// of every row.
DisplayGameWidget* drawingAt(QTableWidget* table, int row)
{
    return static_cast<DisplayGameWidget*>(table->cellWidget(row, DisplayBaseWidget::DrawingColumn));
}

}

DisplayBaseWidget::DisplayBaseWidget(QWidget* parent, int baseIndex)
    : QDialog(parent), indexEdit(new QLineEdit(QStringLiteral("0"), this)),
      table(new QTableWidget(pageRows, 4, this)), pageLabel(new QLabel(this)), baseIndex(baseIndex)
{
    setMinimumSize(600, 400);
    resize(750, 600);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(5, 5, 5, 5);

    if (const Base* base = BaseRegistry::instance().base(baseIndex))
        setWindowTitle(QString::fromStdString(base->name));
    grid->addWidget(new QLabel(QStringLiteral("Index :"), this), 0, 0, Qt::AlignRight);
    indexEdit->setFixedWidth(100);
    connect(indexEdit, &QLineEdit::returnPressed, this, &DisplayBaseWidget::indexConfirmed);
    grid->addWidget(indexEdit, 0, 1, Qt::AlignLeft);
    auto* random = new QPushButton(QStringLiteral("Random"), this);
    random->setFixedSize(random->sizeHint());
    // A press on the button leaves the keyboard focus where it was, for instance in the index
    // field.
    random->setFocusPolicy(Qt::NoFocus);
    connect(random, &QPushButton::clicked, this, &DisplayBaseWidget::randomClicked);
    grid->addWidget(random, 0, 2, Qt::AlignLeft);
    grid->addWidget(pageLabel, 0, 3, Qt::AlignRight);
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 10);

    table->setHorizontalHeaderLabels({QStringLiteral("Index  "), QStringLiteral("Graphic representation"),
                                      QStringLiteral("String representation"), QStringLiteral("Value")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every cell gets its item or drawing now, which lets showEntry() and clearEntry() use them
    // without a null test. The drawings stay inactive until an entry needs them.
    for (int row = 0; row < pageRows; ++row) {
        table->setRowHeight(row, rowHeight);
        for (int column = 0; column < 4; ++column)
            table->setItem(row, column, new QTableWidgetItem());
        auto* drawing = new DisplayGameWidget(table);
        drawing->setActive(false);
        table->setCellWidget(row, DrawingColumn, drawing);
    }
    // The values take the room left, so the table has no blank strip at its right.
    table->horizontalHeader()->setSectionResizeMode(ValueColumn, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(DrawingColumn, 300);
    grid->addWidget(table, 1, 0, 1, 4);

    // Fills the first page from the "0" put in the field above, once the rows exist.
    indexConfirmed();
}

// Text that is no decimal number, blank included, counts as 0 and so leads to the first page.
qint64 DisplayBaseWidget::typedIndex() const
{
    bool ok = false;
    const qint64 value = indexEdit->text().toLongLong(&ok, 10);
    return ok ? value : 0;
}

void DisplayBaseWidget::indexConfirmed()
{
    showPageAt(typedIndex());
}

void DisplayBaseWidget::showPageAt(qint64 start)
{
    const bool canDraw = BaseGame(chosenGame).hasDrawing();
    BaseRegistry& registry = BaseRegistry::instance();
    for (int row = 0; row < pageRows; ++row) {
        table->item(row, IndexColumn)->setText(QString::number(start + row));
        // gotoEntry() sets the registry's current entry, which showEntry() then reads: nothing may
        // move it between the two calls. When it fails, as past the end of the base, the row loses
        // what the former page left there, but keeps its index number.
        if (registry.gotoEntry(start + row, baseIndex))
            showEntry(row, canDraw);
        else
            clearEntry(row);
    }
    table->resizeColumnToContents(IndexColumn);
    table->resizeColumnToContents(KeyColumn);
    pageLabel->setText(pageText(start, registry.baseSize(baseIndex)));
}

// The start need not be a multiple of 15. With start 20 and total 40, last is min(35, 40) - 1 =
// 34, pages is 54 / 15 = 3 and the page is 20 / 15 + 1 = 2: "Entries 20 to 34 of 40, page 2 of 3".
// The empty base is handled first, or start 0 would be reported as beyond the last entry.
QString DisplayBaseWidget::pageText(qint64 start, qint64 total)
{
    if (total == 0)
        return QStringLiteral("No entry");
    const qint64 last = std::min(start + pageRows, total) - 1;
    const qint64 pages = (total + pageRows - 1) / pageRows;
    const QLocale locale;
    if (start >= total)
        return QStringLiteral("Beyond the last of %1 entries").arg(locale.toString(total));
    return QStringLiteral("Entries %1 to %2 of %3, page %4 of %5")
        .arg(locale.toString(start), locale.toString(last), locale.toString(total),
             locale.toString(start / pageRows + 1), locale.toString(pages));
}

void DisplayBaseWidget::showEntry(int row, bool canDraw)
{
    const BaseRegistry& registry = BaseRegistry::instance();
    const std::string key = registry.currentEntryKey();
    if (canDraw) {
        DisplayGameWidget* drawing = drawingAt(table, row);
        drawing->setActive(true);
        drawing->setPosition(BaseGame::uncompressed(key));
        // The height is that of the position just set, so this must follow setPosition(). Rows
        // only grow: with the margin of 5, a drawing of 20 pixels fits the initial 25, while one
        // of 60 sets the row to 65, which later pages keep.
        const int height = drawing->drawingHeight() + drawingMargin;
        if (height > table->rowHeight(row))
            table->setRowHeight(row, height);
    }
    // Dots-and-Boxes keys are stored compressed; the user reads the game's own notation,
    // and the stored key in the tooltip.
    const std::string text = BaseGame::uncompressed(key);
    QTableWidgetItem* keyItem = table->item(row, KeyColumn);
    keyItem->setText(QString::fromStdString(text));
    keyItem->setToolTip(text == key ? QString() : QStringLiteral("Stored as ") + QString::fromStdString(key));
    table->item(row, ValueColumn)->setText(QString::fromStdString(registry.currentEntryValueText()));
}

void DisplayBaseWidget::clearEntry(int row)
{
    // The drawing keeps its former position but paints nothing while inactive.
    drawingAt(table, row)->setActive(false);
    table->item(row, KeyColumn)->setText(QString());
    table->item(row, KeyColumn)->setToolTip(QString());
    table->item(row, ValueColumn)->setText(QString());
}

// Picks an index below the size by halving the range with one random bit at a time.
void DisplayBaseWidget::randomClicked()
{
    const qint64 size = BaseRegistry::instance().baseSize(baseIndex);
    qint64 index = 0;
    // With 8 entries the steps are 4, 2, 1 and 0, so the index falls between 0 and 7. The halves
    // always add up to less than the size, and an empty base gives 0.
    for (qint64 half = size; half > 0;) {
        const bool bit = (std::rand() & 1) != 0;
        half /= 2;
        if (!bit)
            index += half;
    }
    // Setting the text does not emit returnPressed, so the page has to be shown by an explicit
    // call.
    indexEdit->setText(QString::number(index));
    indexConfirmed();
}

void DisplayBaseWidget::keyPressEvent(QKeyEvent* event)
{
    // The step starts from the text in the field, even if Enter has not confirmed it. Up stops at
    // 0, so 10 leads to 0.
    const qint64 index = typedIndex();
    if (event->key() == Qt::Key_Up) {
        indexEdit->setText(QString::number(std::max<qint64>(index - pageRows, 0)));
        indexConfirmed();
        return;
    }
    // Down moves only if the new page has an entry: of 40 entries, 15 leads to 30, but 30 stays
    // since 45 is past the end. The key then goes on to QDialog like any other.
    if (event->key() == Qt::Key_Down && index + pageRows < BaseRegistry::instance().baseSize(baseIndex)) {
        indexEdit->setText(QString::number(index + pageRows));
        indexConfirmed();
        return;
    }
    QDialog::keyPressEvent(event);
}
