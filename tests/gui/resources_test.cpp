/*
 * Opens the window's three documents through their modal popups, then reads the embedded pages and
 * pictures straight from their resource paths. The first route shows that each number brings up
 * the right title with real text in it. The second checks the contents themselves: picture sizes,
 * escaping in the licence, and that links and pictures in the manual lead somewhere. A resource
 * that cannot be read gives empty text or an empty pixmap, which then fails the checks on it.
 */
#include "gui/vinx_widget.h"
#include "gui/widget_popup.h"
#include "window_test_support.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

namespace {

// Gives an empty string when the file can't be opened, so a missing resource fails at the caller's
// first contains() check.
QString resourceText(const char* name)
{
    QFile file{QLatin1String(name)};
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

}

// The documents and pictures compiled into the window.
class ResourcesTest : public QObject {
    Q_OBJECT

private slots:
    void init() { useFreshTestSettings(); }

    void theInformationButtonsOpenTheirDocuments()
    {
        VinxWidget window;
        const QString titles[] = {"Help", "Licence", "About"};
        for (int document = 0; document < 3; ++document) {
            QString title;
            QString text;
            // Set before the call because read_text_file holds control while its popup is modal:
            // the lambda runs in that popup's event loop, copies what it shows and closes it,
            // which lets the call return. With no popup both strings stay empty and the
            // comparisons fail.
            QTimer::singleShot(50, [&] {
                auto* popup = qobject_cast<WidgetPopup*>(QApplication::activeModalWidget());
                if (!popup)
                    return;
                title = popup->windowTitle();
                text = popup->browser()->toPlainText();
                popup->close();
            });
            window.read_text_file(document);
            QCOMPARE(title, titles[document]);
            QVERIFY(text.size() > 200);
        }
        // One past the last document. No timer is waiting to close a popup here, so the test ends
        // only if this call returns by itself.
        window.read_text_file(3);
    }

    void thePicturesAreCompiledIn()
    {
        struct Picture {
            const char* name;
            int width, height;
        };
        const Picture pictures[] = {{":/images/vinx-24x32.png", 24, 32}, {":/images/vinx-100x46.png", 100, 46},
                                    {":/images/help64.png", 64, 64},     {":/images/licence64.png", 64, 64},
                                    {":/images/about64.png", 64, 64}};
        // A picture that can't be loaded has size 0x0, so this catches a missing file as well as a
        // wrong size.
        for (const Picture& picture : pictures)
            QCOMPARE(QPixmap(picture.name).size(), QSize(picture.width, picture.height));
        for (const char* name : {":/images/ideal.png", ":/images/a_game.png", ":/images/example.png",
                                 ":/images/dotsStrings.png", ":/images/dotsDrawings.png", ":/images/menus.png"})
            QVERIFY2(QPixmap(name).width() > 200, name);
    }

    void theLicencePageIsTheEscapedGplVersion2()
    {
        const QString page = resourceText(":/txt/gpl.html");
        QVERIFY(page.contains("GNU GENERAL PUBLIC LICENSE"));
        QVERIFY(page.contains("Version 2, June 1991"));
        // Unescaped, the angle brackets would make an HTML viewer take this placeholder for a tag
        // and drop its text.
        QVERIFY(page.contains("&lt;one line to give the program's name and a brief idea of what it does.&gt;"));
        QVERIFY(!page.contains("<one line"));
    }

    void theManualsLinksAndPicturesAllResolve()
    {
        const QString manual = resourceText(":/txt/help.html");
        QVERIFY(manual.contains("vinx-batch"));
        // All targets are collected before any link is checked, so a link may point forward in the
        // page.
        QSet<QString> anchors;
        for (const auto& match : QRegularExpression("(?:name|id)=\"([^\"]+)\"").globalMatch(manual))
            anchors.insert(match.captured(1));
        int links = 0;
        for (const auto& match : QRegularExpression("href=\"#([^\"]+)\"").globalMatch(manual)) {
            QVERIFY2(anchors.contains(match.captured(1)), qPrintable(match.captured(1)));
            ++links;
        }
        // Without a minimum, a pattern that matched nothing would let the loop above pass
        // unnoticed.
        QVERIFY(links > 10);
        const QStringList named{"ideal.png", "a_game.png", "example.png", "dotsStrings.png", "dotsDrawings.png",
                                "menus.png"};
        for (const QString& picture : named)
            QVERIFY2(manual.contains("qrc:/images/" + picture), qPrintable(picture));
        // The capture starts at the colon: "qrc:/images/menus.png" gives ":/images/menus.png", the
        // form QFile opens.
        for (const auto& match : QRegularExpression("src=\"qrc(:/images/[^\"]+)\"").globalMatch(manual))
            QVERIFY2(QFile::exists(match.captured(1)), qPrintable(match.captured(1)));
        const QString about = resourceText(":/txt/about.html");
        QVERIFY(about.contains("<h2>Vinx " VINX_PROJECT_VERSION "</h2>"));
    }
};

QTEST_MAIN(ResourcesTest)
#include "resources_test.moc"
