/*
 * These helpers let the view tests press and read table cells, show the two linked views in one
 * window, and ask the node store about single nodes. Each store reader locks the store's mutex for
 * one call and returns its answer by value. Two calls in a row can therefore see different states
 * while the engine is working.
 */
#include "view_test_support.h"

#include "engine/node_store.h"
#include "gui/widget_children.h"
#include "gui/widget_trace.h"

#include <QHBoxLayout>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>

void pressCell(QTableWidget* table, int row, int column)
{
    QTableWidgetItem* item = table->item(row, column);
    // A failed check returns from this helper only: the failure is recorded, but the calling test
    // goes on.
    QVERIFY(item);
    // The cell must be in view first, because the point below is in viewport coordinates and a
    // press outside the viewport would miss it.
    table->scrollToItem(item);
    // The press may rebuild the table and delete the item: the release goes to the same point.
    const QPoint point = table->visualItemRect(item).center();
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, point);
}

QString cellText(QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QStringLiteral("<no item>");
}

QColor cellBackground(QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->background().color() : QColor();
}

ShownViews::ShownViews()
{
    // The layout hands both views to the window as children, so the window member deletes them and
    // the raw pointers need no cleanup.
    auto* box = new QHBoxLayout(&window);
    trace = new WidgetTrace();
    search = trace->searchTreeView();
    box->addWidget(trace);
    box->addWidget(search);
    window.resize(1900, 1300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

NodeData nodeDataOf(int id)
{
    NodeStore& store = NodeStore::instance();
    QMutexLocker lock(&store.storeMutex);
    return store.getNodeDataUnlocked(id);
}

std::vector<int> childrenOf(int id)
{
    NodeStore& store = NodeStore::instance();
    QMutexLocker lock(&store.storeMutex);
    return store.getChildrenListUnlocked(id);
}

std::string positionTextOf(int id)
{
    NodeStore& store = NodeStore::instance();
    QMutexLocker lock(&store.storeMutex);
    BaseNode node = store.getBaseNodeUnlocked(id);
    const std::vector<std::string> cells = node.displayStrings();
    return cells.size() > 1 ? cells[1] : std::string();
}

std::string displayColorOf(int id)
{
    NodeStore& store = NodeStore::instance();
    QMutexLocker lock(&store.storeMutex);
    return store.getBaseNodeUnlocked(id).displayColor();
}

int nextUnknownSibling(int parent, int child, bool backward)
{
    const std::vector<int> children = childrenOf(parent);
    const int count = static_cast<int>(children.size());
    const int at = static_cast<int>(std::find(children.begin(), children.end(), child) - children.begin());
    for (int step = 1; step <= count; ++step) {
        // The second modulo repairs a negative remainder: with 4 children, at 0 and one step
        // backward, -1 % 4 is -1, then (-1 + 4) % 4 gives 3. The last step comes back to the given
        // child itself. An empty list never enters the loop, so nothing is divided by zero.
        const int index = ((backward ? at - step : at + step) % count + count) % count;
        if (!nodeDataOf(children[index]).known)
            return children[index];
    }
    return -1;
}
