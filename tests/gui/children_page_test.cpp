/*
 * Checks the page that lists the children of a position with their values, drawings and move
 * names. A test chooses a game, a kind and settings through a ComputationDriver, runs a
 * computation first when stored values are needed, then shows the page and fills it with
 * initChildrenTab. From there it acts as a user would, by typing a position, pressing a cell or
 * going back, and reads the two tables, the text field and the history. The driver is created
 * before the page because the page asks it for the parameters while it lives.
 */
#include "computation_driver.h"
#include "view_test_support.h"

#include "bases/base_registry.h"
#include "games/base_game.h"
#include "games/start_position.h"
#include "gui/children_page.h"
#include "gui/display_game_widget.h"
#include "kinds/rct_store.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <set>

// Lets QTest carry Settings in a data column and QFETCH read it back.
Q_DECLARE_METATYPE(Settings)

namespace {

// Marks a losing position, and also the message about a refused text.
const QColor red(255, 0, 0);
const QColor black(0, 0, 0);

// Settings for a Cram board given as text instead of the classic starting position.
Settings cram(const std::string& board)
{
    return {{"isClassicPosition", "false"}, {"GivenPosition", board}};
}

// The tab of a window whose panels hold the driver's choice.
struct ShownPage {
    // The connection keeps a reference to the driver, so the driver must outlive this object;
    // declaring it first in the test ensures that.
    explicit ShownPage(ComputationDriver& driver)
    {
        // When the page asks for the module parameters, the driver commits its choice, in place of
        // the panels of the main window.
        QObject::connect(&tab, &ChildrenPage::moduleParametersNeeded, [&driver] { driver.commit(); });
        tab.resize(900, 700);
        tab.show();
    }

    ChildrenPage tab;
};

// Gives the texts of one column from top to bottom, so an index in the list is also a row of the
// table. The tests rely on this when they search a text with indexOf.
QStringList column(QTableWidget* table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << cellText(table, row, column);
    return texts;
}

// The cell must hold an item: QTableWidget returns a null pointer for a cell that was never given
// one.
QColor foreground(QTableWidget* table, int row, int column) { return table->item(row, column)->foreground().color(); }

// The children of a board as texts, each normalised, by the string route of the games.
std::set<QString> normalChildrenTexts(const std::string& position)
{
    // The parent stays alive through the loop since the children are views; each is copied into a
    // game of its own before it is normalised. Moves that normalise to the same text fall together
    // in the set, which makes it the expected content of the page without duplicates.
    BaseGame parent(position);
    parent.computeStringChildren();
    std::set<QString> texts;
    for (const std::string_view child : parent.getStringChildren()) {
        BaseGame game{std::string(child)};
        game.normalize();
        texts.insert(QString::fromStdString(game.toString()));
    }
    return texts;
}

}

// Qt Test runs the private slots one after the other as test cases. A slot whose name ends in
// _data fills the table of rows for the test of the same name, which then runs once for each row.
class ChildrenPageTest : public QObject {
    Q_OBJECT

private slots:
    void movesToTheSamePositionShowOneRow();
    void afterAWinLossComputationLosingChildrenAreRed();
    void aMisereRunFromEmptyDatabasesLeavesTheTreesItBuilt();
    void backToPreviousFollowsTheHistory();
    void sproutsHasNoDrawingsAndReturnShowsTheTypedPosition();
    void dotsAndBoxesChildrenAreDrawnWithTheirScoreRanges();
    void dotsAndBoxesMovesAreNamedAsTyped_data();
    void dotsAndBoxesMovesAreNamedAsTyped();
    void dotsAndBoxesValuesAreInWordsWithTheBestMarked();
    void aTypedTextThatIsNoPositionIsRefused_data();
    void aTypedTextThatIsNoPositionIsRefused();
};

