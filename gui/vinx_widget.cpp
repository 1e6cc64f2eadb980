/*
 * Builds the main window, turns the edits of its parameter panels into one computation at a time,
 * and shows that run's progress and result. startComputation() commits the panels through
 * readModuleParameters(), raises isComputing(true) and starts run; refreshTimer then drives the
 * slots that redraw the views, while wait_result() polls for the end. finishComputation() closes
 * the run and raises isComputing(false), the signal that enables and disables buttons, pages and
 * menu actions. The descriptions held by setup are the shared state: panels edit them in place,
 * and the settings, the defaults and panelChoice() work on the same objects.
 */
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
#include "gui/data_base_button.h"
#include "gui/display_game_widget.h"
#include "gui/interface_widget.h"
#include "gui/version.h"
#include "gui/vinx_settings.h"
#include "gui/widget_children.h"
#include "gui/widget_error.h"
#include "gui/widget_popup.h"
#include "gui/widget_trace.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Sizes the store summary once, for its widest text, so the upper part never moves.
const QString storeLabelSizer = QStringLiteral("Iterations : 000000000\nA\nA\nA\nA");

// Frozen at its size hint, so a layout with spare room cannot stretch the button.
QPushButton* fixedButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFixedSize(button->sizeHint());
    return button;
}

// The label takes the given size whatever the picture's own: a QLabel does not scale its pixmap
// unless told to.
QLabel* pictureLabel(const QString& resource, int width, int height, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap(resource));
    label->setFixedSize(width, height);
    return label;
}

// Applied at start, before any stored geometry, and again by restoreDefaults().
const QSize defaultWindowSize(1020, 680);

// The settings key of a parameter: its link name, or its rank for a parameter without one.
QString parameterKey(const QString& group, const Parameter& parameter, std::size_t rank)
{
    // In group "options", a parameter of rank 3 without a link name gets the key
    // "parameters/options/rank3". Such a key follows the position, so inserting a parameter ahead
    // of it attaches the stored value to another one.
    const QString name = parameter.linkName.empty() ? QStringLiteral("rank%1").arg(rank)
                                                    : QString::fromStdString(parameter.linkName);
    return QStringLiteral("parameters/") + group + QLatin1Char('/') + name;
}

// One filter for saving, loading, restoring defaults and comparing choices. A kind added here is
// stored as a boolean unless saveSettings() and loadSettings() get a branch for it.
bool isRemembered(const Parameter& parameter)
{
    return parameter.kind == Parameter::Integer || parameter.kind == Parameter::Radio
        || parameter.kind == Parameter::CheckBox || parameter.kind == Parameter::TextField;
}

// Whole seconds, rounded down: 3725999 ms is 3725 s, shown as 1:02:05. Hours are neither padded
// nor wrapped at 24.
QString elapsedText(qint64 milliseconds)
{
    const qint64 seconds = milliseconds / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}

// setup is built from run, and members initialise in their declaration order whatever this list
// says, so run must stay declared ahead of setup.
VinxWidget::VinxWidget(QWidget* parent)
    : QMainWindow(parent), setup(run.minimalRecursion()), refreshTimer(new QTimer(this))
{
    setWindowIcon(QIcon(QStringLiteral(":/images/vinx-24x32.png")));
    setWindowTitle(QStringLiteral("VINX ") + QLatin1String(vinxVersion));

    // Timer slots run in connection order: the end check first, then the views.
    connect(this, &VinxWidget::isComputing, this, &VinxWidget::activate_timer);
    // On the tick that ends a run this slot stops the timer, but the slots connected after it
    // still run for that same timeout, so the views get a last refresh once the result box is
    // closed.
    connect(refreshTimer, &QTimer::timeout, this, &VinxWidget::wait_result);
    connect(refreshTimer, &QTimer::timeout, this, &VinxWidget::trace_refresh);
    errorWidget = new WidgetError(this);
    connect(refreshTimer, &QTimer::timeout, errorWidget, &WidgetError::receive_error);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    // Narrow margins leave the room of 800 pixels to the computation tabs.
    layout->setContentsMargins(4, 4, 4, 4);
    auto* upperPart = new QGridLayout();
    upperPart->setHorizontalSpacing(4);
    layout->addLayout(upperPart);
    mainTabs = new QTabWidget(central);
    layout->addWidget(mainTabs, 0);
    setCentralWidget(central);

    buildUpperPart(upperPart);
    parametersPage = buildParametersPage();
    // The panels of a game and the options may be wider or taller than a small window.
    auto* parametersScroll = new QScrollArea(mainTabs);
    // A run disables the page inside, not this scroll area, so the parameters can still be
    // scrolled and read while computing.
    parametersScroll->setWidget(parametersPage);
    parametersScroll->setWidgetResizable(true);
    parametersScroll->setFrameShape(QFrame::NoFrame);
    // The order of the addTab() calls fixes the tab indexes that ChildrenTab and ParametersTab
    // stand for and that the settings store as "window/mainTab"; a tab inserted between them
    // shifts all three.
    mainTabs->addTab(parametersScroll, QStringLiteral("Parameters"));
    traceView = new WidgetTrace(this);
    connect(traceView, &WidgetTrace::requestExplorer, this, &VinxWidget::displayExplorer);
    mainTabs->addTab(buildViewPage(traceView), QStringLiteral("Computing branch"));
    // The tree view comes from the trace widget but gets a tab of its own; the page is kept so
    // that displayExplorer() can bring it to the front.
    searchTreePage = buildViewPage(traceView->searchTreeView());
    mainTabs->addTab(searchTreePage, QStringLiteral("Search tree"));
    childrenPage = new ChildrenPage(this);
    connect(childrenPage, &ChildrenPage::moduleParametersNeeded, this, &VinxWidget::readModuleParameters);
    mainTabs->addTab(childrenPage, QStringLiteral("Children"));
    mainTabs->addTab(buildInformationPage(), QStringLiteral("Information"));

    // Connects widgets that must all exist by now. The initial choices come after it because they
    // also use traceView and childrenPage, through gameChoice().
    connectComputingState();
    selectInitialGame();
    selectInitialTraversal();
    openDotsAndBoxesOnScore();
    // Copies by value, taken after the window's own initial choices and before loadSettings()
    // overwrites them: these are what restoreDefaults() puts back. They are matched by position
    // with a later panelEntries().
    for (const PanelEntry& entry : panelEntries())
        defaultDescriptions.push_back(*entry.description);
    buildMenus();
    runStatus = new QLabel(this);
    statusBar()->addPermanentWidget(runStatus);
    connect(refreshTimer, &QTimer::timeout, this, &VinxWidget::statusRefresh);
    // Replaces the sizing text the label was built with by real statistics.
    nodeStore_refresh();
    resize(defaultWindowSize);
    // A stored geometry replaces the default size just set, so the cut to the screen has to follow
    // it.
    loadSettings();
    fitIntoScreen();
}

