#ifndef VINX_GUI_WIDGET_ERROR_H
#define VINX_GUI_WIDGET_ERROR_H

#include "foundation/error_receiver.h"

#include <QWidget>

// Shows the errors reported from any thread in message boxes, in the interface
// thread; never shown itself. The window polls it on its refresh timer.
class WidgetError : public QWidget, public ErrorReceiver {
    Q_OBJECT

public:
    explicit WidgetError(QWidget* parent);
    ~WidgetError() override;

    void showError(const std::string& message, bool fatal) override;

public slots:
    void receive_error();
};

#endif
