/*
 * Lets the user walk a game one move at a time, from a parent text to its children. Return in the
 * field, a press on a child, the back button and the start position all end in printChildren,
 * which checks the text, fills the parent row, lists the children and looks up what is stored
 * about them. The field, the history and the table cells hold the state between calls: each print
 * appends its text to the history, so stepping back takes two entries off. Value cells carry a
 * mark under Qt::UserRole that tells a missing value from a real one.
 */
#include "gui/children_page.h"

#include "engine/base_node.h"
#include "engine/computation_settings.h"
#include "games/base_game.h"
#include "games/boards/dots_and_boxes.h"
#include "games/start_position.h"
#include "gui/display_game_widget.h"
#include "gui/row_colors.h"
#include "kinds/score_node.h"
#include "vocabulary/module_numbers.h"

#include <QClipboard>
#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace {

constexpr int rowHeight = 25;
constexpr int drawingMargin = 5;
constexpr int drawingColumnWidth = 160;
// The parent table shows its one row and the header above it.
constexpr int parentTableMargin = 30;
// One row of rowHeight plus the margin: 25 + 30 = 55.
constexpr int parentTableHeight = 55;

// Null when the cell holds no drawing, so a caller that uses the result unchecked needs
// addEmptyRow to have run on that row.
DisplayGameWidget* drawingAt(QTableWidget* table, int row)
{
    return qobject_cast<DisplayGameWidget*>(table->cellWidget(row, ChildrenPage::drawingColumn));
}

// The row must already exist. The table owns the new items and the drawing and deletes those they
// replace, so colours, bold type and marks of an earlier position go with them. As each column
// gets an item, later code can use item() on the row without a null check.
void addEmptyRow(QTableWidget* table, int row)
{
    table->setRowHeight(row, rowHeight);
    for (int column = 0; column < table->columnCount(); ++column)
        table->setItem(row, column, new QTableWidgetItem());
    auto* drawing = new DisplayGameWidget();
    drawing->setActive(false);
    table->setCellWidget(row, ChildrenPage::drawingColumn, drawing);
}

// What a kind knows of a position is its value and, optionally, the colour to draw it in.
QColor infoColor(const std::vector<std::string>& info)
{
    return info.size() > 1 ? colorFromName(info[1]) : QColor(Qt::black);
}

// Empty info leaves a blank cell. The mark is cleared because the same cell may have gone through
// showNotComputed before, and childText would then leave the new value out of a copy.
void showInfo(QTableWidgetItem* item, const std::vector<std::string>& info)
{
    item->setText(info.empty() ? QString() : QString::fromStdString(info[0]));
    item->setForeground(infoColor(info));
    item->setData(Qt::UserRole, QVariant());
}

// Each distinct normalised child of the position once, in the order of their lines.
std::vector<Line> distinctNormalChildren(const std::string& position)
{
    BaseGame parent(position);
    parent.computeLineChildren();
    std::vector<Line> lines;
    lines.reserve(parent.getLineChildren().size());
    // One game object and one line serve for all the children, so the loop does not build new ones
    // at each step.
    BaseGame game(chosenGame);
    Line child;
    for (const auto packed : parent.getLineChildren()) {
        child.assign(packed.begin(), packed.end());
        game.setFromLine(child);
        // Equivalent children become equal lines only once normalised, so this has to come before
        // toLine.
        game.normalize();
        lines.push_back(game.toLine());
    }
    // std::unique drops only equal neighbours, hence the sort: lines B, A, B become A, B, B and
    // then A, B.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

// The lines of a whole Dots-and-Boxes board; none for any other position or game.
std::vector<DotsLineMove> lineMovesOf(const std::string& position)
{
    // An empty list also tells printChildren to hide the move column and fall back on the
    // normalised children.
    if (chosenGame != DotsAndBoxesGame)
        return {};
    DotsAndBoxes board;
    board.setFromString(position);
    return board.lineMoves();
}

}

