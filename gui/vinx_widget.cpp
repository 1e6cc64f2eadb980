#include "gui/vinx_widget.h"

#include "bases/base_registry.h"
#include "engine/base_node.h"
#include "engine/computation_control.h"
#include "engine/computation_settings.h"
#include "engine/general_options.h"
#include "engine/node_store.h"
#include "games/base_game.h"
#include "games/start_position.h"
#include "gui/children_page.h"
#include "gui/interface_widget.h"
#include "gui/version.h"
#include "gui/widget_children.h"
#include "gui/widget_error.h"
#include "gui/widget_popup.h"
#include "gui/widget_trace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Sizes the store summary once, for its widest text, so the upper part never moves.
const QString storeLabelSizer = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA\nA\nA\nA\n");

QPushButton* fixedButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFixedSize(button->sizeHint());
    return button;
}

QLabel* pictureLabel(const QString& resource, int width, int height, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap(resource));
    label->setFixedSize(width, height);
    return label;
}

}

VinxWidget::VinxWidget(QWidget* parent)
    : QMainWindow(parent), setup(run.minimalRecursion()), refreshTimer(new QTimer(this))
{
    setWindowIcon(QIcon(QStringLiteral(":/images/vinx-24x32.png")));
    setWindowTitle(QStringLiteral("VINX ") + QLatin1String(vinxVersion));

    // Timer slots run in connection order: the end check first, then the views.
    connect(this, &VinxWidget::isComputing, this, &VinxWidget::activate_timer);
    connect(refreshTimer, &QTimer::timeout, this, &VinxWidget::wait_result);
    connect(refreshTimer, &QTimer::timeout, this, &VinxWidget::trace_refresh);
    errorWidget = new WidgetError(this);
    connect(refreshTimer, &QTimer::timeout, errorWidget, &WidgetError::receive_error);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* upperPart = new QGridLayout();
    layout->addLayout(upperPart);
    mainTabs = new QTabWidget(central);
    layout->addWidget(mainTabs, 0);
    setCentralWidget(central);

    buildUpperPart(upperPart);
    parametersPage = buildParametersPage();
    mainTabs->addTab(parametersPage, QStringLiteral("Parameters"));
    traceView = new WidgetTrace(this);
    connect(traceView, &WidgetTrace::requestExplorer, this, &VinxWidget::displayExplorer);
    mainTabs->addTab(buildViewPage(traceView), QStringLiteral("Computing branch"));
    searchTreePage = buildViewPage(traceView->searchTreeView());
    mainTabs->addTab(searchTreePage, QStringLiteral("Search tree"));
    childrenPage = new ChildrenPage(this);
    connect(childrenPage, &ChildrenPage::moduleParametersNeeded, this, &VinxWidget::readModuleParameters);
    mainTabs->addTab(childrenPage, QStringLiteral("Children"));
    mainTabs->addTab(buildInformationPage(), QStringLiteral("Information"));

    connectComputingState();
    selectInitialGame();
    selectInitialTraversal();
    nodeStore_refresh();
    resize(1020, 680);
}

// A computation still running when the window goes is stopped and awaited, so that
// the thread never outlives the objects it reports to.
VinxWidget::~VinxWidget()
{
    if (!computing)
        return;
    run.requestStop();
    releasePause();
    run.finish();
}

void VinxWidget::buildUpperPart(QGridLayout* grid)
{
    logoLabel = pictureLabel(QStringLiteral(":/images/vinx-100x46.png"), 100, 46, this);
    grid->addWidget(logoLabel, 0, 0, 3, 1);

    nodeTabs = new QTabWidget(this);
    addKindTabs();
    grid->addWidget(nodeTabs, 0, 1, 3, 1);

    startButton = fixedButton(QStringLiteral("Start"), this);
    pauseButton = fixedButton(QStringLiteral("Pause"), this);
    stopButton = fixedButton(QStringLiteral("Stop"), this);
    pauseButton->setEnabled(false);
    stopButton->setEnabled(false);
    grid->addWidget(startButton, 0, 2);
    grid->addWidget(pauseButton, 1, 2);
    grid->addWidget(stopButton, 2, 2);
    connect(startButton, &QPushButton::clicked, this, &VinxWidget::startComputation);
    connect(pauseButton, &QPushButton::clicked, this, &VinxWidget::pause_computing);
    connect(stopButton, &QPushButton::clicked, this, &VinxWidget::stop_computing);

    nodeStoreLabel = new QLabel(storeLabelSizer, this);
    nodeStoreLabel->setFixedSize(nodeStoreLabel->sizeHint());
    grid->addWidget(nodeStoreLabel, 0, 3, 3, 1);
    connect(refreshTimer, &QTimer::timeout, this, &VinxWidget::nodeStore_refresh);
}

