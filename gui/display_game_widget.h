#ifndef VINX_GUI_DISPLAY_GAME_WIDGET_H
#define VINX_GUI_DISPLAY_GAME_WIDGET_H

#include <QWidget>

#include <string>

// Draws one position of the game selected in the window inside a table cell; the
// game paints itself. An inactive widget paints nothing.
class DisplayGameWidget : public QWidget {
    Q_OBJECT

public:
    explicit DisplayGameWidget(QWidget* parent = nullptr);

    void setActive(bool on);
    void setPosition(const std::string& text);
    bool isActive() const { return active; }
    const std::string& positionText() const { return position; }
    // The height the drawing needs, measured whether or not the widget is active.
    int drawingHeight() const;
    // The pixels of one board cell in every drawing: the window sets it from its size, so
    // that the pictures grow with it. 10 at start.
    static void setSharedCellSize(int pixels);
    static int sharedCellSize();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string position;
    bool active = true;
};

#endif
