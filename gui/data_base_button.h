#ifndef VINX_GUI_DATA_BASE_BUTTON_H
#define VINX_GUI_DATA_BASE_BUTTON_H

#include <QWidget>

class QMenu;
class QPushButton;

// One position database in a computation tab: its name, size and check mark, and
// a menu to merge a file into it, save, browse, purge it, or move a check base into
// its normal twin.
class DataBaseButton : public QWidget {
    Q_OBJECT

public:
    DataBaseButton(QWidget* parent, int baseIndex);

    QPushButton* pushButton() const { return button; }
    int base() const { return baseIndex; }
    // False, after a warning, when the base holds entries and cannot merge a file into them.
    bool acceptsAFile();
    // Puts the entries of the base's menu into menu.
    void fillMenu(QMenu& menu);
    // Merges a file into the base, showing what stopped the load.
    void loadFrom(const QString& fileName);
    // Writes the base to the file, ".spr" appended when missing; warns on a failure and
    // says what it wrote otherwise.
    void saveTo(const QString& chosenName);
    // What the button last told the user of a load or a save.
    const QString& lastTold() const { return lastMessage; }

signals:
    void globalRefreshNeeded();

public slots:
    void refresh_size();
    void baseMenu();
    void confirmPurgeBase();
    void moveToNormal();
    void purgeBase();
    void fileSaveAs();
    void fileOpen();
    void displayBase();

private:
    QPushButton* button;
    int baseIndex;
    QString lastMessage;

    void warn(const QString& text);
    bool confirm(const QString& text);
    void tellUser(const QString& text);
};

#endif