// On a strip of four cells the two end moves leave the same strip of two; the middle
// move leaves no move at all (the empty text), a loss for the player to move.
void ChildrenPageTest::movesToTheSamePositionShowOneRow()
{
    ComputationDriver driver;
    driver.choose("Cram", "WinLoss", "Alpha-beta", cram("0000*E"));
    ShownPage shown(driver);
    shown.tab.initChildrenTab();
    QCOMPARE(shown.tab.positionField()->text(), QStringLiteral("0000*E"));
    QTableWidget* children = shown.tab.childrenTable();
    // Three moves give two rows: the first and the last domino both leave a strip of two and are
    // merged.
    QCOMPARE(children->rowCount(), 2);
    QCOMPARE(column(children, ChildrenPage::valueColumn).count(QStringLiteral("Loss")), 1);
    // With two rows, the other child is at 1 - losing.
    const int losing = column(children, ChildrenPage::valueColumn).indexOf(QStringLiteral("Loss"));
    QCOMPARE(foreground(children, losing, ChildrenPage::textColumn), red);
    QCOMPARE(foreground(children, losing, ChildrenPage::valueColumn), red);
    QCOMPARE(foreground(children, 1 - losing, ChildrenPage::textColumn), black);
    // A strip of two is won by placing the last domino, so it must not be shown as a loss.
    QVERIFY(column(children, ChildrenPage::valueColumn)[1 - losing] != QStringLiteral("Loss"));
    QVERIFY(!children->isColumnHidden(ChildrenPage::drawingColumn));
    for (int row = 0; row < 2; ++row) {
        auto* drawing = qobject_cast<DisplayGameWidget*>(children->cellWidget(row, ChildrenPage::drawingColumn));
        QVERIFY(drawing && drawing->isActive());
        // The drawing and the text of a row must show the same position.
        QCOMPARE(QString::fromStdString(drawing->positionText()), cellText(children, row, ChildrenPage::textColumn));
        // The row must be high enough for the drawing and a margin of 5 pixels, or the drawing
        // would be cut.
        QVERIFY(children->rowHeight(row) >= drawing->drawingHeight() + 5);
    }

    QCOMPARE(cellText(children, losing, ChildrenPage::textColumn), QString());

    // A child without text cannot become the parent; a strip of two has one child.
    pressCell(children, losing, ChildrenPage::valueColumn);
    // The press on the empty text changed nothing: the history still holds the start alone.
    QCOMPARE(shown.tab.history().size(), 1);
    pressCell(children, 1 - losing, ChildrenPage::textColumn);
    QCOMPARE(children->rowCount(), 1);
    // The strip of two has one move, which leaves no cell to play and so loses for the next
    // player.
    QCOMPARE(cellText(children, 0, ChildrenPage::valueColumn), QStringLiteral("Loss"));

    // A single cell has no room for a domino, so the table becomes empty. The position still
    // enters the history, after the start and the strip of two: three entries.
    shown.tab.positionField()->setText(QStringLiteral("0*E"));
    QTest::keyClick(shown.tab.positionField(), Qt::Key_Return);
    QCOMPARE(children->rowCount(), 0);
    QCOMPARE(shown.tab.history().size(), 3);
}

void ChildrenPageTest::afterAWinLossComputationLosingChildrenAreRed()
{
    ComputationDriver driver;
    driver.choose("Cram", "WinLoss", "Alpha-beta", cram("000*000E"));
    // The run must end before the page is filled, since the page reads the values that the run has
    // stored.
    driver.start(false);
    QVERIFY(driver.finish());
    QCOMPARE(QString::fromStdString(driver.result()), QStringLiteral("outcome=Win"));
    ShownPage shown(driver);
    shown.tab.initChildrenTab();
    // The databases keep losing positions only: a winning one is known when the game tells at once.
    QCOMPARE(cellText(shown.tab.parentTable(), 0, ChildrenPage::valueColumn), ChildrenPage::notComputedText);

    QTableWidget* children = shown.tab.childrenTable();
    const QStringList texts = column(children, ChildrenPage::textColumn);
    QCOMPARE(std::set<QString>(texts.begin(), texts.end()), normalChildrenTexts("000*000E"));
    // The set comparison above would hide a child listed twice; equal counts rule that out.
    QCOMPARE(static_cast<std::size_t>(texts.size()), normalChildrenTexts("000*000E").size());
    int losing = 0;
    for (int row = 0; row < children->rowCount(); ++row) {
        const QString value = cellText(children, row, ChildrenPage::valueColumn);
        const bool loss = value == QStringLiteral("Loss");
        losing += loss;
        // The text is coloured by the outcome: red for a loss, black for anything else, including
        // a value that is not computed.
        QCOMPARE(foreground(children, row, ChildrenPage::textColumn), loss ? red : black);
        // The colour of the value itself is checked only when there is a value.
        if (value != ChildrenPage::notComputedText)
            QCOMPARE(foreground(children, row, ChildrenPage::valueColumn), loss ? red : black);
    }
    // The first player wins by the middle domino, then answers by symmetry.
    QVERIFY(losing >= 1);
}

