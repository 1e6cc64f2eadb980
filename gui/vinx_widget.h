#ifndef VINX_GUI_VINX_WIDGET_H
#define VINX_GUI_VINX_WIDGET_H

#include "setup/computation_run.h"
#include "setup/computation_setup.h"

#include <QMainWindow>

#include <vector>

class ChildrenPage;
class InterfaceWidget;
class QComboBox;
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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ComputationRun run;
    ComputationSetup setup;
    bool upperPartVisible = true;
    bool computing = false;
    bool paused = false;
    bool quitWhenStopped = false;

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

    void buildUpperPart(QGridLayout* grid);
    void addKindTabs();
    QWidget* buildParametersPage();
    QWidget* buildInformationPage();
    QWidget* buildViewPage(QWidget* view);
    void connectComputingState();
    void selectInitialGame();
    bool canCompute(int game) const;
    void selectInitialTraversal();
    InterfaceWidget* addPanel(Interface& description, QWidget* parent, std::vector<InterfaceWidget*>& panels);
    void releasePause();
    void finishComputation();
    void showResult();
};

#endif
