#ifndef VINX_GUI_DISPLAY_GAME_WIDGET_H
#define VINX_GUI_DISPLAY_GAME_WIDGET_H

#include <QStringList>
#include <QWidget>

#include <string>

// Draws one position of the game selected in the window inside a table cell; the
// game paints itself. Below the picture stand, in short lines, the notes that a picture
// cannot show (the boxes a Dots-and-Boxes player has already won, a pending pair, a
// position drawn as coins), in full in the tooltip. An inactive widget paints nothing.
class DisplayGameWidget : public QWidget {
    Q_OBJECT

public:
    explicit DisplayGameWidget(QWidget* parent = nullptr);

    void setActive(bool on);
    void setPosition(const std::string& text);
    bool isActive() const { return active; }
    const std::string& positionText() const { return position; }
    // The lines written under the picture.
    const QStringList& noteLines() const { return notes; }
    // The height the drawing and its notes need, measured whether or not the widget is active.
    int drawingHeight() const;
    // The same for any position text and cell size.
    static int drawingHeightOf(const std::string& text, int cellSize);
    // The width the drawing and its notes take, so that a table can make room for them.
    int drawingWidth() const;
    // A cell size of this drawing's own, for a view short of room: the shared size when
    // that is smaller, and 0 follows the shared size.
    void setCellSize(int pixels);
    int cellSize() const;
    // The pixels of one board cell in every drawing: the window sets it from its size, so
    // that the pictures grow with it. 10 at start.
    static void setSharedCellSize(int pixels);
    static int sharedCellSize();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string position;
    bool active = true;
    QStringList notes;

    int ownCellSize = 0;

    void readNotes();
};

#endif
