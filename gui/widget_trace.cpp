/*
 * Shows the computing branch in a table whose items and drawings are all made in the constructor;
 * a refresh just changes their contents, colours and sizes. initialize sets the titles and flags
 * for a computation, and clearViews empties the rows when another game is chosen. update_display
 * copies the branch from the store into the rows while it holds controlMutex. A press goes to
 * click_on_position, which either asks the engine for a zap or opens the node in the search view.
 */
#include "gui/widget_trace.h"

#include "engine/base_node.h"
#include "engine/base_traversal.h"
#include "engine/computation_control.h"
#include "engine/computation_settings.h"
#include "engine/general_options.h"
#include "engine/node_store.h"
#include "engine/store_rows.h"
#include "games/base_game.h"
#include "games/start_position.h"
#include "gui/display_game_widget.h"
#include "gui/row_colors.h"
#include "gui/widget_children.h"
#include "setup/computation_setup.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int rowHeight = 25;
// Added to the height of a drawing to size its row: a drawing 40 high asks for a row of 48.
constexpr int drawingMargin = 8;

void setCell(QTableWidgetItem* item, const QString& text, const QColor& background)
{
    item->setText(text);
    item->setBackground(background);
}

}

WidgetTrace::WidgetTrace(QWidget* parent) : QWidget(parent)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    traversalNote = new QLabel(this);
    traversalNote->setWordWrap(true);
    traversalNote->setVisible(false);
    box->addWidget(traversalNote);
    table = new QTableWidget(rowCount, columnCount, this);
    table->setEnabled(false);
    table->setHorizontalHeaderLabels({QStringLiteral("Index  "), QStringLiteral("Traversal"), QStringLiteral("Alive"),
                                      QStringLiteral("Cells"), QStringLiteral("Nimber"), QStringLiteral("Position")});
    table->resizeColumnsToContents();
    // The positions take the room left: no blank strip at a large size, no scrolling at a small one.
    table->setColumnWidth(positionColumn, 200);
    table->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < rowCount; ++row) {
        table->setRowHeight(row, rowHeight);
        // Each cell gets its item here, so showLevel and clearLevel can use table->item() without
        // a null test.
        for (int column = 0; column < columnCount; ++column)
            table->setItem(row, column, new QTableWidgetItem());
        auto* drawing = new DisplayGameWidget();
        drawing->setActive(false);
        // The table takes ownership of the drawing, which is why it is created without a parent.
        table->setCellWidget(row, positionColumn, drawing);
    }
    table->setColumnHidden(traversalColumn, !NodeStore::instance().isPnActive());
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    box->addWidget(table);
    connect(table, &QTableWidget::cellPressed, this, &WidgetTrace::click_on_position);
    searchView = new WidgetChildren(this);
}

DisplayGameWidget* WidgetTrace::drawingAt(int row) const
{
    return qobject_cast<DisplayGameWidget*>(table->cellWidget(row, positionColumn));
}

void WidgetTrace::initialize(bool locked)
{
    searchView->showNode(0);
    searchView->initialize();
    // Must be set before showTraversalNote, which reads it to choose the text.
    lockedComputation = locked;
    showTraversalNote();
    gameHasDrawing = BaseGame(chosenGame).hasDrawing();
    for (int row = 0; row < rowCount; ++row) {
        // showLevel lets rows grow but not shrink, so heights left by the last computation's
        // drawings are undone here.
        table->setRowHeight(row, rowHeight);
        drawingAt(row)->setActive(false);
    }
    table->horizontalHeaderItem(cellsColumn)->setText(QString::fromStdString(BaseGame(chosenGame).sizeTitle()));
    table->resizeColumnToContents(cellsColumn);
    const QString extraTitle = QString::fromStdString(BaseNode(chosenKind, rootPart).extraColumnTitle());
    table->horizontalHeaderItem(extraColumn)->setText(extraTitle);
    table->setColumnHidden(extraColumn, extraTitle.isEmpty());
    table->resizeColumnToContents(extraColumn);
}

void WidgetTrace::clearViews()
{
    for (int row = 0; row < rowCount; ++row) {
        // Passes true whatever the graphics option says now, so that drawings shown before the
        // option changed are switched off too.
        clearLevel(row, true);
        table->setRowHeight(row, rowHeight);
    }
    traversalNote->setVisible(false);
    table->horizontalHeaderItem(cellsColumn)->setText(QString::fromStdString(BaseGame(chosenGame).sizeTitle()));
    table->resizeColumnToContents(cellsColumn);
    table->horizontalHeaderItem(extraColumn)->setText(QString());
    table->setColumnHidden(extraColumn, true);
    searchView->clearRows();
}

// DF-PN keeps its own course and a locked computation its order: the user must not
// click in vain.
void WidgetTrace::showTraversalNote()
{
    QString note = QStringLiteral("Traversal: %1.").arg(QString::fromStdString(ComputationSetup::runTraversalText()));
    if (lockedComputation)
        note += QStringLiteral(" Check and full-tree computations cannot be steered.");
    else if (chosenTraversal == DepthFirstPnTraversal)
        note += QStringLiteral(" DF-PN chooses its own path: clicks on the branch do not steer it.");
    traversalNote->setText(note);
    traversalNote->setVisible(true);
}