// A computation still running when the window goes is stopped and awaited, so that
// the thread never outlives the objects it reports to.
VinxWidget::~VinxWidget()
{
    if (!computing)
        return;
    // The request comes before the release, so that a paused thread wakes up with the stop already
    // asked for. Without the release, finish() would wait for a thread that is itself waiting for
    // pauseMutex.
    run.requestStop();
    releasePause();
    run.finish();
}

// The logo and the statistics share the first column, and the three buttons take the
// width of their widest text ("Resume" included), so that the upper part fits 800 pixels.
void VinxWidget::buildUpperPart(QGridLayout* grid)
{
    logoLabel = pictureLabel(QStringLiteral(":/images/vinx-100x46.png"), 100, 46, this);
    grid->addWidget(logoLabel, 0, 0, Qt::AlignTop);

    nodeTabs = new QTabWidget(this);
    // Without scroll arrows Qt widens the bar instead of hiding tabs that do not fit, so each kind
    // stays in view.
    nodeTabs->setUsesScrollButtons(false);
    addKindTabs();
    grid->addWidget(nodeTabs, 0, 1, 3, 1);

    startButton = new QPushButton(QStringLiteral("Start"), this);
    pauseButton = new QPushButton(QStringLiteral("Pause"), this);
    stopButton = new QPushButton(QStringLiteral("Stop"), this);
    int width = 0;
    for (const char* text : {"Start", "Pause", "Resume", "Stop"}) {
        // A button without a parent, not shown, built for its size hint alone and destroyed at the
        // end of the pass.
        const QPushButton sizer{QString::fromLatin1(text)};
        width = std::max(width, sizer.sizeHint().width());
    }
    for (QPushButton* button : {startButton, pauseButton, stopButton})
        button->setFixedSize(width, button->sizeHint().height());
    // isComputing has not been emitted yet, so the idle state is set by hand; the signal keeps it
    // from the first run on.
    pauseButton->setEnabled(false);
    stopButton->setEnabled(false);
    grid->addWidget(startButton, 0, 2);
    grid->addWidget(pauseButton, 1, 2);
    grid->addWidget(stopButton, 2, 2);
    connect(startButton, &QPushButton::clicked, this, &VinxWidget::startComputation);
    connect(pauseButton, &QPushButton::clicked, this, &VinxWidget::pause_computing);
    connect(stopButton, &QPushButton::clicked, this, &VinxWidget::stop_computing);

    nodeStoreLabel = new QLabel(storeLabelSizer, this);
    // The hint is read while the sizing text is still in the label. It becomes a minimum, so a
    // longer summary can still widen the column.
    nodeStoreLabel->setMinimumSize(nodeStoreLabel->sizeHint());
    nodeStoreLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(nodeStoreLabel, 1, 0, 2, 1);
    connect(refreshTimer, &QTimer::timeout, this, &VinxWidget::nodeStore_refresh);
}

// Every kind of the registry gets its tab; the setup has created their databases.
void VinxWidget::addKindTabs()
{
    connect(refreshTimer, &QTimer::timeout, this, &VinxWidget::refreshKindPanels);
    for (Interface& description : setup.kindInterfaces) {
        InterfaceWidget* panel = addPanel(description, nodeTabs, nodePanels);
        // Tabs and nodePanels are filled in the registry's order, so a tab index is also the
        // kind's number and the rank of its panel. The rest of the class relies on this when it
        // indexes nodePanels with currentIndex().
        nodeTabs->addTab(panel, QString::fromStdString(description.name));
        // A request from one panel is relayed by the window's own signal to the panels of all
        // kinds, the sender included.
        connect(panel, &InterfaceWidget::globalRefreshNeeded, this, &VinxWidget::globalRefreshNeeded);
        connect(this, &VinxWidget::globalRefreshNeeded, panel, &InterfaceWidget::refreshValues);
    }
}