// The misère kind builds its trees in the worker thread; the page then finds the start, a
// misère loss, by its tree among the losing complexes, and no child loses.
void ChildrenPageTest::aMisereRunFromEmptyDatabasesLeavesTheTreesItBuilt()
{
    ComputationDriver driver;
    driver.choose("Sprouts", "Rct Misere", "Alpha-beta", {{"StartingSpots", "4"}});
    driver.start(false);
    QVERIFY(driver.finish());
    QCOMPARE(QString::fromStdString(driver.result()), QStringLiteral("misere=Loss"));
    // Shows that the run filled the base of trees, on which the values read below depend.
    QVERIFY(!BaseRegistry::instance().baseIsEmpty(RctStore::posRctBase));
    ShownPage shown(driver);
    shown.tab.initChildrenTab();
    QCOMPARE(cellText(shown.tab.parentTable(), 0, ChildrenPage::valueColumn), QStringLiteral("Loss"));
    QCOMPARE(foreground(shown.tab.parentTable(), 0, ChildrenPage::valueColumn), red);
    QTableWidget* children = shown.tab.childrenTable();
    QVERIFY(children->rowCount() > 1);
    // The start is a loss, so each of its moves hands the opponent a win; a child shown as a loss
    // would contradict the parent.
    QVERIFY(!column(children, ChildrenPage::valueColumn).contains(QStringLiteral("Loss")));
}

void ChildrenPageTest::backToPreviousFollowsTheHistory()
{
    ComputationDriver driver;
    driver.choose("Cram", "WinLoss", "Alpha-beta", cram("000*000E"));
    ShownPage shown(driver);
    shown.tab.initChildrenTab();
    const QString start = shown.tab.positionField()->text();
    QPushButton* back = shown.tab.backButton();
    // Going back with nothing before the start must keep the start in the history and in the
    // field.
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(shown.tab.history(), QStringList{start});
    QCOMPARE(shown.tab.positionField()->text(), start);

    QTableWidget* children = shown.tab.childrenTable();
    const QString first = cellText(children, 0, ChildrenPage::textColumn);
    pressCell(children, 0, ChildrenPage::valueColumn);
    QCOMPARE(shown.tab.positionField()->text(), first);
    // A first row must exist before its text is read and pressed.
    QVERIFY(children->rowCount() > 0);
    const QString second = cellText(children, 0, ChildrenPage::textColumn);
    pressCell(children, 0, ChildrenPage::textColumn);
    // Each press adds the child to the end of the history: start, then first, then second.
    QCOMPARE(shown.tab.history(), (QStringList{start, first, second}));

    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(shown.tab.positionField()->text(), first);
    QCOMPARE(shown.tab.history(), (QStringList{start, first}));
    // Going back also fills the table anew: the children of first are listed again, with second on
    // top.
    QCOMPARE(column(children, ChildrenPage::textColumn).first(), second);
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(shown.tab.positionField()->text(), start);
    QCOMPARE(shown.tab.history(), QStringList{start});
    // One press more than there are steps to undo leaves the start in place.
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(shown.tab.history(), QStringList{start});
}

