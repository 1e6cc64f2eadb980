#ifndef VINX_GUI_WIDGET_TRACE_H
#define VINX_GUI_WIDGET_TRACE_H

#include <QWidget>

struct NodeRow;
class DisplayGameWidget;
class QLabel;
class QTableWidget;
class WidgetChildren;

// The computing branch, one row per level from the root down to the node under
// computation. A press on a row's first columns moves the engine to another child
// at that level; a press on its other columns opens the node in the search tree.
class WidgetTrace : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowCount = 40;
    static constexpr int columnCount = 6;
    static constexpr int indexColumn = 0;
    static constexpr int traversalColumn = 1;
    static constexpr int aliveColumn = 2;
    static constexpr int cellsColumn = 3;
    static constexpr int extraColumn = 4;
    static constexpr int positionColumn = 5;

    explicit WidgetTrace(QWidget* parent = nullptr);

    QTableWidget* branchTable() const { return table; }
    // One line above the table: the traversal that runs, and whether clicks can steer it.
    QLabel* traversalNoteLabel() const { return traversalNote; }
    // Created here; the window moves it into its own tab.
    WidgetChildren* searchTreeView() const { return searchView; }
    DisplayGameWidget* drawingAt(int row) const;

signals:
    void requestExplorer();

public slots:
    void update_display();
    void initialize(bool lockedComputation);
    // Forgets the branch of the last computation, drawings and titles included, for a new
    // choice of game: its positions are not the new game's.
    void clearViews();
    void click_on_position(int row, int column);

private:
    QLabel* traversalNote;
    QTableWidget* table;
    WidgetChildren* searchView;
    bool lockedComputation = false;
    bool gameHasDrawing = false;

    void showTraversalNote();
    void showLevel(int row, const NodeRow& level, bool drawings);
    void clearLevel(int row, bool drawings);
    void widenToContents(int column);
};

#endif