// Runs under controlMutex: the engine takes it to count every branch change, so the
// branch holds still during the refresh but for a change already under way. The store's
// queries take storeMutex inside, keeping the order control before store.
void WidgetTrace::update_display()
{
    QMutexLocker control(&ComputationControl::instance().controlMutex);
    // Repeated at each refresh, so both views are disabled again if something enabled them during
    // a locked computation.
    if (lockedComputation) {
        table->setEnabled(false);
        searchView->setEnabled(false);
    }
    // Comes before the visibility test of the table below: the search view can sit in another tab
    // and be visible while the branch is hidden. It is refreshed with controlMutex held, as in
    // click_on_position.
    if (searchView->isVisible())
        searchView->update_display();
    NodeStore& store = NodeStore::instance();
    table->setColumnHidden(traversalColumn, !store.isPnActive());
    if (!table->isVisible())
        return;
    const std::vector<NodeRow> rows = StoreRows::branchRows();
    const bool drawings = traceWithGraphics && gameHasDrawing;
    // With 12 levels, rows 0 to 11 are filled and 12 to 39 cleared; with 45, the five deepest
    // levels are not shown.
    for (int row = 0; row < rowCount; ++row) {
        if (row < static_cast<int>(rows.size()))
            showLevel(row, rows[row], drawings);
        else
            clearLevel(row, drawings);
    }
    if (!table->isColumnHidden(traversalColumn))
        widenToContents(traversalColumn);
}

// The proof numbers grow during a search: the column follows them, and never shrinks,
// so that the table does not jump from one refresh to the next.
void WidgetTrace::widenToContents(int column)
{
    // QTableView makes sizeHintForColumn protected; called through QAbstractItemView, where it is
    // public, it still reaches the table's own version.
    const int wanted = static_cast<const QAbstractItemView*>(table)->sizeHintForColumn(column);
    if (wanted > table->columnWidth(column))
        table->setColumnWidth(column, wanted);
}

void WidgetTrace::showLevel(int row, const NodeRow& level, bool drawings)
{
    table->item(row, indexColumn)->setText(QString::fromStdString(level.levelText));
    table->item(row, traversalColumn)->setText(QString::fromStdString(level.traversalText));
    setCell(table->item(row, aliveColumn), QStringLiteral("%1 ").arg(level.unknownCount),
            colorForCount(level.unknownCount));
    table->item(row, cellsColumn)->setText(QString::fromStdString(level.cell0));
    const QColor rowColor = branchRowColor(level);
    setCell(table->item(row, extraColumn), QString::fromStdString(level.cell2), rowColor);
    QTableWidgetItem* positionItem = table->item(row, positionColumn);
    if (drawings) {
        DisplayGameWidget* drawing = drawingAt(row);
        drawing->setActive(true);
        drawing->setPosition(level.cell1);
        // Rows grow to the tallest drawing seen: a height of 60 gives a row of 68, and a later one
        // of 40 leaves it at 68, so the table does not jump between refreshes.
        const int height = drawing->drawingHeight() + drawingMargin;
        if (height > table->rowHeight(row))
            table->setRowHeight(row, height);
        setCell(positionItem, QString(), rowColor);
    } else {
        setCell(positionItem, QString::fromStdString(level.cell1), rowColor);
    }
}

void WidgetTrace::clearLevel(int row, bool drawings)
{
    const QColor transparent = colorFromName("transparent");
    // showLevel gives these columns no background, so clearing their text is enough; the three
    // below must lose their colour as well.
    for (int column : {indexColumn, traversalColumn, cellsColumn})
        table->item(row, column)->setText(QString());
    for (int column : {aliveColumn, extraColumn, positionColumn})
        setCell(table->item(row, column), QString(), transparent);
    if (drawings)
        drawingAt(row)->setActive(false);
}

void WidgetTrace::click_on_position(int row, int column)
{
    QTableWidgetItem* item = table->item(row, column);
    if (!item)
        return;
    item->setSelected(false);
    ComputationControl& control = ComputationControl::instance();
    // The first three columns steer the engine, and the flag passed on tells a press on Alive from
    // the other two. Row 0 is the root, which has no sibling to move to, so a press there does
    // nothing.
    if (column <= aliveColumn) {
        if (row >= 1)
            control.requestZap(row, column == aliveColumn);
        return;
    }
    bool opened = false;
    {
        // The depth test and the reading of the id share one hold of the lock, or the branch could
        // shorten between them. With a depth of 10, rows 0 to 8 open; row 9, the node under
        // computation, does not.
        QMutexLocker lock(&control.controlMutex);
        if (row < control.depthUnlocked() - 1) {
            searchView->showNode(NodeStore::instance().branch.idAt(row));
            searchView->update_display();
            opened = true;
        }
    }
    // Emitted after the lock is released, so that a directly connected slot can take controlMutex
    // without a deadlock.
    if (opened)
        emit requestExplorer();
}
