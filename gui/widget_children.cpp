/*
 * Shows one node of the node store beside its parents and above its children, in three tables with
 * the same columns. A press or an outside call records which node to show, and update_display then
 * reads that node's rows from StoreRows, picks a drawing size that fits the window and fills the
 * tables. Setting a node therefore changes nothing on screen until the next update. The game's
 * drawing support and column titles are cached by initialize, which has to run again when the
 * chosen game or kind changes. A pending scroll request is kept between updates until a table has
 * a row to scroll to.
 */
#include "gui/widget_children.h"

#include "engine/base_node.h"
#include "engine/computation_control.h"
#include "engine/computation_settings.h"
#include "engine/general_options.h"
#include "engine/node_store.h"
#include "engine/store_rows.h"
#include "games/base_game.h"
#include "games/start_position.h"
#include "gui/display_game_widget.h"
#include "gui/row_colors.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

namespace {

constexpr int rowHeight = 25;
constexpr int drawingMargin = 8;
// The parents' and the current node's tables show one row and the header above it.
constexpr int oneRowTableMargin = 33;
// The children shown at once however small the window: their drawings shrink to fit.
constexpr int childrenInView = 3;
// Lower end of the search in fittingCellSize, returned even when the drawings still do not fit at
// that size.
constexpr int smallestCellSize = 5;

QString countText(int count) { return QStringLiteral("%1 ").arg(count); }

void setCell(QTableWidgetItem* item, const QString& text, const QColor& background)
{
    item->setText(text);
    item->setBackground(background);
}

// Null when the cell holds no widget or one of another type, so callers test the result.
DisplayGameWidget* drawingAt(QTableWidget* table, int row)
{
    return qobject_cast<DisplayGameWidget*>(table->cellWidget(row, WidgetChildren::positionColumn));
}

}

WidgetChildren::WidgetChildren(QWidget* parent) : QWidget(parent)
{
    // The parents and the node side by side, so that the children have the height left.
    layout = new QGridLayout(this);
    parentsTable = buildTable(true);
    currentTable = buildTable(true);
    childrenTable = buildTable(false);
    layout->addWidget(new QLabel(QStringLiteral("Parent nodes :"), this), 0, 0);
    layout->addWidget(parentsTable, 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("Current node :"), this), 0, 1);
    layout->addWidget(currentTable, 1, 1);
    childrenLabel = new QLabel(QStringLiteral("Children nodes :"), this);
    layout->addWidget(childrenLabel, 2, 0, 1, 2);
    layout->addWidget(childrenTable, 3, 0, 1, 2);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    connect(currentTable, &QTableWidget::cellPressed, this, &WidgetChildren::click_on_currentNode);
    connect(childrenTable, &QTableWidget::cellPressed, this, &WidgetChildren::click_on_children);
    connect(parentsTable, &QTableWidget::cellPressed, this, &WidgetChildren::click_on_parent);
}

// The table starts with one row, whose items matchRowCount creates later. With oneRow set, the
// height is fixed at 25 + 33 - 8 = 50 pixels until update_display adapts it to the drawing.
QTableWidget* WidgetChildren::buildTable(bool oneRow)
{
    auto* table = new QTableWidget(1, columnCount, this);
    table->setHorizontalHeaderLabels({QStringLiteral("Cells"), QStringLiteral("Traversal"), QStringLiteral("Unknown"),
                                      QStringLiteral("B.C.U."), QStringLiteral("StoreId"), QStringLiteral("Nimber"),
                                      QStringLiteral("Position")});
    if (oneRow)
        table->setFixedHeight(rowHeight + oneRowTableMargin - drawingMargin);
    table->setRowHeight(0, rowHeight);
    table->resizeColumnsToContents();
    // The positions take the room left: no blank strip at a large size, no scrolling at a
    // small one, where the one-row tables have half the width.
    table->setColumnWidth(positionColumn, oneRow ? 60 : 200);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(traversalColumn, 150);
    table->setColumnHidden(traversalColumn, !NodeStore::instance().isPnActive());
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return table;
}

