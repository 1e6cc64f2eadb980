#include "view_test_support.h"
#include "window_test_support.h"

#include "games/boards/dots_and_boxes.h"
#include "gui/children_page.h"
#include "gui/display_game_widget.h"
#include "gui/vinx_widget.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

enum class Drawn { Board, Coins };
Q_DECLARE_METATYPE(Drawn)

namespace {

DisplayGameWidget* drawingIn(QTableWidget* table, int row)
{
    return qobject_cast<DisplayGameWidget*>(table->cellWidget(row, ChildrenPage::drawingColumn));
}

// Told from the painted pixels: a board is painted on white, with a black dot at its
// top-left corner; the coin drawing is on light grey, with a coloured coin there.
Drawn drawnAs(DisplayGameWidget* drawing)
{
    const QImage image = drawing->grab().toImage();
    const int corner = DisplayGameWidget::sharedCellSize() / 2;
    const bool white = image.pixelColor(1, 1) == QColor(Qt::white);
    const bool dot = image.pixelColor(corner, corner) == QColor(Qt::black);
    return white && dot ? Drawn::Board : Drawn::Coins;
}

void typePosition(ChildrenPage* page, const QString& position)
{
    page->positionField()->setText(position);
    QTest::keyClick(page->positionField(), Qt::Key_Return);
}

// The row whose child text is that position, or -1.
int rowOfChild(QTableWidget* table, const QString& child)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (cellText(table, row, ChildrenPage::textColumn) == child)
            return row;
    return -1;
}

}

// The Children tab draws Dots-and-Boxes positions in the window as a player sees them,
// with the notes that the picture cannot show under it and its row tall enough for both.
class DotsDrawingInWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        purgeAllBases();
        useFreshTestSettings();
    }

    void drawsTheStartPositionAsABoard()
    {
        VinxWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.mainTabWidget()->setCurrentIndex(VinxWidget::ChildrenTab);
        ChildrenPage* page = window.childrenView();
        DisplayGameWidget* parent = drawingIn(page->parentTable(), 0);
        QVERIFY(parent->isActive());
        QCOMPARE(parent->positionText(), std::string("ALBLA*LGLGLBLCLBLGLGLALBLAE"));
        QCOMPARE(drawnAs(parent), Drawn::Board);
        QVERIFY(parent->noteLines().isEmpty());
        QVERIFY(page->childrenTable()->rowCount() > 0);
        QCOMPARE(drawnAs(drawingIn(page->childrenTable(), 0)), Drawn::Board);
    }

    void typedPositionsSayWhatThePictureCannotShow_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<Drawn>("drawn");
        QTest::addColumn<QStringList>("notes");
        QTest::newRow("a board and the boxes won") << "J3KGGBLA*GGLGLBLCLBLGLGLALBLAE" << Drawn::Board
                                                  << QStringList{"player to move has won 3"};
        QTest::newRow("chains and coins") << "J1KBLCLCLB*E" << Drawn::Coins
                                         << QStringList{"player to move has won 1", "simplified: chains and coins"};
    }

    void typedPositionsSayWhatThePictureCannotShow()
    {
        QFETCH(QString, position);
        QFETCH(Drawn, drawn);
        QFETCH(QStringList, notes);
        VinxWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.mainTabWidget()->setCurrentIndex(VinxWidget::ChildrenTab);
        ChildrenPage* page = window.childrenView();
        typePosition(page, position);
        DisplayGameWidget* parent = drawingIn(page->parentTable(), 0);
        QCOMPARE(parent->positionText(), position.toStdString());
        QCOMPARE(drawnAs(parent), drawn);
        QCOMPARE(parent->noteLines(), notes);
        QVERIFY(!parent->toolTip().isEmpty());
        QVERIFY(page->parentTable()->rowHeight(0) >= parent->drawingHeight());
    }

    // A board wider than the drawing column's usual width widens it, so that it is not cut.
    void aLargeBoardWidensTheDrawingColumn()
    {
        VinxWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.mainTabWidget()->setCurrentIndex(VinxWidget::ChildrenTab);
        ChildrenPage* page = window.childrenView();
        typePosition(page, QString::fromStdString(DotsAndBoxes::americanString(9, 9)));
        for (QTableWidget* table : {page->parentTable(), page->childrenTable()}) {
            DisplayGameWidget* drawing = drawingIn(table, 0);
            QVERIFY(drawing && drawing->isActive());
            QVERIFY2(drawing->drawingWidth() > 160, qPrintable(QString::number(drawing->drawingWidth())));
            QVERIFY(table->columnWidth(ChildrenPage::drawingColumn) >= drawing->drawingWidth());
        }
    }

    // A move that opens a chain leaves a board, the boxes it handed over and the last pair,
    // which its new owner may still decline.
    void aChildWithAPendingPairIsDrawnAsABoard()
    {
        VinxWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.mainTabWidget()->setCurrentIndex(VinxWidget::ChildrenTab);
        ChildrenPage* page = window.childrenView();
        typePosition(page, QStringLiteral("CLC*LGLBGBE"));
        QTableWidget* children = page->childrenTable();
        const int row = rowOfChild(children, QStringLiteral("J2KGGG*GGGGGGEBLC*F"));
        QVERIFY(row >= 0);
        DisplayGameWidget* child = drawingIn(children, row);
        QCOMPARE(drawnAs(child), Drawn::Board);
        QCOMPARE(child->noteLines(), (QStringList{"player to move has won 2", "pending pair: 2 boxes"}));
        QVERIFY(children->rowHeight(row) >= child->drawingHeight());

        pressCell(children, row, ChildrenPage::textColumn);
        QCOMPARE(page->positionField()->text(), QStringLiteral("J2KGGG*GGGGGGEBLC*F"));
        QCOMPARE(drawingIn(page->parentTable(), 0)->noteLines(), child->noteLines());
    }
};

QTEST_MAIN(DotsDrawingInWindowTest)
#include "dots_drawing_in_window_test.moc"