// Every kind of the registry gets its tab; the setup has created their databases.
void VinxWidget::addKindTabs()
{
    connect(refreshTimer, &QTimer::timeout, this, &VinxWidget::refreshKindPanels);
    for (Interface& description : setup.kindInterfaces) {
        InterfaceWidget* panel = addPanel(description, nodeTabs, nodePanels);
        nodeTabs->addTab(panel, QString::fromStdString(description.name));
        connect(panel, &InterfaceWidget::globalRefreshNeeded, this, &VinxWidget::globalRefreshNeeded);
        connect(this, &VinxWidget::globalRefreshNeeded, panel, &InterfaceWidget::refreshValues);
    }
}

InterfaceWidget* VinxWidget::addPanel(Interface& description, QWidget* parent, std::vector<InterfaceWidget*>& panels)
{
    auto* panel = new InterfaceWidget(parent);
    panel->setDescription(description);
    panels.push_back(panel);
    return panel;
}

// A game whose description has no name is not built yet: it is not offered.
QWidget* VinxWidget::buildParametersPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);

    gameCombo = new QComboBox(page);
    for (int game = 0; game < static_cast<int>(setup.gameInterfaces.size()); ++game) {
        const std::string& name = setup.gameInterfaces[game].name;
        if (!name.empty())
            gameCombo->addItem(QString::fromStdString(name), game);
    }
    gameCombo->setFixedSize(gameCombo->sizeHint());
    layout->addWidget(gameCombo);
    for (Interface& description : setup.gameInterfaces)
        layout->addWidget(addPanel(description, page, gamePanels));

    traversalCombo = new QComboBox(page);
    for (const Interface& description : setup.traversalInterfaces)
        traversalCombo->addItem(QString::fromStdString(description.name));
    traversalCombo->setFixedSize(traversalCombo->sizeHint());
    traversalCombo->setVisible(setup.traversalInterfaces.size() >= 2);
    layout->addWidget(traversalCombo);
    for (Interface& description : setup.traversalInterfaces)
        layout->addWidget(addPanel(description, page, traversalPanels));

    layout->addWidget(addPanel(setup.options, page, optionPanels));
    layout->addStretch();
    return page;
}

QWidget* VinxWidget::buildInformationPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    const QString pictures[] = {QStringLiteral(":/images/help64.png"), QStringLiteral(":/images/licence64.png"),
                                QStringLiteral(":/images/about64.png")};
    const QString captions[] = {QStringLiteral("Help"), QStringLiteral("Licence"), QStringLiteral("About")};
    for (int document = 0; document < 3; ++document) {
        grid->addWidget(pictureLabel(pictures[document], 64, 64, page), 0, document);
        QPushButton* button = fixedButton(captions[document], page);
        connect(button, &QPushButton::clicked, this, [this, document] { read_text_file(document); });
        grid->addWidget(button, 1, document);
    }
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

QWidget* VinxWidget::buildViewPage(QWidget* view)
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(8);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(view);
    return page;
}

void VinxWidget::connectComputingState()
{
    for (QWidget* widget : {static_cast<QWidget*>(nodeTabs), static_cast<QWidget*>(startButton), parametersPage,
                            static_cast<QWidget*>(childrenPage)})
        connect(this, &VinxWidget::isComputing, widget, &QWidget::setDisabled);
    for (QWidget* widget : {static_cast<QWidget*>(pauseButton), static_cast<QWidget*>(stopButton),
                            static_cast<QWidget*>(traceView->branchTable()),
                            static_cast<QWidget*>(traceView->searchTreeView())})
        connect(this, &VinxWidget::isComputing, widget, &QWidget::setEnabled);
    connect(this, &VinxWidget::isComputing, this, &VinxWidget::initChildrenAfterComputation);
    connect(mainTabs, &QTabWidget::currentChanged, this, &VinxWidget::tabClicked);
    // "Pause" stays visible with the upper part hidden.
    for (QWidget* widget : {static_cast<QWidget*>(logoLabel), static_cast<QWidget*>(nodeTabs),
                            static_cast<QWidget*>(startButton), static_cast<QWidget*>(stopButton),
                            static_cast<QWidget*>(nodeStoreLabel)})
        connect(this, &VinxWidget::setVisibleUpperPart, widget, &QWidget::setVisible);
    connect(gameCombo, &QComboBox::currentIndexChanged, this, &VinxWidget::gameChoice);
    connect(traversalCombo, &QComboBox::currentIndexChanged, this, &VinxWidget::traversalChoice);
}