ChildrenPage::ChildrenPage(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Parent position :"), this), 0, 0);
    parentPositionTable = buildTable(1);
    parentPositionTable->setFixedHeight(parentTableHeight);
    // The row gets its items and drawing first; the field is then laid over the text cell, and the
    // table takes ownership of it.
    addEmptyRow(parentPositionTable, 0);
    positionEdit = new QLineEdit();
    positionEdit->setMinimumWidth(150);
    parentPositionTable->setCellWidget(0, textColumn, positionEdit);
    connect(positionEdit, &QLineEdit::returnPressed, this, &ChildrenPage::printChildren);
    grid->addWidget(parentPositionTable, 0, 1);
    previousButton = new QPushButton(QStringLiteral("Back to previous"), this);
    previousButton->setFixedSize(previousButton->sizeHint());
    connect(previousButton, &QPushButton::clicked, this, &ChildrenPage::previousChildren);
    grid->addWidget(previousButton, 1, 0);
    childPositionsTable = buildTable(0);
    // cellPressed fires for the right button too, which is why nextChildren looks at the buttons
    // held down.
    connect(childPositionsTable, &QTableWidget::cellPressed, this, &ChildrenPage::nextChildren);
    // Without this policy the table would not emit customContextMenuRequested.
    childPositionsTable->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(childPositionsTable, &QWidget::customContextMenuRequested, this, &ChildrenPage::showCopyMenu);
    grid->addWidget(childPositionsTable, 1, 1, 3, 3);
    grid->setColumnStretch(1, 1);
}

QTableWidget* ChildrenPage::buildTable(int rows)
{
    auto* table = new QTableWidget(rows, 4, this);
    table->setHorizontalHeaderLabels({QStringLiteral("Graphic representation"), QStringLiteral("String representation"),
                                      QStringLiteral("Value"), QStringLiteral("Move")});
    // Hidden until printChildren finds line moves to name.
    table->setColumnHidden(moveColumn, true);
    table->verticalHeader()->hide();
    // The texts share the room left, so that the values and the moves show at 800 pixels
    // (wrapped in the tall rows of the drawings) and nothing is blank at a larger size. A
    // position cut short reads whole in its tooltip.
    table->setColumnWidth(drawingColumn, drawingColumnWidth);
    for (const int column : {textColumn, valueColumn, moveColumn})
        table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
    table->setTextElideMode(Qt::ElideMiddle);
    // Cells are for reading; the parent text is changed through the line edit placed over its
    // cell.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return table;
}

QString ChildrenPage::startText()
{
    const StartPosition& start = startPosition();
    // Either form of the start position is read into a game and written back by toString, so
    // keepRunResult and initChildrenTab get the same text for the same start.
    const BaseGame game = start.isString ? BaseGame(start.text) : BaseGame(start.line);
    return QString::fromStdString(game.toString());
}

void ChildrenPage::initChildrenTab()
{
    positionHistory.clear();
    childPositionsTable->setRowCount(0);
    // Emitted before startText, which reads the start position that this signal asks the window to
    // publish.
    emit moduleParametersNeeded();
    positionEdit->setText(startText());
    printChildren();
}

// The start text and the kind are recorded along with the result, because parentPositionInfo shows
// it only when both still match.
void ChildrenPage::keepRunResult(const QString& result)
{
    runResult = result;
    runStart = result.isEmpty() ? QString() : startText();
    runKind = chosenKind;
}

// The value cell marks the word, so that a copy never takes it for a value.
void ChildrenPage::showNotComputed(QTableWidgetItem* item)
{
    item->setText(notComputedText);
    item->setForeground(colorFromName("gray"));
    item->setData(Qt::UserRole, true);
}

// A cell without a mark gives an invalid QVariant, which reads as false, so it counts as holding a
// value.
bool ChildrenPage::isNotComputed(const QTableWidgetItem* item) { return item->data(Qt::UserRole).toBool(); }

