#ifndef VINX_GUI_VINX_WIDGET_H
#define VINX_GUI_VINX_WIDGET_H

#include <QMainWindow>

// The single top-level window of Vinx.
class VinxWidget : public QMainWindow {
    Q_OBJECT

public:
    explicit VinxWidget(QWidget* parent = nullptr);
};

#endif
