// Takes a screenshot of each lower tab of the window for each game after a run, on the
// X screen of DISPLAY (an Xvfb of the size to look at), with ImageMagick's import, into
// the folder given as the first argument: GAME-TAB.png. A tool for looking at the window
// as a user sees it; its pictures are not committed.

#include "gui/data_base_button.h"
#include "gui/display_base_widget.h"
#include "gui/interface_widget.h"
#include "gui/vinx_settings.h"
#include "gui/vinx_widget.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

struct GameRun {
    const char* game;
    const char* file;
    // Integer parameters that keep the run to seconds.
    std::vector<std::pair<const char*, int>> parameters;
    // Those of a longer run, paused to look at the computing branch and the search tree.
    std::vector<std::pair<const char*, int>> pausedParameters;
};

void setParameter(VinxWidget& window, const char* linkName, int value)
{
    for (InterfaceWidget* panel : window.gamePanelList()) {
        const std::vector<Parameter>& parameters = panel->currentDescription().parameters;
        for (std::size_t rank = 0; rank < parameters.size(); ++rank)
            if (parameters[rank].linkName == linkName)
                if (auto* box = qobject_cast<QSpinBox*>(panel->viewOf(static_cast<int>(rank))))
                    box->setValue(value);
    }
}

bool shoot(const QDir& folder, const QString& name)
{
    QTest::qWait(400);
    const QString file = folder.filePath(name + QStringLiteral(".png"));
    const bool ok = QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file}) == 0;
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(file));
    return ok;
}

}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    VinxSettings().clear();
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_screenshots FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create the folder %s\n", argv[1]);
        return 2;
    }
    const std::vector<GameRun> runs = {
        {"Dots and Boxes", "dots", {{"BoxRows", 3}, {"BoxColumns", 3}}, {{"BoxRows", 4}, {"BoxColumns", 4}}},
        {"Cram", "cram", {{"BoardRows", 4}, {"BoardColumns", 5}}, {{"BoardRows", 7}, {"BoardColumns", 7}}},
        {"Sprouts", "sprouts", {{"StartingSpots", 7}}, {{"StartingSpots", 14}}},
    };
    const char* tabs[] = {"parameters", "branch", "tree", "children", "information"};
    // The result box is closed as soon as it opens, once looked at.
    int results = 0;
    bool closing = true;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!closing)
            return;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (QDialog* box = qobject_cast<QDialog*>(widget); box && box->isVisible()) {
                if (results++ == 0)
                    shoot(folder, QStringLiteral("result"));
                box->accept();
            }
    });
    closer.start(50);
    bool ok = true;
    VinxWidget window;
    window.move(0, 0);
    window.resize(window.screen()->availableGeometry().size());
    window.show();
    ok = shoot(folder, QStringLiteral("opened")) && ok;
    for (const GameRun& run : runs) {
        QComboBox* games = window.gameChooser();
        games->setCurrentIndex(games->findText(QLatin1String(run.game)));
        for (const auto& [name, value] : run.pausedParameters)
            setParameter(window, name, value);
        window.startComputation();
        QTest::qWait(1500);
        window.pause_computing();
        for (const auto& [tab, file] : {std::pair{VinxWidget::ComputingBranchTab, "paused-branch"},
                                        std::pair{VinxWidget::SearchTreeTab, "paused-tree"}}) {
            window.mainTabWidget()->setCurrentIndex(tab);
            ok = shoot(folder, QLatin1String(run.file) + QLatin1Char('-') + QLatin1String(file)) && ok;
        }
        window.stop_computing();
        while (window.isComputingNow())
            QTest::qWait(50);
        for (const auto& [name, value] : run.parameters)
            setParameter(window, name, value);
        window.startComputation();
        while (window.isComputingNow())
            QTest::qWait(50);
        for (int tab = 0; tab < window.mainTabWidget()->count(); ++tab) {
            window.mainTabWidget()->setCurrentIndex(tab);
            ok = shoot(folder, QLatin1String(run.file) + QLatin1Char('-') + QLatin1String(tabs[tab])) && ok;
        }
        // The first database of the computation, as its "Display" shows it.
        const std::vector<DataBaseButton*> buttons = window.databaseButtons();
        for (DataBaseButton* button : buttons)
            if (button->isVisible()) {
                closing = false;
                DisplayBaseWidget display(&window, button->base());
                display.show();
                ok = shoot(folder, QLatin1String(run.file) + QStringLiteral("-display")) && ok;
                closing = true;
                break;
            }
        window.mainTabWidget()->setCurrentIndex(0);
    }
    return ok ? 0 : 1;
}