void ChildrenPageTest::sproutsHasNoDrawingsAndReturnShowsTheTypedPosition()
{
    ComputationDriver driver;
    driver.choose("Sprouts", "WinLoss", "Alpha-beta", {{"StartingSpots", "2"}});
    ShownPage shown(driver);
    shown.tab.initChildrenTab();
    QVERIFY(shown.tab.parentTable()->isColumnHidden(ChildrenPage::drawingColumn));
    QVERIFY(shown.tab.childrenTable()->isColumnHidden(ChildrenPage::drawingColumn));
    // Without a drawing the parent's table keeps a height of 55; the test with drawn boards
    // expects more.
    QCOMPARE(shown.tab.parentTable()->height(), 55);
    QCOMPARE(column(shown.tab.childrenTable(), ChildrenPage::textColumn),
             (QStringList{QStringLiteral("0.AB|AB"), QStringLiteral("1a1a")}));

    QLineEdit* field = shown.tab.positionField();
    field->setText(QStringLiteral("0*3"));
    QTest::keyClick(field, Qt::Key_Return);
    // Return adds the typed position to the history, just as a press on a child does.
    QCOMPARE(shown.tab.history(), (QStringList{QStringLiteral("0*2"), QStringLiteral("0*3")}));
    const QStringList texts = column(shown.tab.childrenTable(), ChildrenPage::textColumn);
    // The set leaves the order of the rows free, and the count after it excludes a repeated row.
    QCOMPARE(std::set<QString>(texts.begin(), texts.end()),
             (std::set<QString>{QStringLiteral("0.1a1a"), QStringLiteral("0*2.AB|AB"), QStringLiteral("0.AB|0.AB")}));
    QCOMPARE(texts.size(), 3);
}

// The score kind names ranges of scores and no colour.
void ChildrenPageTest::dotsAndBoxesChildrenAreDrawnWithTheirScoreRanges()
{
    ComputationDriver driver;
    driver.choose("Dots and Boxes", "Score", "Alpha-beta", {{"BoxRows", "2"}, {"BoxColumns", "3"}});
    driver.start(false);
    QVERIFY(driver.finish());
    QCOMPARE(QString::fromStdString(driver.result()), QStringLiteral("outcome=Loss"));
    ShownPage shown(driver);
    shown.tab.initChildrenTab();
    QVERIFY(!shown.tab.parentTable()->isColumnHidden(ChildrenPage::drawingColumn));
    QVERIFY(shown.tab.parentTable()->height() > 55);
    QTableWidget* children = shown.tab.childrenTable();
    QVERIFY(children->rowCount() > 0);
    const QStringList texts = column(children, ChildrenPage::textColumn);
    // As many different texts as rows: no child is listed twice.
    QCOMPARE(std::set<QString>(texts.begin(), texts.end()).size(), static_cast<std::size_t>(texts.size()));
    int valued = 0;
    for (int row = 0; row < children->rowCount(); ++row) {
        auto* drawing = qobject_cast<DisplayGameWidget*>(children->cellWidget(row, ChildrenPage::drawingColumn));
        QVERIFY(drawing && drawing->isActive());
        QVERIFY(drawing->drawingHeight() > 0);
        QVERIFY(children->rowHeight(row) >= drawing->drawingHeight() + 5);
        const bool notComputed = cellText(children, row, ChildrenPage::valueColumn) == ChildrenPage::notComputedText;
        valued += !notComputed;
        // A loss is not red here: the score kind shows ranges of scores, so a computed value stays
        // black.
        if (!notComputed)
            QCOMPARE(foreground(children, row, ChildrenPage::valueColumn), black);
    }
    // Without at least one computed value the check of the colour in the loop would have tested
    // nothing.
    QVERIFY(valued > 0);
}