// The panel goes on editing the very object passed here, so the vectors of descriptions in setup
// must not be resized or reassigned once panels exist. Panels are appended in the order of the
// calls, which gives them the ranks of their descriptions.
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
    // The game's number is stored as item data because a skipped game shifts the entries: if game
    // 1 has no name, entry 1 stands for game 2.
    for (int game = 0; game < static_cast<int>(setup.gameInterfaces.size()); ++game) {
        const std::string& name = setup.gameInterfaces[game].name;
        if (!name.empty())
            gameCombo->addItem(QString::fromStdString(name), game);
    }
    gameCombo->setFixedSize(gameCombo->sizeHint());
    layout->addWidget(gameCombo);
    // Unlike the combo, every game gets a panel, named or not, so that gamePanels can be indexed
    // by the game's number.
    for (Interface& description : setup.gameInterfaces)
        layout->addWidget(addPanel(description, page, gamePanels));

    traversalCombo = new QComboBox(page);
    for (const Interface& description : setup.traversalInterfaces)
        traversalCombo->addItem(QString::fromStdString(description.name));
    traversalCombo->setFixedSize(traversalCombo->sizeHint());
    // With a single traversal there is nothing to choose; traversalChoice() then hides its panel
    // too.
    traversalCombo->setVisible(setup.traversalInterfaces.size() >= 2);
    layout->addWidget(traversalCombo);
    for (Interface& description : setup.traversalInterfaces)
        layout->addWidget(addPanel(description, page, traversalPanels));

    // optionPanels gets this one panel, which panelEntries() fetches with front(). No choice hides
    // it.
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
    // The index is the document number that read_text_file() takes, so pictures, captions and its
    // two tables must keep the same order.
    for (int document = 0; document < 3; ++document) {
        grid->addWidget(pictureLabel(pictures[document], 64, 64, page), 0, document);
        QPushButton* button = fixedButton(captions[document], page);
        // document is captured by value: the loop variable is gone by the time a button is
        // clicked.
        connect(button, &QPushButton::clicked, this, [this, document] { read_text_file(document); });
        grid->addWidget(button, 1, document);
    }
    // An empty stretching row and column take the spare room and keep the buttons together at the
    // top left.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

// Gives a view margins inside a tab. The layout makes the view a child of the page, whatever its
// parent was before.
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
    // The signal's value is passed on as it is: true disables these, so neither a second start nor
    // an edit of the parameters can come from them during a run. The casts give the braced list
    // the single element type that the loop needs.
    for (QWidget* widget : {static_cast<QWidget*>(nodeTabs), static_cast<QWidget*>(startButton), parametersPage,
                            static_cast<QWidget*>(childrenPage)})
        connect(this, &VinxWidget::isComputing, widget, &QWidget::setDisabled);
    // The opposite group, usable while a run is going on and disabled again by isComputing(false).
    for (QWidget* widget : {static_cast<QWidget*>(pauseButton), static_cast<QWidget*>(stopButton),
                            static_cast<QWidget*>(traceView->branchTable()),
                            static_cast<QWidget*>(traceView->searchTreeView())})
        connect(this, &VinxWidget::isComputing, widget, &QWidget::setEnabled);
    // Connected after the children page's setDisabled above, so at the end of a run the page is
    // enabled first and filled next.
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
    // The later name wins: "Dots and Boxes" replaces "Cram" when some kind can compute it. If
    // neither is found and computable, entry 0 stays.
    for (const char* name : {"Cram", "Dots and Boxes"}) {
        const int found = gameCombo->findText(QLatin1String(name));
        if (found >= 0 && canCompute(gameCombo->itemData(found).toInt()))
            entry = found;
    }
    gameCombo->setCurrentIndex(entry);
    // The combo signals only a change of index, so choosing the entry already shown would call
    // nothing. The direct call covers that; when the signal did come, this second pass finds the
    // same game and leaves the views alone.
    gameChoice(entry);
}

// Takes a game number as stored in the combo's item data, not an entry's position. One kind that
// accepts the game is enough.
bool VinxWidget::canCompute(int game) const
{
    for (int kind = 0; kind < static_cast<int>(setup.kindInterfaces.size()); ++kind)
        if (setup.kindIsOfferedFor(kind, game))
            return true;
    return false;
}

// "Automatic" answers fastest; vinx-batch keeps Alpha-beta so that scripts keep their meaning.
void VinxWidget::selectInitialTraversal()
{
    // A negative rank means that no traversal has this name; the first one is taken instead.
    const int found = setup.findTraversal("Automatic");
    const int index = found < 0 ? 0 : found;
    traversalCombo->setCurrentIndex(index);
    // Called directly for the same reason as gameChoice() in selectInitialGame(): an unchanged
    // index sends no signal.
    traversalChoice(index);
}

// 0 is the help, 1 the licence, 2 the about text; other numbers are ignored. exec() returns once
// the popup is closed, so it can live on the stack.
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
    // Compared before chosenGame is overwritten. Restoring the defaults may choose the same game
    // again, and the positions on view are then still its own.
    const bool changed = game != chosenGame;
    chosenGame = game;
    for (int i = 0; i < static_cast<int>(gamePanels.size()); ++i)
        gamePanels[i]->setVisible(i == game);
    // The views hold positions of the former game, which the new one would draw wrongly.
    if (changed) {
        traceView->clearViews();
        childrenPage->clearPositions();
    }
    // A light handle on the game's number, through which its family and its start position are
    // read.
    const BaseGame chosen(game);
    selectPossibleNode(chosen.gameFamily());
    // A given position refused at the last start stays refused until it is mended.
    if (chosen.startPositionFault().empty())
        chosen.publishStartPosition();
}

// Sprouts and Cram (the impartial family) open on the nimber tab; otherwise the current tab is
// kept when it can compute the game, else the first one that can.
void VinxWidget::selectPossibleNode(int category)
{
    // The family becomes a single bit, tested against the mask of families that each kind accepts.
    // A kind is offered when its mask contains that bit, whatever other bits are set.
    const unsigned family = familyBit(category);
    int nimberTab = -1;
    int firstEnabled = -1;
    // Disabling the current tab moves the tab bar to another one: the choice is made here.
    const int current = nodeTabs->currentIndex();
    // Tells whether the tab that was current on entry may stay.
    bool currentOffered = false;
    for (int kind = 0; kind < nodeTabs->count(); ++kind) {
        const bool offered = (BaseNode(kind, 0).possibleGames() & family) != 0;
        currentOffered = currentOffered || (kind == current && offered);
        nodeTabs->setTabEnabled(kind, offered);
        // An empty text also removes the explanation left by a former game.
        nodeTabs->setTabToolTip(kind, offered ? QString()
                                              : QStringLiteral("%1 cannot compute %2: choose another game in "
                                                               "\"Parameters\" to use it.")
                                                    .arg(nodeTabs->tabText(kind), gameCombo->currentText()));
        // Keeps the lowest offered kind, the last resort below.
        if (offered && firstEnabled < 0)
            firstEnabled = kind;
        if (setup.kindInterfaces[kind].name == "Nimber")
            nimberTab = kind;
    }
    // When no kind is offered, no tab is selected here, and startComputation() refuses to run
    // because the current tab is disabled.
    if (category == ImpartialFamily && nimberTab >= 0)
        nodeTabs->setCurrentIndex(nimberTab);
    else if (currentOffered)
        nodeTabs->setCurrentIndex(current);
    else if (firstEnabled >= 0)
        nodeTabs->setCurrentIndex(firstEnabled);
}