// Records the node without reading the store; the tables follow at the next update_display. The
// scroll request makes that update bring the most promising child into view.
void WidgetChildren::showNode(int id)
{
    currentNode = id;
    scrollToBest = true;
}

// Reads the chosen game and kind anew. Until it has run after a change of either, fillTable would
// go by the previous game's drawing support and the headers would keep the old titles.
void WidgetChildren::initialize()
{
    gameHasDrawing = BaseGame(chosenGame).hasDrawing();
    const QString sizeTitle = QString::fromStdString(BaseGame(chosenGame).sizeTitle());
    const QString extraTitle = QString::fromStdString(BaseNode(chosenKind, rootPart).extraColumnTitle());
    for (QTableWidget* table : {currentTable, childrenTable, parentsTable}) {
        table->horizontalHeaderItem(cellsColumn)->setText(sizeTitle);
        table->resizeColumnToContents(cellsColumn);
        table->horizontalHeaderItem(nimberColumn)->setText(extraTitle);
        // An empty extra title means the kind has nothing to show in this column, so it is hidden
        // in the three tables alike.
        table->setColumnHidden(nimberColumn, extraTitle.isEmpty());
        if (!extraTitle.isEmpty())
            table->resizeColumnToContents(nimberColumn);
    }
}

// Goes back to node 0 and empties the tables, then takes over the titles of the current choice.
// The flags in childUnknown go with the rows they describe.
void WidgetChildren::clearRows()
{
    showNode(0);
    for (QTableWidget* table : {parentsTable, currentTable, childrenTable})
        matchRowCount(table, 0);
    childUnknown.clear();
    initialize();
}

void WidgetChildren::update_display()
{
    const std::vector<NodeRow> children = StoreRows::childrenRows(currentNode);
    const std::vector<NodeRow> parents = StoreRows::parentRows(currentNode);
    const std::vector<NodeRow> node = StoreRows::nodeRows(currentNode);
    // Kept parallel to the rows of the children table: entry i tells whether child i is still
    // unknown, which click_on_children checks before opening it.
    childUnknown.clear();
    for (const NodeRow& row : children)
        childUnknown.push_back(row.unknown);
    // Must be set before the tables are filled, since fillRow gives this size to every drawing it
    // activates.
    cellSize = fittingCellSize(parents, node, children);
    // The children come first because fillTable uses up the scroll request at the first table with
    // a candidate; filled earlier, the parents could take it.
    fillTable(childrenTable, children);
    fillTable(parentsTable, parents);
    fillTable(currentTable, node);
    // The two one-row tables stand side by side: one height for both.
    int top = rowHeight;
    for (QTableWidget* table : {parentsTable, currentTable})
        if (table->rowCount() > 0)
            top = std::max(top, table->rowHeight(0));
    for (QTableWidget* table : {parentsTable, currentTable}) {
        // A narrow window scrolls the row sideways: the bar must not cover it.
        const bool scrolls = table->horizontalHeader()->length() > table->viewport()->width();
        const int bar = scrolls ? table->horizontalScrollBar()->sizeHint().height() : 0;
        // The row height already includes the drawing margin, hence the subtraction: a 60 pixel
        // row gives 60 + 33 - 8 = 85, plus the scroll bar if there is one.
        table->setFixedHeight(top + oneRowTableMargin - drawingMargin + bar);
    }
}

