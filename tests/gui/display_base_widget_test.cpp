/*
 * Stores positions in one shared database pair, opens a table widget on it and checks what each
 * page shows: fifteen rows of index, key, value and a small drawing. Data goes from the test
 * through the singleton registry into the widget, which is built after the entries are stored and
 * read back through its table, index field and summary label. The pair and the chosen game outlive
 * each test, so both are reset before every one. The last tests drive the drawing widget alone,
 * for its height, its pixels and how often it repaints.
 */
#include "bases/base_registry.h"
#include "games/base_game.h"
#include "games/start_position.h"
#include "gui/display_base_widget.h"
#include "gui/display_game_widget.h"
#include "setup/module_registry.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <set>

namespace {

BaseRegistry& registry() { return BaseRegistry::instance(); }

int cramPair()
{
    // The static makes the registration happen once, on the first call, and later calls return the
    // same index. That first call comes from init(), after initTestCase() has registered the
    // modules.
    static const int index = registry().createBasePair(PositionMap::ByteMap, "Boards", "boards", "[Boards]", -1);
    return index;
}

// An empty Cram board in the board notation: the first row, "*", the further rows, "E".
std::string emptyBoard(int rows, int columns)
{
    // For 2 rows and 3 columns this gives "000*000E". With one row nothing stands between the star
    // and the end, as in "000*E", so the position of '*' is always the number of columns.
    return std::string(columns, '0') + "*" + std::string((rows - 1) * columns, '0') + "E";
}

// Twenty boards, 1 to 4 rows by 1 to 5 columns, valued by their number of cells.
std::vector<std::string> fillBoards()
{
    std::vector<std::string> keys;
    for (int rows = 1; rows <= 4; ++rows)
        for (int columns = 1; columns <= 5; ++columns) {
            keys.push_back(emptyBoard(rows, columns));
            // The largest value is 4 * 5 = 20, which fits the unsigned char of a byte map.
            registry().storeByteValue(keys.back(), static_cast<unsigned char>(rows * columns), cramPair(), false,
                                      false);
        }
    // The tests use a key's rank in this list as its index in the display, so the order must be
    // the one the table uses. '0' sorts before 'E', so within one width the taller boards come
    // first: "0*000E" is entry 0, "0*E" entry 3 and "00*000000E" entry 4.
    std::sort(keys.begin(), keys.end());
    return keys;
}

QString cell(const DisplayBaseWidget& display, int row, int column)
{
    // The item is dereferenced unchecked, so this counts on every cell having one, even in rows
    // past the end of the base, where the text is empty.
    return display.entryTable()->item(row, column)->text();
}

DisplayGameWidget* drawing(const DisplayBaseWidget& display, int row)
{
    // The cast is not checked at run time; it relies on the drawing column holding nothing but
    // DisplayGameWidget objects.
    return static_cast<DisplayGameWidget*>(display.entryTable()->cellWidget(row, DisplayBaseWidget::DrawingColumn));
}

void press(DisplayBaseWidget& display, Qt::Key key) { QTest::keyClick(&display, key); }

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        // Returning false lets the event go on to the widget, which is therefore painted as usual
        // while it is being counted.
        return false;
    }
};

}

class DisplayBaseWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerAllModules();
        chosenGame = CramGame;
    }

    void init()
    {
        chosenGame = CramGame;
        // Entries left by the previous test would shift every index and total. The pair keeps its
        // index, so cramPair() stays valid.
        registry().purgeBase(cramPair());
    }

    void aPageShowsFifteenEntriesInKeyOrderWithTheirDrawings()
    {
        const std::vector<std::string> keys = fillBoards();
        DisplayBaseWidget display(nullptr, cramPair());
        QCOMPARE(display.entryTable()->rowCount(), 15);
        QCOMPARE(display.entryTable()->horizontalHeaderItem(0)->text(), QStringLiteral("Index  "));
        for (int row = 0; row < 15; ++row) {
            QCOMPARE(cell(display, row, DisplayBaseWidget::IndexColumn), QString::number(row));
            QCOMPARE(cell(display, row, DisplayBaseWidget::KeyColumn), QString::fromStdString(keys[row]));
            const int cells = static_cast<int>(std::count(keys[row].begin(), keys[row].end(), '0'));
            // The number of cells divided by the number of columns gives the rows: "000*000E" has
            // 6 cells and its star at 3, hence 2 rows.
            const int rows = cells / static_cast<int>(keys[row].find('*'));
            QCOMPARE(cell(display, row, DisplayBaseWidget::ValueColumn), QString::number(cells));
            QVERIFY(drawing(display, row)->isActive());
            QCOMPARE(drawing(display, row)->positionText(), keys[row]);
            // A row is as high as its drawing, 10 pixels per board row, plus 5, but at least 25.
            // Two board rows give exactly 25, three give 35 and four give 45.
            QCOMPARE(display.entryTable()->rowHeight(row), std::max(25, rows * 10 + 5));
        }
    }

    void theKeysPageUpAndDownWithinTheBase()
    {
        const std::vector<std::string> keys = fillBoards();
        DisplayBaseWidget display(nullptr, cramPair());
        // A page is 15 entries, so Down starts at 15. Entries 15 to 19 fill rows 0 to 4, and row 5
        // has index 20, one past the last entry.
        press(display, Qt::Key_Down);
        QCOMPARE(display.indexField()->text(), QStringLiteral("15"));
        QCOMPARE(cell(display, 4, DisplayBaseWidget::KeyColumn), QString::fromStdString(keys[19]));
        QCOMPARE(cell(display, 5, DisplayBaseWidget::IndexColumn), QStringLiteral("20"));
        QCOMPARE(cell(display, 5, DisplayBaseWidget::KeyColumn), QString());
        QCOMPARE(cell(display, 5, DisplayBaseWidget::ValueColumn), QString());
        QVERIFY(!drawing(display, 5)->isActive());

        // Another page would start at 30, beyond the 20 entries, so the start stays at 15. Up
        // stops at 0 in the same way.
        press(display, Qt::Key_Down);
        QCOMPARE(display.indexField()->text(), QStringLiteral("15"));
        press(display, Qt::Key_Up);
        QCOMPARE(display.indexField()->text(), QStringLiteral("0"));
        press(display, Qt::Key_Up);
        QCOMPARE(display.indexField()->text(), QStringLiteral("0"));
        QCOMPARE(cell(display, 0, DisplayBaseWidget::KeyColumn), QString::fromStdString(keys[0]));

        display.indexField()->setText("7");
        QTest::keyClick(display.indexField(), Qt::Key_Return);
        QCOMPARE(cell(display, 0, DisplayBaseWidget::KeyColumn), QString::fromStdString(keys[7]));
        // Text that is not a number takes the table back to entry 0 and not to the page shown
        // before.
        display.indexField()->setText("seven");
        QTest::keyClick(display.indexField(), Qt::Key_Return);
        QCOMPARE(cell(display, 0, DisplayBaseWidget::KeyColumn), QString::fromStdString(keys[0]));
    }

    void anEmptyBaseShowsOnlyIndexNumbers()
    {
        DisplayBaseWidget display(nullptr, cramPair());
        // With no entry there is no range to draw an index from, and the field must still read 0.
        display.randomClicked();
        QCOMPARE(display.indexField()->text(), QStringLiteral("0"));
        for (int row = 0; row < 15; ++row) {
            QCOMPARE(cell(display, row, DisplayBaseWidget::IndexColumn), QString::number(row));
            QCOMPARE(cell(display, row, DisplayBaseWidget::KeyColumn), QString());
            QVERIFY(!drawing(display, row)->isActive());
        }
    }

    void aRandomIndexLiesInsideTheBase()
    {
        fillBoards();
        DisplayBaseWidget display(nullptr, cramPair());
        std::set<int> seen;
        for (int click = 0; click < 200; ++click) {
            display.randomClicked();
            const int index = display.indexField()->text().toInt();
            QVERIFY(index >= 0 && index < 20);
            seen.insert(index);
        }
        // The bound is loose because the draws are random: it only rules out an index that hardly
        // moves over 200 clicks.
        QVERIFY(seen.size() > 3);
    }

    void aGameWithoutDrawingsIsShownAsTextOnly()
    {
        chosenGame = SproutsGame;
        registry().storeByteValue("0*3", 1, cramPair(), false, false);
        DisplayBaseWidget display(nullptr, cramPair());
        QCOMPARE(cell(display, 0, DisplayBaseWidget::KeyColumn), QStringLiteral("0*3"));
        QVERIFY(!drawing(display, 0)->isActive());
        QCOMPARE(drawing(display, 0)->drawingHeight(), 0);
    }

    // Dots-and-Boxes keys are stored compressed, and shown as the game writes them.
    void aCompressedKeyIsShownDecompressed()
    {
        registerAllModules();
        chosenGame = DotsAndBoxesGame;
        const std::string board = "ALBLA*LGLGLBLCLBLGLGLALBLAE";
        const std::string key = BaseGame::compressed(board);
        // If compression left this board unchanged, the checks below would pass without showing
        // that anything was decompressed.
        QVERIFY(key != board);
        registry().storeByteValue(key, 1, cramPair(), false, false);
        DisplayBaseWidget display(nullptr, cramPair());
        const QString shown = cell(display, 0, DisplayBaseWidget::KeyColumn);
        QCOMPARE(shown, QString::fromStdString(BaseGame::uncompressed(key)));
        // The comparison above relies on uncompressed() itself. This one ties the text to the
        // board written here, all but its final 'E'.
        QVERIFY2(shown.startsWith("ALBLA*LGLGLBLCLBLGLGLALBLA"), qPrintable(shown));
        QCOMPARE(display.entryTable()->item(0, DisplayBaseWidget::KeyColumn)->toolTip(),
                 QStringLiteral("Stored as ") + QString::fromStdString(key));
    }

    void theSummarySaysWhichEntriesOfHowManyAndThePage()
    {
        struct Case {
            qint64 start;
            qint64 total;
            const char* text;
        };
        // With 15 entries a page, 40 entries make 3 pages and the last holds only 30 to 39. A
        // start equal to the total is already beyond the end, except when both are 0, which reads
        // as "No entry".
        const Case cases[] = {
            {0, 0, "No entry"},
            {0, 7, "Entries 0 to 6 of 7, page 1 of 1"},
            {15, 40, "Entries 15 to 29 of 40, page 2 of 3"},
            {30, 40, "Entries 30 to 39 of 40, page 3 of 3"},
            {40, 40, "Beyond the last of 40 entries"},
        };
        for (const Case& c : cases)
            QCOMPARE(DisplayBaseWidget::pageText(c.start, c.total), QLatin1String(c.text));
        fillBoards();
        DisplayBaseWidget display(nullptr, cramPair());
        QCOMPARE(display.pageSummary()->text(), QStringLiteral("Entries 0 to 14 of 20, page 1 of 2"));
        press(display, Qt::Key_Down);
        QCOMPARE(display.pageSummary()->text(), QStringLiteral("Entries 15 to 19 of 20, page 2 of 2"));
    }

    void aDrawingMeasuresWhetherOrNotItPaints()
    {
        DisplayGameWidget widget;
        widget.setPosition(emptyBoard(3, 4));
        QCOMPARE(widget.drawingHeight(), 30);
        widget.setActive(false);
        QCOMPARE(widget.drawingHeight(), 30);
    }

    void anInactiveDrawingPaintsNothing()
    {
        DisplayGameWidget blank;
        blank.resize(80, 40);
        blank.setPosition(std::string());
        blank.setActive(false);
        const QImage empty = blank.grab().toImage();

        DisplayGameWidget widget;
        // Images of different sizes never compare equal, so both widgets need the same dimensions.
        widget.resize(80, 40);
        widget.setPosition(emptyBoard(2, 3));
        // The active drawing must differ from the blank one first, or the equality at the end
        // would prove nothing.
        QVERIFY(widget.grab().toImage() != empty);
        QCOMPARE(widget.grab().toImage().pixelColor(5, 5), QColor(Qt::white));
        widget.setActive(false);
        QCOMPARE(widget.grab().toImage(), empty);
    }

    void settingTheSamePositionTwiceDoesNotRepaint()
    {
        DisplayGameWidget widget;
        widget.resize(80, 40);
        widget.show();
        // The first paint of a newly shown window should be over before the counter is installed,
        // as it would be counted too.
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        PaintCounter counter;
        widget.installEventFilter(&counter);
        widget.setPosition(emptyBoard(2, 2));
        QTRY_COMPARE(counter.paints, 1);
        widget.setPosition(emptyBoard(2, 2));
        widget.setActive(true);
        // Paint events arrive through the event loop, so an unwanted repaint would show up only
        // after this wait.
        QTest::qWait(50);
        QCOMPARE(counter.paints, 1);
    }
};

QTEST_MAIN(DisplayBaseWidgetTest)
#include "display_base_widget_test.moc"
