/*
 * Runs short searches through a ComputationDriver, holds each at a chosen branch depth and checks
 * what the WidgetTrace table shows: texts, colours, drawings, row heights and hidden columns. The
 * usual order is ShownViews, driver, choose, startPaused, then update_display before a cell is
 * read. Expected values come from the engine's current branch and node data, because the path
 * reached depends on the search. Clicks go through pressCell, and their effect is read from the
 * control poll, from the branch after one more turn, or from the search tree view. The flag
 * traceWithGraphics is shared by the tests and put back to true after each.
 */
#include "computation_driver.h"
#include "view_test_support.h"

#include "engine/base_node.h"
#include "engine/computation_control.h"
#include "engine/computation_settings.h"
#include "engine/general_options.h"
#include "engine/node_store.h"
#include "engine/store_rows.h"
#include "games/base_game.h"
#include "gui/display_game_widget.h"
#include "gui/row_colors.h"
#include "gui/widget_children.h"
#include "gui/widget_trace.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

// addColumn<Settings> and QFETCH carry the settings in a QVariant, which needs this declaration.
// It stands outside the unnamed namespace because the macro specialises a Qt template at global
// scope.
Q_DECLARE_METATYPE(Settings)

namespace {

// This is the colour behind the name "lightred" and the count 1; the name "red" gives the pure
// 255, 0, 0 instead.
const QColor red(255, 127, 127, 255);
const QColor yellow(255, 255, 127, 255);
// White with alpha 0. QColor compares all components, so Qt::transparent, which is black with
// alpha 0, would not be equal to it.
const QColor transparent(255, 255, 255, 0);

// Appends the two position settings after those passed in, so cram(board, {{"isCheck", "true"}})
// gives isCheck, isClassicPosition, GivenPosition in that order.
Settings cram(const std::string& board, Settings more = {})
{
    more.emplace_back("isClassicPosition", "false");
    more.emplace_back("GivenPosition", board);
    return more;
}

// The index text of a node among its parent's children, as the user reads it.
QString indexText(int index, int count) { return QString::asprintf("%2d /%2d ", index, count); }

// Runs the engine until the branch holds at least depth nodes: a caller asking for 3 may then read
// rows 0 to 2. The branch can be longer, so tests take its real size from
// ComputationDriver::branch().
void startPaused(ComputationDriver& driver, WidgetTrace* trace, std::size_t depth)
{
    driver.start(true);
    trace->initialize(BaseNode(chosenKind, rootPart).isLockedComputation());
    // Enabled whatever the lock passed to initialize. The test of locked computations can
    // therefore find the table disabled only if that happened after this line.
    trace->branchTable()->setEnabled(true);
    QVERIFY(driver.runUntil([depth] { return ComputationDriver::branch().size() >= depth; }));
}

}

class WidgetTraceTest : public QObject {
    Q_OBJECT

private slots:
    void colourGuide_data();
    void colourGuide();
    void rowsOfAPausedComputation_data();
    void rowsOfAPausedComputation();
    void zapClickMovesToAnotherUnknownSibling_data();
    void zapClickMovesToAnotherUnknownSibling();
    void rootZapCellsAndDeepestPositionCellDoNothing();
    void positionCellOpensTheSearchTree();
    void lockedComputationCannotBeSteered_data();
    void lockedComputationCannotBeSteered();
    void branchDeeperThanTheTableShowsItsFirstLevels();
    void rowsComeBackToTheirHeightAtTheNextStart();
    void theTraversalColumnFollowsTheGrowingNumbers();
    // Qt Test calls this after each test function and each data row, failed ones included, so a
    // row that asks for text does not leave that mode to the next one.
    void cleanup() { traceWithGraphics = true; }
};

void WidgetTraceTest::colourGuide_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("transparent") << "transparent" << transparent;
    QTest::newRow("lightred") << "lightred" << red;
    QTest::newRow("green") << "green" << QColor(127, 255, 127, 255);
    // Differs from "green" by its alpha alone, 150 instead of 255, and is spelled with a space,
    // unlike "lightred".
    QTest::newRow("light green") << "light green" << QColor(127, 255, 127, 150);
    QTest::newRow("gray") << "gray" << QColor(127, 127, 127, 255);
    QTest::newRow("blue") << "blue" << QColor(127, 127, 255, 255);
    QTest::newRow("yellow") << "yellow" << yellow;
    // The last two rows expect the standard named values, so "lightgray" is 211 although "gray"
    // above is 127 and not the standard 128.
    QTest::newRow("red is the standard red") << "red" << QColor(255, 0, 0);
    QTest::newRow("lightgray is a standard name") << "lightgray" << QColor(211, 211, 211);
}

