#include "window_test_support.h"

#include "bases/base_registry.h"
#include "gui/interface_widget.h"
#include "gui/vinx_settings.h"
#include "gui/vinx_widget.h"

#include <QComboBox>
#include <QSpinBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

// Kind panels are searched first, then game, traversal and options panels. The first match wins,
// so a link name used by several panels gives the earliest one.
QWidget* parameterView(VinxWidget& window, const char* linkName)
{
    std::vector<InterfaceWidget*> panels = window.kindPanels();
    for (const auto* list : {&window.gamePanelList(), &window.traversalPanelList()})
        panels.insert(panels.end(), list->begin(), list->end());
    panels.push_back(window.optionsPanel());
    for (InterfaceWidget* panel : panels) {
        const std::vector<Parameter>& parameters = panel->currentDescription().parameters;
        for (std::size_t rank = 0; rank < parameters.size(); ++rank)
            if (parameters[rank].linkName == linkName)
                return panel->viewOf(static_cast<int>(rank));
    }
    return nullptr;
}

void chooseCramBoard(VinxWidget& window, int rows, int columns)
{
    window.gameChooser()->setCurrentIndex(window.gameChooser()->findText("Cram"));
    static_cast<QSpinBox*>(parameterView(window, "BoardRows"))->setValue(rows);
    static_cast<QSpinBox*>(parameterView(window, "BoardColumns"))->setValue(columns);
}

void chooseKind(VinxWidget& window, const QString& name)
{
    QTabWidget* tabs = window.nodeTabWidget();
    for (int tab = 0; tab < tabs->count(); ++tab)
        if (tabs->tabText(tab) == name)
            tabs->setCurrentIndex(tab);
    // On failure QCOMPARE records the error and leaves this helper only; the calling test goes on.
    QCOMPARE(tabs->tabText(tabs->currentIndex()), name);
}

void purgeAllBases()
{
    BaseRegistry& registry = BaseRegistry::instance();
    for (int index = 0; index < registry.baseCount(); ++index)
        registry.purgeBase(index);
}

// The test location of QStandardPaths is one per user: copies of a test program run side by
// side (ctest -j in several checkouts, or many copies at once) would share their settings
// file and open on each other's choices. Each process keeps its own, removed at its end.
void useFreshTestSettings()
{
    QStandardPaths::setTestModeEnabled(true);
    static const QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    VinxSettings().clear();
}