// With three traversals and index 1, panel 1 alone is visible; with one traversal even its own
// panel stays hidden, as the combo does.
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
    // Returns the fault found by the commit, empty when the values were accepted. The children
    // page asks for the same reading through moduleParametersNeeded.
    const int kind = nodeTabs->currentIndex();
    // Of the kinds and the games, just the chosen ones are read: the others do not take part in
    // this commit.
    nodePanels[kind]->refreshValues();
    gamePanels[chosenGame]->refreshValues();
    // "Automatic" may run another traversal than the one shown: every panel is kept current.
    for (InterfaceWidget* panel : traversalPanels)
        panel->refreshValues();
    for (InterfaceWidget* panel : optionPanels)
        panel->refreshValues();
    // Has to follow the refreshes, since panelChoice() reads the descriptions and not the widgets.
    // A choice that differs from the last run's makes its result meaningless for the children, so
    // an empty one replaces it.
    if (panelChoice() != runChoice)
        childrenPage->keepRunResult(QString());
    return QString::fromStdString(setup.commit(kind, chosenGame, traversalCombo->currentIndex()));
}

// A fingerprint of the kind, the game and their remembered values, meant for comparison alone.
// Traversals and options are left out, so changing them does not discard the last result.
QString VinxWidget::panelChoice() const
{
    const int kind = nodeTabs->currentIndex();
    // Kind 1 and game 0 with one integer parameter of value 6, its boolean off and its text empty,
    // give "1/0|60".
    QString text = QString::number(kind) + QLatin1Char('/') + QString::number(chosenGame);
    for (const InterfaceWidget* panel : {nodePanels[kind], gamePanels[chosenGame]})
        for (const Parameter& parameter : panel->currentDescription().parameters)
            if (isRemembered(parameter))
                text += QLatin1Char('|') + QString::number(parameter.intValue) + QLatin1Char(parameter.boolValue ? '1' : '0')
                    + QString::fromStdString(parameter.text);
    return text;
}

void VinxWidget::startComputation()
{
    // Also guards the call from the menu action, whose enabled state follows isComputing but not
    // the state of the current tab.
    if (computing || !nodeTabs->isTabEnabled(nodeTabs->currentIndex()))
        return;
    // A fault ends the start here, before the views are reset or the window changes to its
    // computing state.
    const QString fault = readModuleParameters();
    if (!fault.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Warning"), fault, QMessageBox::Ok);
        return;
    }
    saveSettings();
    showFasterKindHint();
    traceView->initialize(BaseNode(chosenKind, rootPart).isLockedComputation());
    // Set before the signal, so that a slot testing this flag already finds the run under way.
    computing = true;
    runClock.start();
    // With both marks at zero the first tick with some elapsed time gives a rate at once, instead
    // of waiting for a full second.
    iterationsAtLastTick = 0;
    msAtLastTick = 0;
    iterationRate = 0;
    runStatus->setText(QStringLiteral("Elapsed %1").arg(elapsedText(0)));
    // Emitted before the thread starts: by then the panels are locked and the timer is armed.
    emit isComputing(true);
    run.start();
}

// A pause is the window's thread holding pauseMutex, on which the computation thread blocks. Both
// the lock and the unlock happen in the window's thread, as a mutex must be released by the thread
// that took it.
void VinxWidget::pause_computing()
{
    ComputationControl& control = ComputationControl::instance();
    if (!computing)
        return;
    if (!paused) {
        control.pauseMutex.lock();
        pauseButton->setText(QStringLiteral("Resume"));
    } else {
        control.pauseMutex.unlock();
        pauseButton->setText(QStringLiteral("Pause"));
    }
    paused = !paused;
    // The menu action repeats the button's text, so the two cannot disagree about the state.
    pauseAction->setText(pauseButton->text());
}

// Only asks for the end and returns: wait_result() notices it on a later tick. The order is the
// destructor's, request first and release second.
void VinxWidget::stop_computing()
{
    run.requestStop();
    releasePause();
}

void VinxWidget::releasePause()
{
    // Unlocking a mutex that is not held is undefined, so paused decides; callers need not test it
    // themselves.
    if (!paused)
        return;
    ComputationControl::instance().pauseMutex.unlock();
    pauseButton->setText(QStringLiteral("Pause"));
    pauseAction->setText(pauseButton->text());
    paused = false;
}

void VinxWidget::activate_timer(bool on)
{
    // QTimer counts in milliseconds, so refreshTime is in tenths of a second: 5 gives a tick every
    // 500 ms. It is read when a run starts, and a later change waits for the next run.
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
    // While computing, the page is left as it is; initChildrenAfterComputation() fills it at the
    // end if its tab is still in front.
    if (index == ChildrenTab && !computing)
        childrenPage->initChildrenTab();
}

void VinxWidget::initChildrenAfterComputation(bool compute)
{
    // The signal also comes with true at the start of a run, which is ignored here.
    if (!compute && mainTabs->currentIndex() == ChildrenTab)
        childrenPage->initChildrenTab();
}

// The panels read the result text into their hidden values, and the computation thread
// writes it under its mutex: a busy thread keeps the former values for one more tick.
void VinxWidget::refreshKindPanels()
{
    // tryLock() keeps the window from waiting on the computation. The early return holds no lock,
    // so the unlock below matches the successful attempt alone.
    if (!run.resultMutex().tryLock())
        return;
    for (InterfaceWidget* panel : nodePanels)
        panel->refreshValues();
    run.resultMutex().unlock();
}

