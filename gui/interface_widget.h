#ifndef VINX_GUI_INTERFACE_WIDGET_H
#define VINX_GUI_INTERFACE_WIDGET_H

#include "foundation/interface.h"

#include <QWidget>

#include <vector>

class QGridLayout;
class QGroupBox;

// A panel of widgets built from a module's parameter description. The panel edits
// the description it is given, which must outlive it; the module sees the values only
// when the description is applied to its links, at the start of a computation.
class InterfaceWidget : public QWidget {
    Q_OBJECT

public:
    explicit InterfaceWidget(QWidget* parent = nullptr);

    // Builds the widgets of the description's parameters; called once.
    void setDescription(Interface& description);
    const Interface& currentDescription() const { return *description; }
    // The widget of the parameter of that rank, or nullptr for a hidden one.
    QWidget* viewOf(int parameterRank) const { return views[parameterRank]; }
    QGridLayout* grid() const { return gridLayout; }
    QGroupBox* frame() const { return groupBox; }

signals:
    void globalRefreshNeeded();

public slots:
    // Copies the widgets' states into the description, and hidden values from their links.
    void refreshValues();
    // Shows the description's values in the widgets: the inverse of refreshValues().
    void showValues();

private:
    Interface* description = nullptr;
    QGroupBox* groupBox = nullptr;
    QGridLayout* gridLayout = nullptr;
    std::vector<QWidget*> views;

    QWidget* createView(const Parameter& parameter, QWidget* owner);
};

#endif