void WidgetTraceTest::colourGuide()
{
    QFETCH(QString, name);
    QFETCH(QColor, expected);
    QCOMPARE(colorFromName(name.toStdString()), expected);
    // The index is the count: 1 is red, 2 orange, 3 and 4 yellow, 5 and 6 full green. From 7 to 10
    // the green fades through alpha 200, 150, 100 and 50, and 11 has no colour left.
    const QColor scale[] = {transparent,
                            red,
                            QColor(255, 196, 127),
                            yellow,
                            yellow,
                            QColor(127, 255, 127),
                            QColor(127, 255, 127),
                            QColor(127, 255, 127, 200),
                            QColor(127, 255, 127, 150),
                            QColor(127, 255, 127, 100),
                            QColor(127, 255, 127, 50),
                            transparent};
    for (int count = 0; count <= 11; ++count)
        QCOMPARE(colorForCount(count), scale[count]);
    // A negative count lies outside the scale and must give the same colour as 0, not a read
    // before its start.
    QCOMPARE(colorForCount(-1), transparent);
}

void WidgetTraceTest::rowsOfAPausedComputation_data()
{
    QTest::addColumn<QString>("game");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("traversal");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<bool>("graphics");
    QTest::addColumn<QString>("sizeTitle");
    QTest::addColumn<QString>("extraTitle");
    QTest::addColumn<QColor>("rootColor");
    QTest::newRow("Cram outcome, drawn") << "Cram" << "WinLoss" << "Alpha-beta" << cram("00000*00000000000000000000E") << true << "Cells "
                                         << "" << transparent;
    QTest::newRow("Cram outcome, as text") << "Cram" << "WinLoss" << "Alpha-beta" << cram("00000*00000000000000000000E") << false
                                           << "Cells " << "" << transparent;
    // The one row that expects a coloured root: with computeOutcome set to false, the root's
    // position cell must be yellow and the extra column is titled "Nimber".
    QTest::newRow("Cram nimber search") << "Cram" << "Nimber" << "Alpha-beta"
                                        << cram("00000*00000000000000000000E", {{"computeOutcome", "false"}}) << true
                                        << "Cells " << "Nimber" << yellow;
    // Graphics are switched on here and text is still expected: the test's drawn flag leaves
    // Sprouts out whatever this column says.
    QTest::newRow("Sprouts, never drawn") << "Sprouts" << "WinLoss" << "Alpha-beta"
                                          << Settings{{"StartingSpots", "9"}} << true << "Lives" << "" << transparent;
    QTest::newRow("Dots-and-Boxes score, drawn") << "Dots and Boxes" << "Score" << "Alpha-beta"
                                                 << Settings{{"BoxRows", "3"}, {"BoxColumns", "3"}} << true
                                                 << "Edges" << "Contract" << transparent;
    QTest::newRow("Sprouts, proof numbers") << "Sprouts" << "WinLoss" << "PN-Search"
                                            << Settings{{"StartingSpots", "9"}} << false << "Lives" << ""
                                            << transparent;
    QTest::newRow("Sprouts, depth-first proof numbers") << "Sprouts" << "WinLoss" << "DF-PN"
                                                        << Settings{{"StartingSpots", "9"}} << false << "Lives" << ""
                                                        << transparent;
}

