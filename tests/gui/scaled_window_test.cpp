#include "window_test_support.h"

#include "gui/children_page.h"
#include "gui/vinx_widget.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

// Run on a 1366x768 screen at a scale factor of 1.5 (the test's environment sets both):
// the screen then has 910x512 pixels of the window's own, less than 800x600.
class ScaledWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { useFreshTestSettings(); }

    void opensWithinTheScreenAndStaysUsable()
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->devicePixelRatio(), 1.5);
        const QRect available = screen->availableGeometry();
        QVERIFY2(available.height() < 600, qPrintable(QStringLiteral("%1").arg(available.height())));

        VinxWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(available.contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2").arg(window.frameGeometry().width()).arg(window.frameGeometry().height())));
        const QRect inside = window.rect();
        for (QPushButton* button : {window.startButtonWidget(), window.pauseButtonWidget(), window.stopButtonWidget()})
            QVERIFY2(inside.contains(QRect(button->mapTo(&window, QPoint(0, 0)), button->size()))
                         && button->width() >= button->sizeHint().width(),
                     qPrintable(button->text()));

        // The Children tab keeps two drawn children of the start position in view.
        window.mainTabWidget()->setCurrentIndex(VinxWidget::ChildrenTab);
        QTableWidget* children = window.childrenView()->childrenTable();
        QVERIFY(children->rowCount() >= 2);
        QVERIFY2(children->rowHeight(0) + children->rowHeight(1) <= children->viewport()->height(),
                 qPrintable(QStringLiteral("%1 + %2 > %3")
                                .arg(children->rowHeight(0))
                                .arg(children->rowHeight(1))
                                .arg(children->viewport()->height())));
    }
};

QTEST_MAIN(ScaledWindowTest)
#include "scaled_window_test.moc"