// Dots-and-Boxes first, Cram while no computation can take Dots-and-Boxes yet, so that
// the first screen can compute.
void VinxWidget::selectInitialGame()
{
    int entry = 0;
    for (const char* name : {"Cram", "Dots and Boxes"}) {
        const int found = gameCombo->findText(QLatin1String(name));
        if (found >= 0 && canCompute(gameCombo->itemData(found).toInt()))
            entry = found;
    }
    gameCombo->setCurrentIndex(entry);
    gameChoice(entry);
}

bool VinxWidget::canCompute(int game) const
{
    for (int kind = 0; kind < static_cast<int>(setup.kindInterfaces.size()); ++kind)
        if (setup.kindIsOfferedFor(kind, game))
            return true;
    return false;
}

void VinxWidget::selectInitialTraversal()
{
    const int found = setup.findTraversal("Alpha-beta");
    const int index = found < 0 ? 0 : found;
    traversalCombo->setCurrentIndex(index);
    traversalChoice(index);
}

void VinxWidget::read_text_file(int document)
{
    static const char* const files[] = {":/txt/help.html", ":/txt/gpl.html", ":/txt/about.html"};
    static const char* const titles[] = {"Help", "Licence", "About"};
    if (document < 0 || document > 2)
        return;
    WidgetPopup popup(this, QLatin1String(files[document]), QLatin1String(titles[document]));
    popup.exec();
}

void VinxWidget::gameChoice(int entry)
{
    const int game = gameCombo->itemData(entry).toInt();
    if (game < 0 || game >= static_cast<int>(gamePanels.size()))
        return;
    chosenGame = game;
    for (int i = 0; i < static_cast<int>(gamePanels.size()); ++i)
        gamePanels[i]->setVisible(i == game);
    const BaseGame chosen(game);
    selectPossibleNode(chosen.gameFamily());
    // A given position refused at the last start stays refused until it is mended.
    if (chosen.startPositionFault().empty())
        chosen.publishStartPosition();
}

// Sprouts and Cram (family 0) open on the nimber tab; otherwise the current tab is
// kept when it can compute the game, else the first one that can.
void VinxWidget::selectPossibleNode(int category)
{
    const unsigned family = 1u << category;
    int nimberTab = -1;
    int firstEnabled = -1;
    // Disabling the current tab moves the tab bar to another one: the choice is made here.
    const int current = nodeTabs->currentIndex();
    bool currentOffered = false;
    for (int kind = 0; kind < nodeTabs->count(); ++kind) {
        const bool offered = (BaseNode(kind, 0).possibleGames() & family) != 0;
        currentOffered = currentOffered || (kind == current && offered);
        nodeTabs->setTabEnabled(kind, offered);
        if (offered && firstEnabled < 0)
            firstEnabled = kind;
        if (setup.kindInterfaces[kind].name == "Nimber")
            nimberTab = kind;
    }
    if (category == 0 && nimberTab >= 0)
        nodeTabs->setCurrentIndex(nimberTab);
    else if (currentOffered)
        nodeTabs->setCurrentIndex(current);
    else if (firstEnabled >= 0)
        nodeTabs->setCurrentIndex(firstEnabled);
}

void VinxWidget::traversalChoice(int index)
{
    chosenTraversal = index;
    const bool single = traversalPanels.size() < 2;
    for (int i = 0; i < static_cast<int>(traversalPanels.size()); ++i)
        traversalPanels[i]->setVisible(!single && i == index);
}

// The panels hand their edits to the setup, which applies them to the modules in
// the same order as for a batch run.
QString VinxWidget::readModuleParameters()
{
    const int kind = nodeTabs->currentIndex();
    nodePanels[kind]->refreshValues();
    gamePanels[chosenGame]->refreshValues();
    traversalPanels[chosenTraversal]->refreshValues();
    for (InterfaceWidget* panel : optionPanels)
        panel->refreshValues();
    return QString::fromStdString(setup.commit(kind, chosenGame, chosenTraversal));
}