// The rows show the root and the path below it: each node's index among its parent's
// children, the parent's unknown children, the size, the extra column and the position.
void WidgetTraceTest::rowsOfAPausedComputation()
{
    QFETCH(QString, game);
    QFETCH(QString, kind);
    QFETCH(QString, traversal);
    QFETCH(Settings, settings);
    QFETCH(bool, graphics);
    QFETCH(QString, sizeTitle);
    QFETCH(QString, extraTitle);
    QFETCH(QColor, rootColor);
    ShownViews views;
    ComputationDriver driver;
    driver.choose(game.toStdString(), kind.toStdString(), traversal.toStdString(), settings);
    // Set before startPaused so that both initialize and update_display run in the chosen mode.
    traceWithGraphics = graphics;
    startPaused(driver, views.trace, 3);
    views.trace->update_display();

    QTableWidget* table = views.trace->branchTable();
    QCOMPARE(table->horizontalHeaderItem(WidgetTrace::cellsColumn)->text(), sizeTitle);
    QCOMPARE(table->horizontalHeaderItem(WidgetTrace::extraColumn)->text(), extraTitle);
    QCOMPARE(table->isColumnHidden(WidgetTrace::extraColumn), extraTitle.isEmpty());
    // Both PN-Search and DF-PN must show the traversal column; Alpha-beta has no such numbers and
    // must hide it.
    const bool proofNumbers = traversal != "Alpha-beta";
    QCOMPARE(table->isColumnHidden(WidgetTrace::traversalColumn), !proofNumbers);

    const std::vector<int> branch = ComputationDriver::branch();
    // A failed QVERIFY inside startPaused returns from that helper only, so the length is checked
    // again here before the branch is indexed.
    QVERIFY(branch.size() >= 3);
    // The root has no parent in the branch and is shown as child 1 of 1, with one unknown child,
    // itself. The count 1 is what makes its alive cell red.
    QCOMPARE(cellText(table, 0, WidgetTrace::indexColumn), QStringLiteral(" 1 / 1 "));
    QCOMPARE(cellText(table, 0, WidgetTrace::aliveColumn), QStringLiteral("1 "));
    QCOMPARE(cellBackground(table, 0, WidgetTrace::aliveColumn), red);
    QCOMPARE(cellBackground(table, 0, WidgetTrace::positionColumn), rootColor);
    const bool drawn = graphics && game != "Sprouts";
    for (int row = 0; row < static_cast<int>(branch.size()); ++row) {
        const int id = branch[row];
        if (row > 0) {
            // The first two cells of a row describe the parent's list of children, so they are
            // checked against the node one row higher. currentChild counts from zero: the value 4
            // among 12 children reads " 5 /12 ".
            const NodeData parent = nodeDataOf(branch[row - 1]);
            QCOMPARE(childrenOf(branch[row - 1])[parent.currentChild], id);
            QCOMPARE(cellText(table, row, WidgetTrace::indexColumn),
                     indexText(parent.currentChild + 1, parent.childrenCount));
            QCOMPARE(cellText(table, row, WidgetTrace::aliveColumn), QStringLiteral("%1 ").arg(parent.unknownChildren));
            QCOMPARE(cellBackground(table, row, WidgetTrace::aliveColumn), colorForCount(parent.unknownChildren));
        }
        // Proof and disproof numbers, then, for PN-Search, the size of the developed subtree.
        const QRegularExpression numbers(traversal == "DF-PN" ? QStringLiteral("^\\((\\d+|inf);(\\d+|inf)\\)$")
                                                              : QStringLiteral("^\\(-?\\d+;-?\\d+\\) - \\d+$"));
        // The comparison works both ways: with proof numbers the cell must match, and with
        // Alpha-beta it must not. "(3;inf)" fits the DF-PN pattern, "(2;5) - 40" the PN-Search
        // one, which also accepts minus signs.
        QCOMPARE(numbers.match(cellText(table, row, WidgetTrace::traversalColumn)).hasMatch(), proofNumbers);
        const std::string position = positionTextOf(id);
        const QColor rowColor = colorFromName(displayColorOf(id));
        QCOMPARE(cellText(table, row, WidgetTrace::cellsColumn),
                 QString::fromStdString(BaseGame(position).sizeText()));
        // The position and extra cells take the colour of the node itself, while the alive cell is
        // coloured by the parent's count of unknown children.
        QCOMPARE(cellBackground(table, row, WidgetTrace::positionColumn), rowColor);
        QCOMPARE(cellBackground(table, row, WidgetTrace::extraColumn), rowColor);
        DisplayGameWidget* drawing = views.trace->drawingAt(row);
        QCOMPARE(drawing->isActive(), drawn);
        if (drawn) {
            QCOMPARE(drawing->positionText(), position);
            QVERIFY(cellText(table, row, WidgetTrace::positionColumn).isEmpty());
            // The row has to hold the drawing and 8 pixels more: a drawing 60 high needs a row of
            // at least 68.
            QVERIFY(table->rowHeight(row) >= drawing->drawingHeight() + 8);
            QVERIFY(drawing->drawingHeight() > 0);
        } else {
            QCOMPARE(cellText(table, row, WidgetTrace::positionColumn), QString::fromStdString(position));
            // Without a drawing the row keeps the height of 25 that initialize is expected to
            // restore in a later test.
            QCOMPARE(table->rowHeight(row), 25);
        }
    }
    // Rows below the branch must be blank in each column: a branch of 5 nodes leaves rows 5 and up
    // without text, colour or active drawing.
    for (int row = static_cast<int>(branch.size()); row < WidgetTrace::rowCount; ++row) {
        for (int column = 0; column < WidgetTrace::columnCount; ++column)
            QVERIFY(cellText(table, row, column).isEmpty());
        QCOMPARE(cellBackground(table, row, WidgetTrace::aliveColumn), transparent);
        QCOMPARE(cellBackground(table, row, WidgetTrace::positionColumn), transparent);
        QVERIFY(!views.trace->drawingAt(row)->isActive());
    }
}