// Tries the shared cell size first and goes down one step at a time until the one-row tables and
// three children fit into the widget's height. The result never exceeds the shared size while that
// is above the smallest one.
int WidgetChildren::fittingCellSize(const std::vector<NodeRow>& parents, const std::vector<NodeRow>& node,
                                    const std::vector<NodeRow>& children) const
{
    const int shared = DisplayGameWidget::sharedCellSize();
    // With no drawings shown there is nothing to shrink, and a hidden widget has no height worth
    // measuring against.
    if (!isVisible() || !traceWithGraphics || !gameHasDrawing)
        return shared;
    const QMargins margins = layout->contentsMargins();
    const int chrome = childrenTable->horizontalHeader()->sizeHint().height() + 2 * childrenTable->frameWidth();
    // The height that does not depend on the cell size: margins, the three gaps between four grid
    // rows, two label rows, and the header and frames. The one-row margin is added whole because
    // top below is the bare drawing height: (drawing + 8) + 33 - 8 = drawing + 33.
    const int fixed = margins.top() + margins.bottom() + 3 * layout->verticalSpacing()
        + 2 * childrenLabel->sizeHint().height() + oneRowTableMargin + chrome;
    // Height of the tallest drawing among the first count rows at the given size; 0 when there are
    // no rows.
    const auto tallest = [](const std::vector<NodeRow>& rows, std::size_t count, int size) {
        int height = 0;
        for (std::size_t row = 0; row < std::min(count, rows.size()); ++row)
            height = std::max(height, DisplayGameWidget::drawingHeightOf(rows[row].cell1, size));
        return height;
    };
    for (int size = shared; size > smallestCellSize; --size) {
        const int top = std::max(tallest(parents, 1, size), tallest(node, 1, size));
        // Three rows are reserved even for a node with fewer children. For example, a tallest
        // drawing of 40 gives rows of 48, so 144 pixels are needed besides the fixed part and the
        // top row.
        const int child = tallest(children, childrenInView, size) + drawingMargin;
        if (fixed + top + childrenInView * std::max(child, rowHeight) <= height())
            return size;
    }
    return smallestCellSize;
}

void WidgetChildren::fillTable(QTableWidget* table, const std::vector<NodeRow>& rows)
{
    // Set again at each fill, since the proof-number state may differ from the one the table was
    // built under.
    table->setColumnHidden(traversalColumn, !NodeStore::instance().isPnActive());
    matchRowCount(table, static_cast<int>(rows.size()));
    const bool drawings = traceWithGraphics && gameHasDrawing;
    QTableWidgetItem* best = nullptr;
    int bestCount = 0;
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        QTableWidgetItem* unknownItem = fillRow(table, row, rows[row], drawings);
        // A child solved early keeps the count of the children it never needed: it is no candidate.
        const int count = rows[row].unknownCount;
        // The strict comparison keeps the first of equal counts: unknown children with counts 4, 2
        // and 2 make the second row the best.
        if (rows[row].unknown && count > 0 && (!best || count < bestCount)) {
            best = unknownItem;
            bestCount = count;
        }
    }
    // Without a candidate the request stays set and is tried again at the next fill. NoUpdate
    // moves the current cell without selecting it, so the row's colours stay visible.
    if (scrollToBest && best) {
        table->setCurrentItem(best, QItemSelectionModel::NoUpdate);
        table->scrollToItem(best, QAbstractItemView::PositionAtTop);
        scrollToBest = false;
    }
}

// Removes or inserts rows at the top, so that the rows below keep their drawings.
void WidgetChildren::matchRowCount(QTableWidget* table, int count)
{
    // Removing a row also deletes its items and its drawing, which the table owns.
    while (table->rowCount() > count)
        table->removeRow(0);
    while (table->rowCount() < count) {
        table->insertRow(0);
        table->setRowHeight(0, rowHeight);
    }
    for (int row = 0; row < count; ++row)
        for (int column = 0; column < columnCount; ++column) {
            // A row that already has its items keeps them; new rows get an item in every column,
            // which fillRow relies on without testing, and an inactive drawing. Growing from 3 to
            // 5 rows puts the new ones at 0 and 1 and moves the old ones to 2 to 4.
            if (table->item(row, column))
                continue;
            table->setItem(row, column, new QTableWidgetItem());
            if (column == positionColumn) {
                auto* drawing = new DisplayGameWidget();
                drawing->setActive(false);
                table->setCellWidget(row, column, drawing);
            }
        }
}