void VinxWidget::startComputation()
{
    if (computing || !nodeTabs->isTabEnabled(nodeTabs->currentIndex()))
        return;
    const QString fault = readModuleParameters();
    if (!fault.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Warning"), fault, QMessageBox::Ok);
        return;
    }
    traceView->initialize(BaseNode(chosenKind, rootPart).isLockedComputation());
    computing = true;
    emit isComputing(true);
    run.start();
}

void VinxWidget::pause_computing()
{
    ComputationControl& control = ComputationControl::instance();
    if (!paused) {
        control.pauseMutex.lock();
        pauseButton->setText(QStringLiteral("Restart"));
    } else {
        control.pauseMutex.unlock();
        pauseButton->setText(QStringLiteral("Pause"));
    }
    paused = !paused;
}

void VinxWidget::stop_computing()
{
    run.requestStop();
    releasePause();
}

void VinxWidget::releasePause()
{
    if (!paused)
        return;
    ComputationControl::instance().pauseMutex.unlock();
    pauseButton->setText(QStringLiteral("Pause"));
    paused = false;
}

void VinxWidget::activate_timer(bool on)
{
    if (on)
        refreshTimer->start(refreshTime * 100);
    else
        refreshTimer->stop();
}

void VinxWidget::trace_refresh()
{
    traceView->update_display();
}

void VinxWidget::displayExplorer()
{
    mainTabs->setCurrentWidget(searchTreePage);
}

void VinxWidget::tabClicked(int index)
{
    if (index == ChildrenTab && !computing)
        childrenPage->initChildrenTab();
}

void VinxWidget::initChildrenAfterComputation(bool compute)
{
    if (!compute && mainTabs->currentIndex() == ChildrenTab)
        childrenPage->initChildrenTab();
}

// The panels read the result text into their hidden values, and the computation thread
// writes it under its mutex: a busy thread keeps the former values for one more tick.
void VinxWidget::refreshKindPanels()
{
    if (!run.resultMutex().tryLock())
        return;
    for (InterfaceWidget* panel : nodePanels)
        panel->refreshValues();
    run.resultMutex().unlock();
}

void VinxWidget::nodeStore_refresh()
{
    nodeStoreLabel->setText(QString::fromStdString(NodeStore::instance().statisticsText()));
}

void VinxWidget::wait_result()
{
    if (!computing || !run.poll())
        return;
    finishComputation();
    if (quitWhenStopped) {
        QApplication::exit(0);
        return;
    }
    showResult();
}

// The run must have finished before it can be started again.
void VinxWidget::finishComputation()
{
    run.finish();
    releasePause();
    computing = false;
    emit isComputing(false);
    if (!upperPartVisible) {
        upperPartVisible = true;
        emit setVisibleUpperPart(true);
    }
    nodeStore_refresh();
    emit globalRefreshNeeded();
}

// After a fatal error the user has read its box: there is no result to show.
void VinxWidget::showResult()
{
    if (run.endedByFatalError())
        return;
    const std::string text = run.resultBoxText(gameCombo->currentText().toStdString());
    QMessageBox box(QMessageBox::Information, QStringLiteral("Result"), QString::fromStdString(text), QMessageBox::Ok,
                    this);
    // The result lines are laid out in columns.
    box.setStyleSheet(QStringLiteral("QLabel { font-family: monospace; }"));
    box.exec();
}

void VinxWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F10) {
        upperPartVisible = !upperPartVisible;
        emit setVisibleUpperPart(upperPartVisible);
    } else if (event->key() == Qt::Key_F11) {
        setWindowState(windowState() ^ Qt::WindowFullScreen);
    } else {
        QMainWindow::keyPressEvent(event);
    }
}

void VinxWidget::closeEvent(QCloseEvent* event)
{
    BaseRegistry& registry = BaseRegistry::instance();
    if (!computing && registry.allBasesSaved()) {
        event->accept();
        return;
    }
    const QString reason = computing ? QStringLiteral("A computation is running.")
                                     : QString::fromStdString(registry.firstUnsavedShortName())
            + QStringLiteral(" base has not been saved.");
    const auto answer = QMessageBox::question(this, QStringLiteral("Confirmation"),
                                              reason + QStringLiteral("\nDo you really want to quit?"),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    if (!computing) {
        event->accept();
        return;
    }
    quitWhenStopped = true;
    stop_computing();
    event->ignore();
}
