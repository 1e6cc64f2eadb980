#ifndef VINX_GUI_VINX_WIDGET_H
#define VINX_GUI_VINX_WIDGET_H

#include "setup/computation_run.h"
#include "setup/computation_setup.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <cstdint>
#include <vector>

class ChildrenPage;
class DataBaseButton;
class InterfaceWidget;
class QAction;
class QComboBox;
class QMenu;
class QGridLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class WidgetError;
class WidgetTrace;

// The single top-level window: choose the game, the computation kind and the
// traversal, set their parameters, start, pause and stop a computation in the
// worker thread, and watch it on a refresh timer.
class VinxWidget : public QMainWindow {
    Q_OBJECT

public:
    enum MainTab { ParametersTab = 0, ComputingBranchTab, SearchTreeTab, ChildrenTab, InformationTab };

    explicit VinxWidget(QWidget* parent = nullptr);
    ~VinxWidget() override;

    bool isComputingNow() const { return computing; }
    bool isPaused() const { return paused; }
    QTabWidget* nodeTabWidget() const { return nodeTabs; }
    QTabWidget* mainTabWidget() const { return mainTabs; }
    QComboBox* gameChooser() const { return gameCombo; }
    QComboBox* traversalChooser() const { return traversalCombo; }
    QPushButton* startButtonWidget() const { return startButton; }
    QPushButton* pauseButtonWidget() const { return pauseButton; }
    QPushButton* stopButtonWidget() const { return stopButton; }
    QLabel* nodeStoreSummary() const { return nodeStoreLabel; }
    QTimer* timer() const { return refreshTimer; }
    const std::vector<InterfaceWidget*>& kindPanels() const { return nodePanels; }
    const std::vector<InterfaceWidget*>& gamePanelList() const { return gamePanels; }
    const std::vector<InterfaceWidget*>& traversalPanelList() const { return traversalPanels; }
    InterfaceWidget* optionsPanel() const { return optionPanels.front(); }
    bool upperPartShown() const { return upperPartVisible; }
    WidgetTrace* computingBranchView() const { return traceView; }
    ChildrenPage* childrenView() const { return childrenPage; }
    QAction* startMenuAction() const { return startAction; }
    QAction* pauseMenuAction() const { return pauseAction; }
    QAction* stopMenuAction() const { return stopAction; }
    QAction* fullScreenMenuAction() const { return fullScreenAction; }
    QAction* upperPartMenuAction() const { return upperPartAction; }
    QAction* restoreDefaultsMenuAction() const { return restoreDefaultsAction; }
    QMenu* recentFilesMenu() const { return recentMenu; }
    QLabel* runStatusLabel() const { return runStatus; }
    // The database buttons of every computation tab.
    std::vector<DataBaseButton*> databaseButtons() const;

signals:
    void isComputing(bool on);
    void globalRefreshNeeded();
    void setVisibleUpperPart(bool visible);

public slots:
    void read_text_file(int document);
    void startComputation();
    void stop_computing();
    void pause_computing();
    // Returns why the start position is refused, or an empty text.
    QString readModuleParameters();
    void gameChoice(int entry);
    void selectPossibleNode(int category);
    void traversalChoice(int index);
    void activate_timer(bool on);
    void trace_refresh();
    void refreshKindPanels();
    void nodeStore_refresh();
    void wait_result();
    void displayExplorer();
    void initChildrenAfterComputation(bool compute);
    void tabClicked(int index);
    void toggleUpperPart();
    void toggleFullScreen();
    // Puts every parameter, choice and the window's size back as a first start has them.
    void restoreDefaults();
    // Writes what the user set into the settings; done at every start and at the close.
    void saveSettings();
    void statusRefresh();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ComputationRun run;
    ComputationSetup setup;
    bool upperPartVisible = true;
    bool computing = false;
    // The choice of the run that ended last, for which the Children tab shows its result.
    QString runChoice;
    bool paused = false;
    bool quitWhenStopped = false;
    bool fasterKindHintShown = false;
    QElapsedTimer runClock;
    std::int64_t iterationsAtLastTick = 0;
    qint64 msAtLastTick = 0;
    std::int64_t iterationRate = 0;
    // The descriptions' values as built, before the settings were read.
    std::vector<Interface> defaultDescriptions;

    QTimer* refreshTimer;
    WidgetError* errorWidget;
    QTabWidget* nodeTabs;
    QTabWidget* mainTabs;
    QComboBox* gameCombo;
    QComboBox* traversalCombo;
    QLabel* logoLabel;
    QPushButton* startButton;
    QPushButton* pauseButton;
    QPushButton* stopButton;
    QLabel* nodeStoreLabel;
    QWidget* parametersPage;
    WidgetTrace* traceView;
    QWidget* searchTreePage;
    ChildrenPage* childrenPage;
    std::vector<InterfaceWidget*> gamePanels;
    std::vector<InterfaceWidget*> nodePanels;
    std::vector<InterfaceWidget*> traversalPanels;
    std::vector<InterfaceWidget*> optionPanels;
    QAction* startAction;
    QAction* pauseAction;
    QAction* stopAction;
    QAction* fullScreenAction;
    QAction* upperPartAction;
    QAction* restoreDefaultsAction;
    QMenu* recentMenu;
    QLabel* runStatus;

    void buildUpperPart(QGridLayout* grid);
    void addKindTabs();
    QWidget* buildParametersPage();
    QWidget* buildInformationPage();
    QWidget* buildViewPage(QWidget* view);
    void connectComputingState();
    void selectInitialGame();
    bool canCompute(int game) const;
    void selectInitialTraversal();
    void openDotsAndBoxesOnScore();
    void buildMenus();
    void fillDatabaseMenu(QMenu* menu, bool saving);
    void fillRecentMenu();
    void openRecentFile(const QString& file, const QString& baseShortName);
    // A parameter panel, the description it edits and the settings group of its values.
    struct PanelEntry {
        InterfaceWidget* panel;
        Interface* description;
        QString group;
    };
    std::vector<PanelEntry> panelEntries();
    void loadSettings();
    void fitIntoScreen();
    void showFasterKindHint();
    // The elapsed time, the iterations per second and the positions stored; at the end,
    // the whole run's time and mean rate.
    void showRunStatus(bool ended);
    InterfaceWidget* addPanel(Interface& description, QWidget* parent, std::vector<InterfaceWidget*>& panels);
    void releasePause();
    void finishComputation();
    // The kind, the game and their parameters as the panels hold them: a result holds for
    // this choice only.
    QString panelChoice() const;
    void showResult();
};

#endif