// Each row gives a board, the name expected in the first row, a line already drawn, a line still
// free and the number of children. An empty drawnLine means that the check of the drawn line is
// skipped.
void ChildrenPageTest::dotsAndBoxesMovesAreNamedAsTyped_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("firstMove");
    QTest::addColumn<QString>("drawnLine");
    QTest::addColumn<QString>("freeLine");
    QTest::addColumn<int>("rows");
    // A 2x2 board has 12 lines. The two moves stand for 8 and 4 of them, so two rows cover the
    // whole board.
    QTest::newRow("American 2x2") << "ALA*LGLALAE" << "row 1, column 1, vertical (stands for 8 lines)"
                                  << "" << "row 1, column 2, vertical (stands for 4 lines)" << 2;
    // This board and the next differ by the side of the inner line already drawn, so the drawn and
    // the free line trade places. Names taken from one common normal form could not be right for
    // both.
    QTest::newRow("2x3, right inner line drawn") << "ALBGA*LGLGLALBLAE" << "row 1, column 1, vertical (stands for 2 lines)"
                                               << "row 1, column 3, vertical" << "row 1, column 2, vertical" << 12;
    QTest::newRow("2x3, left inner line drawn") << "AGBLA*LGLGLALBLAE" << "row 1, column 1, vertical (stands for 2 lines)"
                                              << "row 1, column 2, vertical" << "row 1, column 3, vertical" << 12;
    QTest::newRow("Icelandic 2x2") << "BLA*LGLCLBE" << "row 1, column 1, horizontal (stands for 2 lines)"
                                   << "row 3, column 1, horizontal" << "row 1, column 2, vertical" << 4;
}

// A player finds a move by the line it draws on the board as typed, not on its normal form.
void ChildrenPageTest::dotsAndBoxesMovesAreNamedAsTyped()
{
    QFETCH(QString, position);
    QFETCH(QString, firstMove);
    QFETCH(QString, drawnLine);
    QFETCH(QString, freeLine);
    QFETCH(int, rows);
    ComputationDriver driver;
    // The driver only supplies a starting board; the position typed below replaces it, whatever
    // its size.
    driver.choose("Dots and Boxes", "Score", "Alpha-beta", {{"BoxRows", "2"}, {"BoxColumns", "2"}});
    ShownPage shown(driver);
    shown.tab.initChildrenTab();
    shown.tab.positionField()->setText(position);
    QTest::keyClick(shown.tab.positionField(), Qt::Key_Return);
    QTableWidget* children = shown.tab.childrenTable();
    QVERIFY(!children->isColumnHidden(ChildrenPage::moveColumn));
    QCOMPARE(children->rowCount(), rows);
    const QStringList moves = column(children, ChildrenPage::moveColumn);
    // The names follow the order of the rows, so the first entry belongs to the first child.
    QCOMPARE(moves.front(), firstMove);
    // Whether the free line stands for itself alone or for two equivalent lines depends on the
    // board, so both forms of the name are accepted.
    QVERIFY2(moves.contains(freeLine) || moves.contains(freeLine + " (stands for 2 lines)"), qPrintable(moves.join('|')));
    // A line already on the board is no move and must appear in neither form.
    if (!drawnLine.isEmpty())
        QVERIFY(!moves.contains(drawnLine) && !moves.contains(drawnLine + " (stands for 2 lines)"));
    // The children keep the parent's orientation: a press shows the board as it was drawn.
    const int row = static_cast<int>(moves.indexOf(firstMove));
    const QString child = cellText(children, row, ChildrenPage::textColumn);
    QVERIFY(!normalChildrenTexts(position.toStdString()).empty());
    pressCell(children, row, ChildrenPage::textColumn);
    // The field must show the text of the pressed row unchanged, not a normalised variant of it.
    QCOMPARE(shown.tab.positionField()->text(), child);

    // Chains and coins of another shape are not named.
    shown.tab.positionField()->setText(QStringLiteral("BLCLCLB*E"));
    QTest::keyClick(shown.tab.positionField(), Qt::Key_Return);
    QVERIFY(children->rowCount() > 0);
    // With no lines to name, the whole column disappears although there are children to list.
    QVERIFY(children->isColumnHidden(ChildrenPage::moveColumn));
}

