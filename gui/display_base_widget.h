#ifndef VINX_GUI_DISPLAY_BASE_WIDGET_H
#define VINX_GUI_DISPLAY_BASE_WIDGET_H

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableWidget;

// Browses one position database a page of 15 entries at a time, from a typed
// index, a random one, or with the Up and Down keys.
class DisplayBaseWidget : public QDialog {
    Q_OBJECT

public:
    enum Column { IndexColumn = 0, DrawingColumn = 1, KeyColumn = 2, ValueColumn = 3 };
    static constexpr int pageRows = 15;

    DisplayBaseWidget(QWidget* parent, int baseIndex);

    QLineEdit* indexField() const { return indexEdit; }
    QTableWidget* entryTable() const { return table; }
    // The entries shown, the total and the page, as "Entries 15 to 29 of 40, page 2 of 3".
    QLabel* pageSummary() const { return pageLabel; }
    static QString pageText(qint64 start, qint64 total);

public slots:
    void indexConfirmed();
    void randomClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* indexEdit;
    QTableWidget* table;
    QLabel* pageLabel;
    int baseIndex;

    qint64 typedIndex() const;
    void showPageAt(qint64 start);
    void showEntry(int row, bool canDraw);
    void clearEntry(int row);
};

#endif
