#ifndef VINX_TESTS_GUI_VIEW_TEST_SUPPORT_H
#define VINX_TESTS_GUI_VIEW_TEST_SUPPORT_H

#include "engine/node.h"

#include <QColor>
#include <QWidget>
#include <QString>

#include <string>
#include <vector>

class QTableWidget;
class WidgetChildren;
class WidgetTrace;

// Presses the left button on a cell, as the user does.
void pressCell(QTableWidget* table, int row, int column);
QString cellText(QTableWidget* table, int row, int column);
QColor cellBackground(QTableWidget* table, int row, int column);

// The computing-branch view and the search-tree view it creates, shown side by side
// in one window as the main window's two tabs would show them.
struct ShownViews {
    ShownViews();

    QWidget window;
    WidgetTrace* trace;
    WidgetChildren* search;
};

// What the store holds of one node, read under its mutex.
NodeData nodeDataOf(int id);
std::vector<int> childrenOf(int id);
std::string positionTextOf(int id);
std::string displayColorOf(int id);

// The next unknown child after (or, backward, before) the given one, wrapping around; -1 when none.
int nextUnknownSibling(int parent, int child, bool backward);

#endif
