#ifndef VINX_GUI_CHILDREN_PAGE_H
#define VINX_GUI_CHILDREN_PAGE_H

#include <QStringList>
#include <QWidget>

#include <string>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// The "Children" page: a parent position, typed or reached by a press on a child,
// and each of its distinct normalised children with what the databases know of it,
// so that following the losing (red) children plays a winning strategy.
class ChildrenPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int drawingColumn = 0;
    static constexpr int textColumn = 1;
    static constexpr int valueColumn = 2;
    // The line that a child of a whole Dots-and-Boxes board draws.
    static constexpr int moveColumn = 3;
    // The value cell of a position that no database holds.
    static inline const QString notComputedText = QStringLiteral("not in the databases");

    explicit ChildrenPage(QWidget* parent = nullptr);

    QLineEdit* positionField() const { return positionEdit; }
    const QStringList& history() const { return positionHistory; }
    QTableWidget* parentTable() const { return parentPositionTable; }
    QTableWidget* childrenTable() const { return childPositionsTable; }
    QPushButton* backButton() const { return previousButton; }
    // What the run that just ended found for its start position, which the parent row shows
    // while the databases hold nothing of it: they keep losing positions and nimbers only,
    // and a position decided by a rule of the game (a symmetry) is kept nowhere. An empty
    // result forgets it.
    void keepRunResult(const QString& result);

signals:
    // Asks the window to commit its parameter panels and publish the start position,
    // before the tab reads the chosen game and kind.
    void moduleParametersNeeded();

public slots:
    void initChildrenTab();
    // Forgets the positions shown, which belong to the game chosen before.
    void clearPositions();
    // Puts a child's position, with its value when asked, on the clipboard.
    void copyChild(int row, bool withValue);
    void printChildren();
    void nextChildren(int row, int column);
    void previousChildren();
    void parentPositionInfo();

private:
    QLineEdit* positionEdit;
    QStringList positionHistory;
    QTableWidget* parentPositionTable;
    QTableWidget* childPositionsTable;
    QPushButton* previousButton;
    QString runStart;
    QString runResult;
    int runKind = -1;

    QTableWidget* buildTable(int rows);
    static QString startText();
    // The value cell of a position without a value: says that it was not computed.
    static void showNotComputed(QTableWidgetItem* item);
    static bool isNotComputed(const QTableWidgetItem* item);
    QString childText(int row, bool withValue) const;
    void showCopyMenu(const QPoint& at);
    // Fills row with a child: its drawing, its text and what the databases know of it.
    void showChild(int row, const std::string& text, bool drawings);
    // The values in words of the children of a Dots-and-Boxes position, the best marked.
    void showDotsValues(const std::string& parent);
    void fitDrawingColumn(QTableWidget* table);
    // Says why the typed text is no position, in the parent's value cell, and lists no child.
    void showRefusedPosition(const std::string& fault);
};

#endif