// The summary's lines are indented for the console; in the window's narrow column they
// start at its edge.
void VinxWidget::nodeStore_refresh()
{
    QStringList lines = QString::fromStdString(NodeStore::instance().statisticsText()).split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    nodeStoreLabel->setText(lines.join(QLatin1Char('\n')));
}

void VinxWidget::wait_result()
{
    // Does nothing on each tick until poll() reports that the run has ended.
    if (!computing || !run.poll())
        return;
    finishComputation();
    // The user agreed to quit while the run was going on. exit() leaves the event loop without
    // another closeEvent(), so the question is not asked twice, and no result box is shown.
    if (quitWhenStopped) {
        QApplication::exit(0);
        return;
    }
    showResult();
}

// The run must have finished before it can be started again.
void VinxWidget::finishComputation()
{
    // Comes first: once the thread is done, resultText can be read below without its mutex.
    run.finish();
    releasePause();
    // Takes the time now, before the result box, so that reading the box does not count in the
    // mean rate.
    showRunStatus(true);
    // A run that was stopped or failed proves nothing, so an empty result is kept for it.
    const bool decided = !run.endedByFatalError() && !ComputationRun::wasStopped();
    // The parameter pages were disabled during the run, so the descriptions still hold the values
    // it was started with.
    runChoice = panelChoice();
    childrenPage->keepRunResult(decided ? QString::fromStdString(resultText) : QString());
    // Cleared before the signal, as it was set before it at the start.
    computing = false;
    emit isComputing(false);
    // Brings back the Start button and the statistics, which are hidden with the upper part.
    if (!upperPartVisible)
        toggleUpperPart();
    nodeStore_refresh();
    // refreshKindPanels() may have skipped ticks on a busy mutex; this makes each kind's panel
    // read the final values.
    emit globalRefreshNeeded();
}

// After a fatal error the user has read its box: there is no result to show.
void VinxWidget::showResult()
{
    if (run.endedByFatalError())
        return;
    const std::string text = run.resultBoxText(gameCombo->currentText().toStdString())
        + ComputationSetup::resultDetailLines(ComputationRun::wasStopped());
    QMessageBox box(QMessageBox::Information, QStringLiteral("Result"), QString::fromStdString(text), QMessageBox::Ok,
                    this);
    // The result lines are laid out in columns.
    box.setStyleSheet(QStringLiteral("QLabel { font-family: monospace; }"));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* copy = box.addButton(QStringLiteral("Copy"), QMessageBox::ActionRole);
    // With a second button the box has no escape button of its own: Escape and the close
    // button must still close it.
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    // Any button closes a message box, Copy included, so the text goes to the clipboard after
    // exec() has returned.
    if (box.clickedButton() == copy)
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void VinxWidget::keyPressEvent(QKeyEvent* event)
{
    // The menu's shortcuts take these keys first; this serves a window without focus on them.
    if (event->key() == Qt::Key_F10) {
        toggleUpperPart();
    } else if (event->key() == Qt::Key_F11) {
        toggleFullScreen();
    } else {
        QMainWindow::keyPressEvent(event);
    }
}

void VinxWidget::closeEvent(QCloseEvent* event)
{
    BaseRegistry& registry = BaseRegistry::instance();
    // Stored before any question, so the settings are kept even when the user then decides to
    // stay.
    saveSettings();
    if (!computing && registry.allBasesSaved()) {
        event->accept();
        return;
    }
    // The addition binds tighter than the conditional: the words about the base belong to the
    // second case alone.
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
    // The window cannot go while the thread runs: this close is refused, the stop is requested,
    // and wait_result() ends the application once the run is over.
    quitWhenStopped = true;
    stop_computing();
    event->ignore();
}

void VinxWidget::toggleUpperPart()
{
    upperPartVisible = !upperPartVisible;
    // Checked means hidden, hence the negation. setChecked() does not trigger the action, so the
    // slot is not called again; it brings the mark up to date when the toggle came from a key or
    // from code.
    upperPartAction->setChecked(!upperPartVisible);
    emit setVisibleUpperPart(upperPartVisible);
}

void VinxWidget::toggleFullScreen()
{
    // The exclusive or flips the full-screen flag alone, so a maximized window is maximized again
    // when it leaves full screen.
    setWindowState(windowState() ^ Qt::WindowFullScreen);
    fullScreenAction->setChecked(windowState() & Qt::WindowFullScreen);
}

// The window's choice only: the Score kind's own default, and so vinx-batch's, stays
// the contract, but a first-time user asks for the score.
void VinxWidget::openDotsAndBoxesOnScore()
{
    // Negative when there is no such kind; nothing is changed then.
    const int score = setup.findKind("Score");
    if (score < 0)
        return;
    for (Parameter& parameter : setup.kindInterfaces[score].parameters)
        if (parameter.kind == Parameter::Radio && (parameter.text == "score" || parameter.text == "outcome"))
            parameter.boolValue = parameter.text == "score";
    // The description was edited behind the widgets' back. Without this the next refreshValues()
    // would copy their old states over it.
    nodePanels[score]->showValues();
}

void VinxWidget::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QMenu* load = file->addMenu(QStringLiteral("&Add a file to a database"));
    // Filled at each opening, because the databases offered depend on the computation tab then
    // selected.
    connect(load, &QMenu::aboutToShow, this, [this, load] { fillDatabaseMenu(load, false); });
    QMenu* save = file->addMenu(QStringLiteral("&Save a database"));
    connect(save, &QMenu::aboutToShow, this, [this, save] { fillDatabaseMenu(save, true); });
    recentMenu = file->addMenu(QStringLiteral("&Recent files"));
    connect(recentMenu, &QMenu::aboutToShow, this, &VinxWidget::fillRecentMenu);
    file->addSeparator();
    restoreDefaultsAction = file->addAction(QStringLiteral("Restore &defaults"), this, &VinxWidget::restoreDefaults);
    file->addSeparator();
    // Goes through close(), so that closeEvent() can ask about a running computation or an unsaved
    // base.
    file->addAction(QStringLiteral("&Quit"), QKeySequence::Quit, this, &QWidget::close);
    // These read, write or reset what a run works on, so they are disabled while it lasts.
    for (QAction* action : {load->menuAction(), save->menuAction(), recentMenu->menuAction(), restoreDefaultsAction})
        connect(this, &VinxWidget::isComputing, action, &QAction::setDisabled);

    QMenu* computation = menuBar()->addMenu(QStringLiteral("&Computation"));
    startAction = computation->addAction(QStringLiteral("&Start"), QKeySequence(Qt::Key_F5), this,
                                         &VinxWidget::startComputation);
    // Its text has no mnemonic: pause_computing() overwrites it with the button's plain text.
    pauseAction = computation->addAction(QStringLiteral("Pause"), QKeySequence(Qt::Key_F6), this,
                                         &VinxWidget::pause_computing);
    stopAction = computation->addAction(QStringLiteral("S&top"), QKeySequence(Qt::Key_F7), this,
                                        &VinxWidget::stop_computing);
    // As for the buttons, the idle state is set by hand until the first isComputing.
    pauseAction->setEnabled(false);
    stopAction->setEnabled(false);
    connect(this, &VinxWidget::isComputing, startAction, &QAction::setDisabled);
    connect(this, &VinxWidget::isComputing, pauseAction, &QAction::setEnabled);
    connect(this, &VinxWidget::isComputing, stopAction, &QAction::setEnabled);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    fullScreenAction = view->addAction(QStringLiteral("&Full screen"), QKeySequence(Qt::Key_F11), this,
                                       &VinxWidget::toggleFullScreen);
    fullScreenAction->setCheckable(true);
    upperPartAction = view->addAction(QStringLiteral("&Hide the upper part"), QKeySequence(Qt::Key_F10), this,
                                      &VinxWidget::toggleUpperPart);
    upperPartAction->setCheckable(true);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&Manual"), QKeySequence::HelpContents, this, [this] { read_text_file(0); });
    help->addAction(QStringLiteral("&Licence"), this, [this] { read_text_file(1); });
    help->addAction(QStringLiteral("&About"), this, [this] { read_text_file(2); });
}