void WidgetTraceTest::zapClickMovesToAnotherUnknownSibling_data()
{
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<int>("secondColumn");
    QTest::addColumn<bool>("backward");
    // A second column of -1 stands for no second click.
    QTest::newRow("index cell: next") << int(WidgetTrace::indexColumn) << -1 << false;
    QTest::newRow("alive cell: previous") << int(WidgetTrace::aliveColumn) << -1 << true;
    // The second press asks for the opposite direction, yet the row expects the next sibling, so a
    // request still waiting for the engine must not be replaced by a later one.
    QTest::newRow("two clicks before the engine polls: the first") << int(WidgetTrace::indexColumn)
                                                                    << int(WidgetTrace::aliveColumn) << false;
}

// A press on a level's first cells makes the engine leave the child computed there for
// the next (or previous) unknown child of that level; the child left keeps its place.
void WidgetTraceTest::zapClickMovesToAnotherUnknownSibling()
{
    QFETCH(int, firstColumn);
    QFETCH(int, secondColumn);
    QFETCH(bool, backward);
    ShownViews views;
    ComputationDriver driver;
    driver.choose("Cram", "WinLoss", "Alpha-beta", cram("00000*00000000000000000000E"));
    startPaused(driver, views.trace, 4);
    views.trace->update_display();

    const std::vector<int> branch = ComputationDriver::branch();
    // A shallow level: the engine's turns below it cannot decide it in passing.
    int level = -1;
    // Takes the first level whose parent has three or more unknown children. With three, the next
    // and the previous unknown sibling are different nodes, so a move in the wrong direction
    // shows; with two they would be the same.
    for (int row = 1; row < static_cast<int>(branch.size()) && level < 0; ++row)
        if (nodeDataOf(branch[row - 1]).unknownChildren >= 3)
            level = row;
    QVERIFY(level >= 1);
    const int left = branch[level];
    // Worked out before the press, because the engine's next turn changes which siblings are
    // unknown.
    const int expected = nextUnknownSibling(branch[level - 1], left, backward);
    QVERIFY(expected != left);

    pressCell(views.trace->branchTable(), level, firstColumn);
    if (secondColumn >= 0)
        pressCell(views.trace->branchTable(), level, secondColumn);
    // The presses only leave a request; the engine acts on it when it polls during this turn.
    QVERIFY(driver.runTurns(1));

    const std::vector<int> after = ComputationDriver::branch();
    QVERIFY(static_cast<int>(after.size()) > level);
    // The move concerns one level: the nodes above it must be the same as before.
    QVERIFY(std::equal(branch.begin(), branch.begin() + level, after.begin()));
    const std::vector<int> siblings = childrenOf(branch[level - 1]);
    // On a loaded machine the engine may run a few turns past the pause and settle the
    // child it moved to: it then stands on a later sibling, every one between them settled.
    const auto rank = [&](int id) { return std::find(siblings.begin(), siblings.end(), id) - siblings.begin(); };
    const int count = static_cast<int>(siblings.size());
    // Walks from the expected sibling to the one reached, wrapping at both ends. With 12 siblings
    // a backward step adds 11, so 0 goes to 11; a forward step takes 11 to 0. If the engine stands
    // on the expected child, the body does not run.
    for (int walk = static_cast<int>(rank(expected)); siblings[walk] != after[level];
         walk = (walk + (backward ? count - 1 : 1)) % count)
        QVERIFY2(nodeDataOf(siblings[walk]).known, qPrintable(QStringLiteral("sibling %1").arg(siblings[walk])));
    QVERIFY(std::find(siblings.begin(), siblings.end(), left) != siblings.end());
    // The child left is still undecided, and childrenOf gives nothing for it: it stays in its
    // parent's list, undeveloped.
    QVERIFY(!nodeDataOf(left).known);
    QVERIFY(childrenOf(left).empty());
}

