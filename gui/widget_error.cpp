#include "gui/widget_error.h"

#include "foundation/error_slot.h"

#include <QMessageBox>

WidgetError::WidgetError(QWidget* parent) : QWidget(parent)
{
    hide();
    ErrorSlot::instance().attachReceiver(this);
}

WidgetError::~WidgetError()
{
    ErrorSlot::instance().detachReceiver(this);
}

// The slot releases a non-fatal raiser once the box is closed, and ends a fatal one.
void WidgetError::receive_error()
{
    ErrorSlot::instance().serve();
}

void WidgetError::showError(const std::string& message, bool fatal)
{
    const QString text = QString::fromStdString(message);
    if (fatal)
        QMessageBox::critical(this, QStringLiteral("Fatal error"), text, QMessageBox::Ok);
    else
        QMessageBox::information(this, QStringLiteral("Error"), text, QMessageBox::Ok);
}