// Collects the buttons of all kinds, not just the current tab. The cast relies on the view of a
// Database parameter being a DataBaseButton, and a parameter's rank is also that of its view.
std::vector<DataBaseButton*> VinxWidget::databaseButtons() const
{
    std::vector<DataBaseButton*> buttons;
    for (InterfaceWidget* panel : nodePanels) {
        const std::vector<Parameter>& parameters = panel->currentDescription().parameters;
        for (std::size_t rank = 0; rank < parameters.size(); ++rank)
            if (parameters[rank].kind == Parameter::Database)
                buttons.push_back(static_cast<DataBaseButton*>(panel->viewOf(static_cast<int>(rank))));
    }
    return buttons;
}

// The databases of the current computation tab, as its buttons show them.
void VinxWidget::fillDatabaseMenu(QMenu* menu, bool saving)
{
    // Deletes the actions of the last opening together with their connections, so entries do not
    // pile up.
    menu->clear();
    InterfaceWidget* panel = nodePanels[nodeTabs->currentIndex()];
    const std::vector<Parameter>& parameters = panel->currentDescription().parameters;
    for (std::size_t rank = 0; rank < parameters.size(); ++rank) {
        if (parameters[rank].kind != Parameter::Database)
            continue;
        auto* button = static_cast<DataBaseButton*>(panel->viewOf(static_cast<int>(rank)));
        // The action copies the button's text, so the button is brought up to date first.
        button->refresh_size();
        QAction* action = menu->addAction(button->pushButton()->text().trimmed());
        if (saving)
            connect(action, &QAction::triggered, button, &DataBaseButton::fileSaveAs);
        else
            connect(action, &QAction::triggered, button, &DataBaseButton::fileOpen);
    }
}

void VinxWidget::fillRecentMenu()
{
    recentMenu->clear();
    // The list is returned by value and so outlives the temporary settings object, which is gone
    // before the first pass.
    for (const VinxSettings::RecentFile& recent : VinxSettings().recentFiles()) {
        QAction* action = recentMenu->addAction(
            QStringLiteral("%1 (%2)").arg(QFileInfo(recent.file).fileName(), recent.baseShortName));
        action->setToolTip(recent.file);
        // recent is copied into the lambda, since the loop variable does not live until the click.
        connect(action, &QAction::triggered, this,
                [this, recent] { openRecentFile(recent.file, recent.baseShortName); });
    }
    // A disabled line stands in for an empty list.
    if (recentMenu->isEmpty())
        recentMenu->addAction(QStringLiteral("No recent file"))->setEnabled(false);
}

void VinxWidget::openRecentFile(const QString& file, const QString& baseShortName)
{
    // The list may be older than the disk's contents; a folder of that name is refused as well.
    if (!QFileInfo(file).isFile()) {
        QMessageBox::critical(this, QStringLiteral("Warning"), QStringLiteral("The file %1 no longer exists.").arg(file),
                              QMessageBox::Ok);
        return;
    }
    // The short name is looked up among the databases of all kinds, whatever tab is current. The
    // first match ends the search, even when its button accepts no file at the moment.
    for (DataBaseButton* button : databaseButtons()) {
        const Base* base = BaseRegistry::instance().base(button->base());
        if (base && QString::fromStdString(base->shortName) == baseShortName) {
            if (button->acceptsAFile())
                button->loadFrom(file);
            return;
        }
    }
}