void WidgetTraceTest::rootZapCellsAndDeepestPositionCellDoNothing()
{
    ShownViews views;
    ComputationDriver driver;
    driver.choose("Cram", "WinLoss", "Alpha-beta", cram("00000*00000000000000000000E"));
    startPaused(driver, views.trace, 3);
    views.trace->update_display();
    QSignalSpy explorer(views.trace, &WidgetTrace::requestExplorer);
    QTableWidget* table = views.trace->branchTable();
    // The root has no siblings to move to, so neither of its first cells may leave a request; the
    // poll that follows would return it instead of Continue.
    for (int column = WidgetTrace::indexColumn; column <= WidgetTrace::aliveColumn; ++column)
        pressCell(table, 0, column);
    QCOMPARE(ComputationControl::instance().pollControl(), int(ComputationControl::Continue));

    // A marker that is no node of the branch: had the press on the deepest row shown a node, the
    // id would no longer be -7.
    views.search->showNode(-7);
    const int deepest = static_cast<int>(ComputationDriver::branch().size()) - 1;
    pressCell(table, deepest, WidgetTrace::positionColumn);
    QCOMPARE(explorer.count(), 0);
    QCOMPARE(views.search->currentNodeId(), -7);
    // The first row under the branch, which holds no node.
    pressCell(table, deepest + 1, WidgetTrace::positionColumn);
    QCOMPARE(explorer.count(), 0);
}

void WidgetTraceTest::positionCellOpensTheSearchTree()
{
    ShownViews views;
    ComputationDriver driver;
    driver.choose("Cram", "WinLoss", "Alpha-beta", cram("00000*00000000000000000000E"));
    startPaused(driver, views.trace, 4);
    views.trace->update_display();
    QSignalSpy explorer(views.trace, &WidgetTrace::requestExplorer);
    const std::vector<int> branch = ComputationDriver::branch();
    for (int column : {int(WidgetTrace::cellsColumn), int(WidgetTrace::positionColumn)}) {
        // The two presses use different rows so that the second check cannot pass on what the
        // first one left. Row 2 is not the deepest, whose position cell does nothing, because the
        // branch has at least 4 nodes.
        const int row = column == WidgetTrace::cellsColumn ? 0 : 2;
        pressCell(views.trace->branchTable(), row, column);
        QCOMPARE(views.search->currentNodeId(), branch[row]);
        QCOMPARE(cellText(views.search->currentView(), 0, WidgetChildren::storeIdColumn),
                 QString::number(branch[row]));
        QCOMPARE(views.search->childrenView()->rowCount(), static_cast<int>(childrenOf(branch[row]).size()));
    }
    QCOMPARE(explorer.count(), 2);
}

void WidgetTraceTest::lockedComputationCannotBeSteered_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Settings>("settings");
    // A computation can be locked by a setting, as here, or by its kind, as in the next row.
    QTest::newRow("check computation") << "WinLoss" << cram("00000*00000000000000000000E", {{"isCheck", "true"}});
    QTest::newRow("full tree") << "Full tree" << cram("00000*00000000000000000000E");
}