// After a score run each child tells what the mover secures; the best ones keep the score.
void ChildrenPageTest::dotsAndBoxesValuesAreInWordsWithTheBestMarked()
{
    ComputationDriver driver;
    // Turning computeOutcome off makes the run look for the score and not just for who wins, which
    // the wording of the values below needs.
    driver.choose("Dots and Boxes", "Score", "Alpha-beta",
                  {{"BoxRows", "2"}, {"BoxColumns", "2"}, {"computeOutcome", "false"}});
    driver.start(false);
    QVERIFY(driver.finish());
    ShownPage shown(driver);
    shown.tab.initChildrenTab();
    const QString parent = cellText(shown.tab.parentTable(), 0, ChildrenPage::valueColumn);
    // On failure QVERIFY2 prints the text found, which a plain QVERIFY would not show.
    QVERIFY2(parent.startsWith(QStringLiteral("the player to move secures ")), qPrintable(parent));
    QTableWidget* children = shown.tab.childrenTable();
    QCOMPARE(children->rowCount(), 2);
    int best = 0;
    for (int row = 0; row < children->rowCount(); ++row) {
        const QString value = cellText(children, row, ChildrenPage::valueColumn);
        QVERIFY2(value.startsWith(QStringLiteral("secures ")) && value.contains(QStringLiteral(" of 4 boxes, ")),
                 qPrintable(value));
        if (value.endsWith(QStringLiteral(", best move"))) {
            ++best;
            // The best move secures what the player to move secures.
            QVERIFY2(parent.contains(value.left(value.indexOf(QStringLiteral(", ")))), qPrintable(parent + " / " + value));
        }
    }
    // Exactly one of the two children may carry the mark, so the first move matters on this board.
    QCOMPARE(best, 1);
}

// Each row pairs a game and a valid starting position with a text that the game must refuse.
void ChildrenPageTest::aTypedTextThatIsNoPositionIsRefused_data()
{
    QTest::addColumn<QString>("game");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("text");
    QTest::newRow("Sprouts letter seen once") << "Sprouts" << Settings{{"StartingSpots", "2"}} << "garbage";
    QTest::newRow("Sprouts badly written letter") << "Sprouts" << Settings{{"StartingSpots", "2"}} << "0*3.ZZ";
    QTest::newRow("Cram digit") << "Cram" << cram("000*000E") << "12345";
}

// The games read a text as they write it; another text would have them compute nonsense
// or end the program, so the page names the fault instead.
void ChildrenPageTest::aTypedTextThatIsNoPositionIsRefused()
{
    QFETCH(QString, game);
    QFETCH(Settings, settings);
    QFETCH(QString, text);
    ComputationDriver driver;
    driver.choose(game.toStdString(), "WinLoss", "Alpha-beta", settings);
    ShownPage shown(driver);
    shown.tab.initChildrenTab();
    const QString start = shown.tab.positionField()->text();
    // The start has children, so the empty table after the typed text can only come from the
    // refusal.
    QVERIFY(shown.tab.childrenTable()->rowCount() > 0);

    shown.tab.positionField()->setText(text);
    QTest::keyClick(shown.tab.positionField(), Qt::Key_Return);
    QCOMPARE(shown.tab.childrenTable()->rowCount(), 0);
    // The reason stands in the value cell of the parent, where the value of a valid position would
    // be.
    const QString fault = cellText(shown.tab.parentTable(), 0, ChildrenPage::valueColumn);
    // The expected message is asked from the chosen game itself, so the test does not depend on
    // its wording; the check that follows makes sure there is a message at all.
    QCOMPARE(fault, QString::fromStdString(BaseGame(chosenGame).positionTextFault(text.toStdString())));
    QVERIFY(!fault.isEmpty());
    QCOMPARE(foreground(shown.tab.parentTable(), 0, ChildrenPage::valueColumn), red);

    // One step back must be enough to leave the refused text and list the children of the start
    // again.
    QTest::mouseClick(shown.tab.backButton(), Qt::LeftButton);
    QCOMPARE(shown.tab.positionField()->text(), start);
    QVERIFY(shown.tab.childrenTable()->rowCount() > 0);
}

// Supplies the main function with the application object that widgets need. The class with
// Q_OBJECT is defined in this source file, so the generated moc code has to be included after it.
QTEST_MAIN(ChildrenPageTest)
#include "children_page_test.moc"