// Lists kinds, games, traversals and then the options, in an order that must stay the same between
// calls: restoreDefaults() pairs it by position with the copies made at start.
std::vector<VinxWidget::PanelEntry> VinxWidget::panelEntries()
{
    std::vector<PanelEntry> entries;
    // Unnamed descriptions are left out. The family prefix keeps equal names apart: the kind
    // "Nimber" gets the group "kind/Nimber".
    const auto add = [&](InterfaceWidget* panel, Interface& description, const char* family) {
        if (!description.name.empty())
            entries.push_back(
                {panel, &description, QLatin1String(family) + QLatin1Char('/') + QString::fromStdString(description.name)});
    };
    for (std::size_t kind = 0; kind < nodePanels.size(); ++kind)
        add(nodePanels[kind], setup.kindInterfaces[kind], "kind");
    for (std::size_t game = 0; game < gamePanels.size(); ++game)
        add(gamePanels[game], setup.gameInterfaces[game], "game");
    for (std::size_t traversal = 0; traversal < traversalPanels.size(); ++traversal)
        add(traversalPanels[traversal], setup.traversalInterfaces[traversal], "traversal");
    entries.push_back({optionPanels.front(), &setup.options, QStringLiteral("options")});
    return entries;
}

void VinxWidget::saveSettings()
{
    VinxSettings settings;
    for (const PanelEntry& entry : panelEntries()) {
        // Brings the description up to date for every panel, visible or not, since the values are
        // read from it and not from the widgets.
        entry.panel->refreshValues();
        const std::vector<Parameter>& parameters = entry.description->parameters;
        for (std::size_t rank = 0; rank < parameters.size(); ++rank) {
            const Parameter& parameter = parameters[rank];
            if (!isRemembered(parameter))
                continue;
            const QString key = parameterKey(entry.group, parameter, rank);
            // Integers are stored as numbers, texts as Latin-1 read byte by byte, and the two
            // remaining kinds, radio buttons and check boxes, as the words "true" and "false".
            if (parameter.kind == Parameter::Integer)
                settings.setValue(key, parameter.intValue);
            else if (parameter.kind == Parameter::TextField)
                settings.setValue(key, QString::fromLatin1(parameter.text.c_str()));
            else
                settings.setValue(key, parameter.boolValue ? QStringLiteral("true") : QStringLiteral("false"));
        }
    }
    // Game, kind and traversal are stored by name, so a changed order does not select another one;
    // the main tab is stored by its index.
    settings.setValue(QStringLiteral("window/game"), gameCombo->currentText());
    settings.setValue(QStringLiteral("window/kind"), nodeTabs->tabText(nodeTabs->currentIndex()));
    settings.setValue(QStringLiteral("window/traversal"), traversalCombo->currentText());
    settings.setValue(QStringLiteral("window/mainTab"), mainTabs->currentIndex());
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
}

// Each value is taken alone, and only when it fits its parameter: a damaged file or one
// of another version costs the values it spoils, never the others, nor the start.
void VinxWidget::loadSettings()
{
    VinxSettings settings;
    for (const PanelEntry& entry : panelEntries()) {
        std::vector<Parameter>& parameters = entry.description->parameters;
        for (std::size_t rank = 0; rank < parameters.size(); ++rank) {
            Parameter& parameter = parameters[rank];
            if (!isRemembered(parameter))
                continue;
            const QString key = parameterKey(entry.group, parameter, rank);
            if (parameter.kind == Parameter::Integer) {
                // The value already in the description is the fallback, so a missing or unfit
                // number leaves the default in force.
                parameter.intValue = settings.boundedInt(key, parameter.minimum, parameter.maximum, parameter.intValue);
            } else if (parameter.kind == Parameter::TextField) {
                // A text is taken when its key exists, holds a string of at most 100000 characters
                // and comes back unchanged from a round trip through Latin-1, the encoding in
                // which it was saved. A character outside Latin-1 fails the comparison and the
                // former text stays.
                const QString text = settings.value(key).toString();
                if (settings.contains(key) && settings.value(key).typeId() == QMetaType::QString
                    && text.size() <= 100000 && QString::fromLatin1(text.toLatin1()) == text)
                    parameter.text = text.toLatin1().toStdString();
            } else {
                parameter.boolValue = settings.checkedBool(key, parameter.boolValue);
            }
        }
        entry.panel->showValues();
        // Radio buttons two of which were stored as on are left as the widgets settled them.
        entry.panel->refreshValues();
    }
    // A name no longer on offer gives -1 and leaves the initial choice.
    const int game = gameCombo->findText(settings.value(QStringLiteral("window/game")).toString());
    if (game >= 0 && game != gameCombo->currentIndex())
        gameCombo->setCurrentIndex(game);
    // Has to follow the game: choosing one enables, disables and may select tabs, which would undo
    // a kind restored earlier. A kind disabled for this game is passed over.
    const QString kindName = settings.value(QStringLiteral("window/kind")).toString();
    for (int kind = 0; kind < nodeTabs->count(); ++kind)
        if (nodeTabs->tabText(kind) == kindName && nodeTabs->isTabEnabled(kind))
            nodeTabs->setCurrentIndex(kind);
    const int traversal = traversalCombo->findText(settings.value(QStringLiteral("window/traversal")).toString());
    if (traversal >= 0)
        traversalCombo->setCurrentIndex(traversal);
    mainTabs->setCurrentIndex(settings.boundedInt(QStringLiteral("window/mainTab"), 0, mainTabs->count() - 1, 0));
    const QVariant geometry = settings.value(QStringLiteral("window/geometry"));
    if (geometry.typeId() == QMetaType::QByteArray)
        restoreGeometry(geometry.toByteArray());
}