void WidgetTraceTest::lockedComputationCannotBeSteered()
{
    QFETCH(QString, kind);
    QFETCH(Settings, settings);
    ShownViews views;
    ComputationDriver driver;
    driver.choose("Cram", kind.toStdString(), "Alpha-beta", settings);
    startPaused(driver, views.trace, 3);
    // Enabled by hand just before the refresh, so that finding the view disabled afterwards shows
    // update_display did it.
    views.search->setEnabled(true);
    views.trace->update_display();
    QVERIFY(!views.trace->branchTable()->isEnabled());
    QVERIFY(!views.search->isEnabled());
    // In an unlocked computation this cell asks for a sibling move; here the poll must still
    // answer Continue.
    pressCell(views.trace->branchTable(), 1, WidgetTrace::indexColumn);
    QCOMPARE(ComputationControl::instance().pollControl(), int(ComputationControl::Continue));
}

void WidgetTraceTest::branchDeeperThanTheTableShowsItsFirstLevels()
{
    ShownViews views;
    ComputationDriver driver;
    driver.choose("Sprouts", "WinLoss", "Alpha-beta", {{"StartingSpots", "30"}});
    // Three levels more than the table has rows, so the end of the branch cannot fit.
    startPaused(driver, views.trace, WidgetTrace::rowCount + 3);
    views.trace->update_display();
    const std::vector<int> branch = ComputationDriver::branch();
    QVERIFY(branch.size() > WidgetTrace::rowCount);
    QTableWidget* table = views.trace->branchTable();
    QCOMPARE(table->rowCount(), WidgetTrace::rowCount);
    const int last = WidgetTrace::rowCount - 1;
    // The last row holds the node of its own level, not the deepest one: the table cuts the branch
    // at its end and does not scroll along with it.
    QCOMPARE(cellText(table, last, WidgetTrace::positionColumn), QString::fromStdString(positionTextOf(branch[last])));
}

void WidgetTraceTest::rowsComeBackToTheirHeightAtTheNextStart()
{
    // The same views serve both computations, while the first driver is destroyed at the end of
    // the inner block, before the second is built.
    ShownViews views;
    {
        ComputationDriver driver;
        driver.choose("Cram", "WinLoss", "Alpha-beta", cram("00000*00000000000000000000E"));
        startPaused(driver, views.trace, 3);
        views.trace->update_display();
        // Makes sure the drawings did enlarge the row; otherwise the check for 25 further down
        // would prove nothing.
        QVERIFY(views.trace->branchTable()->rowHeight(0) > 25);
    }
    ComputationDriver driver;
    driver.choose("Sprouts", "WinLoss", "Alpha-beta", {{"StartingSpots", "5"}});
    // Nothing is started or refreshed after this call, so initialize alone has to reset the
    // heights and the drawings.
    views.trace->initialize(false);
    for (int row = 0; row < WidgetTrace::rowCount; ++row) {
        QCOMPARE(views.trace->branchTable()->rowHeight(row), 25);
        QVERIFY(!views.trace->drawingAt(row)->isActive());
    }
}

void WidgetTraceTest::theTraversalColumnFollowsTheGrowingNumbers()
{
    ShownViews views;
    ComputationDriver driver;
    driver.choose("Sprouts", "WinLoss", "PN-Search", {{"StartingSpots", "11"}});
    startPaused(driver, views.trace, 2);
    QTableWidget* table = views.trace->branchTable();
    // Measured while the numbers are still short. The final text must be wider than this, or the
    // last check could pass without the column having grown.
    const int headerWidth = table->columnWidth(WidgetTrace::traversalColumn);
    // Until the root's numbers take more room than the header: "(12;345) - 678" and longer.
    QVERIFY(driver.runUntil(
        [] {
            // Row 0 is the root, and 14 is the length of the sample text above. The list may still
            // be empty at an early call, hence the test before indexing.
            const std::vector<NodeRow> rows = StoreRows::branchRows();
            return !rows.empty() && rows[0].traversalText.size() >= 14;
        },
        120000));
    views.trace->update_display();
    const QString rootNumbers = cellText(table, 0, WidgetTrace::traversalColumn);
    QVERIFY(table->fontMetrics().horizontalAdvance(rootNumbers) > headerWidth);
    // Strictly wider than the text, since a cell also needs room for its margins.
    QVERIFY(table->columnWidth(WidgetTrace::traversalColumn) > table->fontMetrics().horizontalAdvance(rootNumbers));
}

QTEST_MAIN(WidgetTraceTest)
#include "widget_trace_test.moc"
