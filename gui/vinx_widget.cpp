#include "gui/vinx_widget.h"

#include "gui/version.h"

VinxWidget::VinxWidget(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("VINX ") + QLatin1String(vinxVersion));
}