void VinxWidget::restoreDefaults()
{
    std::vector<PanelEntry> entries = panelEntries();
    // Both lists were built by panelEntries(), so equal positions mean the same panel; the double
    // bound keeps the loop inside the shorter one.
    for (std::size_t i = 0; i < entries.size() && i < defaultDescriptions.size(); ++i) {
        std::vector<Parameter>& parameters = entries[i].description->parameters;
        const std::vector<Parameter>& defaults = defaultDescriptions[i].parameters;
        for (std::size_t rank = 0; rank < parameters.size() && rank < defaults.size(); ++rank) {
            if (!isRemembered(parameters[rank]))
                continue;
            // All three value fields are copied, whichever of them the kind uses; ranges and link
            // names are not touched.
            parameters[rank].intValue = defaults[rank].intValue;
            parameters[rank].boolValue = defaults[rank].boolValue;
            parameters[rank].text = defaults[rank].text;
        }
        entries[i].panel->showValues();
    }
    {
        // The block ends the settings object, and so writes the removals out, before the choices
        // below are made. Removing a group's name removes all the keys under it.
        VinxSettings settings;
        settings.remove(QStringLiteral("parameters"));
        settings.remove(QStringLiteral("window"));
    }
    selectInitialGame();
    selectInitialTraversal();
    mainTabs->setCurrentIndex(ParametersTab);
    // Both calls are toggles, hence the tests of the present state.
    if (!upperPartVisible)
        toggleUpperPart();
    if (windowState() & Qt::WindowFullScreen)
        toggleFullScreen();
    // After leaving full screen, since the default size is meant for a normal window.
    resize(defaultWindowSize);
    fitIntoScreen();
}

// A saved size from a larger screen, or a large scale factor, must not push the window
// beyond the screen: it is cut to the available area and moved into it.
void VinxWidget::fitIntoScreen()
{
    const QScreen* shown = screen();
    // A full-screen or maximized window gets its size from the window system and is left alone.
    if (!shown || (windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized)))
        return;
    const QRect available = shown->availableGeometry();
    // What the title bar and the borders add. With 1920 x 1040 available and a frame of 16 x 39,
    // the contents may take 1904 x 1001, and a height of 1100 is cut to 1001.
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    const QSize room = available.size() - frameExtra;
    if (width() > room.width() || height() > room.height())
        resize(size().boundedTo(room));
    QRect frame = frameGeometry();
    if (!available.contains(frame)) {
        // With available columns 0 to 1919 and a frame 1036 wide, the left edge may go up to 883,
        // so a window at 1500 moves to 883. The inner max keeps the upper limit from falling below
        // the lower one, which std::clamp requires; a frame that is too wide then starts at the
        // left edge.
        frame.moveLeft(std::clamp(frame.left(), available.left(), std::max(available.left(), available.right() - frame.width())));
        frame.moveTop(std::clamp(frame.top(), available.top(), std::max(available.top(), available.bottom() - frame.height())));
        move(frame.topLeft());
    }
}

// Said once a session: a user who knows it need not read it at every start.
void VinxWidget::showFasterKindHint()
{
    if (fasterKindHintShown)
        return;
    const std::string hint = setup.fasterKindHint(chosenKind, chosenGame);
    if (hint.empty())
        return;
    // Set only when there was a hint to show: a start without one does not use up the session's
    // single message, which stays for 30 seconds.
    fasterKindHintShown = true;
    statusBar()->showMessage(QString::fromStdString(hint), 30000);
}

// The rate is measured over about a second, so that it does not flicker at every tick;
// at the end it is the mean of the whole run.
void VinxWidget::statusRefresh()
{
    // After the end the closing line written by showRunStatus(true) stays in place.
    if (computing)
        showRunStatus(false);
}

void VinxWidget::showRunStatus(bool ended)
{
    const qint64 elapsed = runClock.elapsed();
    const std::int64_t iterations = NodeStore::instance().statistics().iterations;
    // 50000 iterations in 2500 ms end as a mean of 20000 per second. During the run, going from
    // 8000 at 1000 ms to 19000 at 2100 ms gives 11000 * 1000 / 1100 = 10000. Each branch is
    // entered only with a divisor above zero, and between two measures the last rate is shown
    // again.
    if (ended && elapsed > 0) {
        iterationRate = iterations * 1000 / elapsed;
    } else if (elapsed - msAtLastTick >= 1000 || (msAtLastTick == 0 && elapsed > 0)) {
        // The store counts from the run's start: a count below the last one is a new run's.
        iterationRate = std::max<std::int64_t>(0, iterations - iterationsAtLastTick) * 1000 / (elapsed - msAtLastTick);
        iterationsAtLastTick = iterations;
        msAtLastTick = elapsed;
    }
    const QLocale locale;
    runStatus->setText(QStringLiteral("%1 %2  |  %3 iterations/s  |  %4 positions stored")
                           .arg(ended ? QStringLiteral("Ran") : QStringLiteral("Elapsed"), elapsedText(elapsed),
                                locale.toString(static_cast<qlonglong>(iterationRate)),
                                locale.toString(static_cast<qlonglong>(BaseRegistry::instance().totalPositions()))));
}

// Before the window is shown its frame is not known: the fit is done again once it is,
// so that the title bar does not push the window's bottom off the screen.
void VinxWidget::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    fitIntoScreen();
    // A delay of 0 runs the fit on the next pass of the event loop, after the events already
    // waiting.
    QTimer::singleShot(0, this, &VinxWidget::fitIntoScreen);
}

// The pictures grow with the window: 10 pixels a cell at 600 pixels high, more above.
void VinxWidget::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Below 600 pixels (a large scale factor on a small screen) the drawings shrink too,
    // so that the tables keep more than one row in view.
    const int cellSize = std::clamp(height() / 60, 7, 24);
    // The division drops the remainder: the default height of 680 gives 11. The lower bound takes
    // over below 420 pixels and the upper one from 1500. Most steps of a drag leave the size as it
    // was, and nothing is redrawn for them here.
    if (cellSize != DisplayGameWidget::sharedCellSize()) {
        DisplayGameWidget::setSharedCellSize(cellSize);
        update();
    }
}