// Fills one node's row and returns its unknown-count item.
QTableWidgetItem* WidgetChildren::fillRow(QTableWidget* table, int row, const NodeRow& node, bool drawings)
{
    const QColor transparent = colorFromName("transparent");
    const QColor gray = colorFromName("gray");
    const bool solved = !node.unknown;
    // Gray replaces whatever colour a cell would have had, so a solved node stands out across its
    // whole row.
    auto background = [&](const QColor& color) { return solved ? gray : color; };

    setCell(table->item(row, cellsColumn), QString::fromStdString(node.cell0), background(transparent));
    setCell(table->item(row, traversalColumn), QString::fromStdString(node.traversalText), background(transparent));
    QTableWidgetItem* unknownItem = table->item(row, unknownColumn);
    setCell(unknownItem, countText(node.unknownCount), background(colorForCount(node.unknownCount)));
    const int smallest = node.minChildUnknown;
    // A smallest count below 1 is no usable value and is shown as a question mark.
    setCell(table->item(row, bcuColumn), smallest < 1 ? QStringLiteral("?") : countText(smallest),
            background(colorForCount(smallest)));
    setCell(table->item(row, storeIdColumn), QString::fromStdString(node.storeIdText), background(transparent));
    setCell(table->item(row, nimberColumn), QString::fromStdString(node.cell2), background(transparent));

    DisplayGameWidget* drawing = drawingAt(table, row);
    QTableWidgetItem* positionItem = table->item(row, positionColumn);
    if (drawings && drawing) {
        drawing->setActive(true);
        drawing->setCellSize(cellSize);
        drawing->setPosition(node.cell1);
        // Measured after the size and position are set, because the height depends on both. A
        // drawing of 40 gives a row of 48; one of 10 would give 18 and is raised to 25.
        table->setRowHeight(row, std::max(rowHeight, drawing->drawingHeight() + drawingMargin));
        // The text is emptied so that it does not show behind the drawing; the item still carries
        // the background colour.
        setCell(positionItem, QString(), background(treeRowColor(node)));
    } else {
        if (drawing)
            drawing->setActive(false);
        table->setRowHeight(row, rowHeight);
        setCell(positionItem, QString::fromStdString(node.cell1), background(treeRowColor(node)));
    }
    return unknownItem;
}

// The current node is already open, so a press opens nothing; on the B.C.U. column it asks the
// next update to scroll to the best child again.
void WidgetChildren::click_on_currentNode(int row, int column)
{
    QTableWidgetItem* item = currentTable->item(row, column);
    if (!item)
        return;
    item->setSelected(false);
    if (column == bcuColumn)
        scrollToBest = true;
}

void WidgetChildren::click_on_children(int row, int column)
{
    QTableWidgetItem* item = childrenTable->item(row, column);
    if (!item)
        return;
    item->setSelected(false);
    // Solved children do not open. The bounds test covers a row for which no flag has been
    // recorded.
    if (row >= static_cast<int>(childUnknown.size()) || !childUnknown[row])
        return;
    pressNode(childrenTable, row, column);
}

// Unlike a child, a parent opens whether or not it is solved.
void WidgetChildren::click_on_parent(int row, int column)
{
    QTableWidgetItem* item = parentsTable->item(row, column);
    if (!item)
        return;
    item->setSelected(false);
    pressNode(parentsTable, row, column);
}

// A press on the store id asks the engine for that node; elsewhere it opens the node here.
void WidgetChildren::pressNode(QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* idItem = table->item(row, storeIdColumn);
    bool isNumber = false;
    // The id is read back from the cell's text, so a missing item or a text that is not a whole
    // number ends the press without effect.
    const int id = idItem ? idItem->text().toInt(&isNumber) : 0;
    if (!isNumber)
        return;
    if (column == storeIdColumn)
        ComputationControl::instance().setRequestedNode(id);
    else
        showNode(id);
}
