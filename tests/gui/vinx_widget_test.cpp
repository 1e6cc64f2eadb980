#include "gui/vinx_widget.h"

#include <QtTest>

class VinxWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void titleNamesTheVersion()
    {
        VinxWidget window;
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("VINX " VINX_PROJECT_VERSION));
        QVERIFY(window.isVisible());
    }
};

QTEST_MAIN(VinxWidgetTest)
#include "vinx_widget_test.moc"
