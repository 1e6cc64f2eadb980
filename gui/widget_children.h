#ifndef VINX_GUI_WIDGET_CHILDREN_H
#define VINX_GUI_WIDGET_CHILDREN_H

#include "engine/node_row.h"

#include <QWidget>

#include <vector>

class QGridLayout;
class QLabel;
class QTableWidget;
class QTableWidgetItem;

// The search-tree view: one stored node with its parents and its children. The
// user walks the stored tree from it and picks the child the engine computes next.
class WidgetChildren : public QWidget {
    Q_OBJECT

public:
    static constexpr int columnCount = 7;
    static constexpr int cellsColumn = 0;
    static constexpr int traversalColumn = 1;
    static constexpr int unknownColumn = 2;
    static constexpr int bcuColumn = 3;
    static constexpr int storeIdColumn = 4;
    static constexpr int nimberColumn = 5;
    static constexpr int positionColumn = 6;

    explicit WidgetChildren(QWidget* parent = nullptr);

    // Shows that node at the next refresh, with its most promising child in view.
    void showNode(int id);
    int currentNodeId() const { return currentNode; }
    bool scrollsToBest() const { return scrollToBest; }
    QTableWidget* parentsView() const { return parentsTable; }
    QTableWidget* currentView() const { return currentTable; }
    QTableWidget* childrenView() const { return childrenTable; }

public slots:
    void initialize();
    // Forgets the rows of the last computation and takes the titles of the game chosen now.
    void clearRows();
    void update_display();
    void click_on_currentNode(int row, int column);
    void click_on_children(int row, int column);
    void click_on_parent(int row, int column);

private:
    QTableWidget* parentsTable;
    QTableWidget* currentTable;
    QTableWidget* childrenTable;
    QGridLayout* layout;
    QLabel* childrenLabel;
    int currentNode = 0;
    // The cell size of the drawings here, the window's unless that leaves too few children in view.
    int cellSize = 0;
    bool scrollToBest = true;
    bool gameHasDrawing = false;
    // Whether each row of the children table was still unknown at the last refresh.
    std::vector<bool> childUnknown;

    // A table of one row (the parents' and the node's) or of the children.
    QTableWidget* buildTable(bool oneRow);
    void fillTable(QTableWidget* table, const std::vector<NodeRow>& rows);
    void matchRowCount(QTableWidget* table, int count);
    QTableWidgetItem* fillRow(QTableWidget* table, int row, const NodeRow& node, bool drawings);
    // The largest cell size, up to the window's, at which the first rows of the three
    // tables fit in the view's height with a few children; the window's when hidden.
    int fittingCellSize(const std::vector<NodeRow>& parents, const std::vector<NodeRow>& node,
                        const std::vector<NodeRow>& children) const;
    void pressNode(QTableWidget* table, int row, int column);
};

#endif