// For a text T with value V this gives "T : V". It falls back to T alone when the value is not
// wanted, blank or marked as not computed, and to an empty string when the row has no text.
QString ChildrenPage::childText(int row, bool withValue) const
{
    const QTableWidgetItem* text = childPositionsTable->item(row, textColumn);
    const QTableWidgetItem* value = childPositionsTable->item(row, valueColumn);
    if (!text || text->text().isEmpty())
        return {};
    if (!withValue || !value || value->text().isEmpty() || isNotComputed(value))
        return text->text();
    return text->text() + QStringLiteral(" : ") + value->text();
}

void ChildrenPage::copyChild(int row, bool withValue)
{
    const QString text = childText(row, withValue);
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void ChildrenPage::showCopyMenu(const QPoint& at)
{
    // rowAt gives -1 below the last row, where there is nothing to copy.
    const int row = childPositionsTable->rowAt(at.y());
    if (row < 0 || childText(row, false).isEmpty())
        return;
    // exec returns once the menu is closed, so the menu can live on the stack; the actions hold
    // the row by value.
    QMenu menu(this);
    menu.addAction(QStringLiteral("Copy the position"), this, [this, row] { copyChild(row, false); });
    menu.addAction(QStringLiteral("Copy the position and its value"), this, [this, row] { copyChild(row, true); });
    menu.exec(childPositionsTable->viewport()->mapToGlobal(at));
}

void ChildrenPage::clearPositions()
{
    // The stored result belongs to the former game, whose start text might also be a text of the
    // new one.
    keepRunResult(QString());
    positionHistory.clear();
    childPositionsTable->setRowCount(0);
    positionEdit->clear();
    for (int column = 0; column < parentPositionTable->columnCount(); ++column)
        if (QTableWidgetItem* item = parentPositionTable->item(0, column))
            item->setText(QString());
    if (auto* drawing = qobject_cast<DisplayGameWidget*>(parentPositionTable->cellWidget(0, drawingColumn)))
        drawing->setActive(false);
}

// A typed text that is no position of the game is refused before the game reads it:
// the game's reading assumes a well-formed text.
void ChildrenPage::printChildren()
{
    const std::string fault = BaseGame(chosenGame).positionTextFault(positionEdit->text().toStdString());
    if (!fault.empty()) {
        showRefusedPosition(fault);
        // A refused text enters the history as well, so that Back returns to the position before
        // it: from [A, bad], previousChildren drops "bad", takes A and prints it again.
        positionHistory.append(positionEdit->text());
        return;
    }
    parentPositionInfo();
    positionHistory.append(positionEdit->text());
    emit moduleParametersNeeded();
    const bool drawings = BaseGame(chosenGame).hasDrawing();
    childPositionsTable->setColumnHidden(drawingColumn, !drawings);
    const std::string parent = positionEdit->text().toStdString();
    // Dropping the old rows deletes their items and drawings, so nothing of the previous parent
    // remains in the new list.
    childPositionsTable->setRowCount(0);
    // The children of a whole board are listed by the line they draw, as typed.
    const std::vector<DotsLineMove> moves = lineMovesOf(parent);
    childPositionsTable->setColumnHidden(moveColumn, moves.empty());
    if (!moves.empty()) {
        childPositionsTable->setRowCount(static_cast<int>(moves.size()));
        for (int row = 0; row < static_cast<int>(moves.size()); ++row) {
            const DotsLineMove& move = moves[row];
            showChild(row, move.child, drawings);
            // A move named N that stands for 4 lines reads "N (stands for 4 lines)"; with a single
            // line it reads just "N".
            const std::string alike = move.lines > 1 ? " (stands for " + std::to_string(move.lines) + " lines)" : "";
            childPositionsTable->item(row, moveColumn)->setText(QString::fromStdString(move.name + alike));
        }
    } else {
        const std::vector<Line> children = distinctNormalChildren(parent);
        childPositionsTable->setRowCount(static_cast<int>(children.size()));
        for (int row = 0; row < static_cast<int>(children.size()); ++row)
            showChild(row, BaseGame(children[row]).toString(), drawings);
    }
    // Runs once the rows are filled, since it reads each child's text back from the table and
    // overwrites the value that showChild put there. It also covers Dots-and-Boxes positions that
    // gave no line moves.
    if (chosenGame == DotsAndBoxesGame)
        showDotsValues(parent);
    // Comes last because the width depends on the drawings of all the rows.
    if (drawings)
        fitDrawingColumn(childPositionsTable);
}

// The drawings of a large board, or of a large cell size in a large window, are wider
// than the column's usual width: it grows to the widest.
void ChildrenPage::fitDrawingColumn(QTableWidget* table)
{
    // The usual width is the floor. A drawing 395 pixels wide asks for 400: in a viewport of 700
    // the cap is 350 and the column gets 350, while in one of 300 half is only 150 and the column
    // keeps 160.
    int widest = drawingColumnWidth;
    for (int row = 0; row < table->rowCount(); ++row)
        if (const DisplayGameWidget* drawing = drawingAt(table, row); drawing && drawing->isActive())
            widest = std::max(widest, drawing->drawingWidth() + drawingMargin);
    // Chains side by side can be wider still: the texts keep half the table.
    table->setColumnWidth(drawingColumn, std::min(widest, std::max(drawingColumnWidth, table->viewport()->width() / 2)));
}

void ChildrenPage::showChild(int row, const std::string& text, bool drawings)
{
    addEmptyRow(childPositionsTable, row);
    if (drawings) {
        DisplayGameWidget* drawing = drawingAt(childPositionsTable, row);
        drawing->setActive(true);
        // The position must be set before the height is asked for, as the drawing measures the
        // text it holds.
        drawing->setPosition(text);
        const int height = drawing->drawingHeight() + drawingMargin;
        // The row only grows: a drawing 60 pixels high gives a row of 65, and one of 15 leaves it
        // at 25.
        if (height > childPositionsTable->rowHeight(row))
            childPositionsTable->setRowHeight(row, height);
    }
    // Empty info means that nothing is known of the child; its text is then black and its value
    // cell gets the mark.
    const std::vector<std::string> info = BaseNode(chosenKind, 0).positionInfo(text);
    QTableWidgetItem* textItem = childPositionsTable->item(row, textColumn);
    textItem->setText(QString::fromStdString(text));
    textItem->setToolTip(textItem->text());
    textItem->setForeground(infoColor(info));
    if (info.empty())
        showNotComputed(childPositionsTable->item(row, valueColumn));
    else
        showInfo(childPositionsTable->item(row, valueColumn), info);
}

// A value is told from the side of the player who makes the move; the best moves secure
// the most boxes for sure, then the most boxes at best.
void ChildrenPage::showDotsValues(const std::string& parent)
{
    struct Known {
        int row;
        int low;
        int high;
    };
    std::vector<Known> known;
    for (int row = 0; row < childPositionsTable->rowCount(); ++row) {
        const std::string child = childPositionsTable->item(row, textColumn)->text().toStdString();
        int low = 0;
        int high = 0;
        int boxes = 0;
        QTableWidgetItem* value = childPositionsTable->item(row, valueColumn);
        // A child without a known range is left out of the comparison, so the best move is the
        // best among the known ones.
        if (!ScoreNode::moverRange(parent, child, low, high, boxes)) {
            showNotComputed(value);
            continue;
        }
        // A single string gives black text, and showInfo removes the mark that showChild may have
        // set.
        showInfo(value, {securedBoxesWords(low, high, boxes)});
        known.push_back({row, low, high});
    }
    // The low bound decides first: 3 to 5 beats 2 to 9, and 3 to 6 beats 3 to 5.
    const auto better = [](const Known& a, const Known& b) { return a.low != b.low ? a.low < b.low : a.high < b.high; };
    // With nothing known this is the end iterator, but the loop below then has no turn and does
    // not dereference it.
    const auto best = std::max_element(known.begin(), known.end(), better);
    for (const Known& move : known) {
        // Only strictly worse moves are skipped, so moves that tie for best are all marked.
        if (better(move, *best))
            continue;
        QTableWidgetItem* value = childPositionsTable->item(move.row, valueColumn);
        value->setText(value->text() + QStringLiteral(", best move"));
        QFont font = value->font();
        font.setBold(true);
        value->setFont(font);
    }
}

void ChildrenPage::parentPositionInfo()
{
    const std::string text = positionEdit->text().toStdString();
    DisplayGameWidget* drawing = drawingAt(parentPositionTable, 0);
    if (BaseGame(chosenGame).hasDrawing()) {
        parentPositionTable->setColumnHidden(drawingColumn, false);
        drawing->setActive(true);
        drawing->setPosition(text);
        const int height = drawing->drawingHeight();
        parentPositionTable->setRowHeight(0, height + drawingMargin);
        // The table has a fixed height and must follow its row: a drawing 100 pixels high gives a
        // row of 105 and a table of 130, which leaves 25 for the header.
        parentPositionTable->setFixedHeight(height + parentTableMargin);
        fitDrawingColumn(parentPositionTable);
    } else {
        parentPositionTable->setColumnHidden(drawingColumn, true);
        drawing->setActive(false);
        parentPositionTable->setRowHeight(0, rowHeight);
        parentPositionTable->setFixedHeight(parentTableHeight);
    }
    QTableWidgetItem* value = parentPositionTable->item(0, valueColumn);
    showInfo(value, BaseNode(chosenKind, 0).positionInfo(text));
    int low = 0;
    int high = 0;
    int boxes = 0;
    // For this game the range replaces the text that showInfo wrote, and a missing range blanks it
    // so that the fallbacks below apply.
    if (chosenGame == DotsAndBoxesGame)
        value->setText(ScoreNode::playerRange(text, low, high, boxes)
                           ? QString::fromStdString("the player to move " + securedBoxesWords(low, high, boxes))
                           : QString());
    if (!value->text().isEmpty())
        return;
    // The last run speaks only for its own start position and kind; for another text or kind the
    // cell says that nothing is stored.
    if (!runResult.isEmpty() && runKind == chosenKind && QString::fromStdString(text) == runStart)
        value->setText(runResult + QStringLiteral(", found by the last run"));
    else
        showNotComputed(value);
}

// Puts the parent row in the same compact shape as a game without drawings. The red colour stays
// until showInfo or showNotComputed next writes the cell.
void ChildrenPage::showRefusedPosition(const std::string& fault)
{
    parentPositionTable->setColumnHidden(drawingColumn, true);
    drawingAt(parentPositionTable, 0)->setActive(false);
    parentPositionTable->setRowHeight(0, rowHeight);
    parentPositionTable->setFixedHeight(parentTableHeight);
    QTableWidgetItem* value = parentPositionTable->item(0, valueColumn);
    value->setText(QString::fromStdString(fault));
    value->setForeground(colorFromName("red"));
    value->setData(Qt::UserRole, QVariant());
    childPositionsTable->setRowCount(0);
}

void ChildrenPage::nextChildren(int row, int column)
{
    // A right press opens the copy menu; it does not walk to the child.
    if (QGuiApplication::mouseButtons() & Qt::RightButton)
        return;
    // Removes the selection that the press made on the cell.
    if (QTableWidgetItem* item = childPositionsTable->item(row, column))
        item->setSelected(false);
    const QTableWidgetItem* textItem = childPositionsTable->item(row, textColumn);
    if (!textItem || textItem->text().isEmpty())
        return;
    // The text is copied into the field before printChildren deletes the row that textItem belongs
    // to.
    positionEdit->setText(textItem->text());
    printChildren();
}

void ChildrenPage::previousChildren()
{
    if (positionHistory.size() < 2)
        return;
    // The last entry is the position on show, and the one before it is taken off too because
    // printChildren appends it again: [A, B, C] becomes [A] and then [A, B].
    positionHistory.removeLast();
    positionEdit->setText(positionHistory.takeLast());
    printChildren();
}
