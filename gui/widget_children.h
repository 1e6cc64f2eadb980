#ifndef VINX_GUI_WIDGET_CHILDREN_H
#define VINX_GUI_WIDGET_CHILDREN_H

#include "engine/node_row.h"

#include <QWidget>

#include <vector>

class QGridLayout;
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
    int currentNode = 0;
    bool scrollToBest = true;
    bool gameHasDrawing = false;
    // Whether each row of the children table was still unknown at the last refresh.
    std::vector<bool> childUnknown;

    QTableWidget* buildTable(int fixedHeight);
    void fillTable(QTableWidget* table, const std::vector<NodeRow>& rows, bool growTable);
    void matchRowCount(QTableWidget* table, int count);
    QTableWidgetItem* fillRow(QTableWidget* table, int row, const NodeRow& node, bool growTable, bool drawings);
    void pressNode(QTableWidget* table, int row, int column);
};

#endif
