#ifndef VINX_GUI_PARAMETER_TIPS_H
#define VINX_GUI_PARAMETER_TIPS_H

#include <QString>

struct Parameter;

// The tooltip of a parameter in the window: what it does, by its link name, and for a
// number its range; the module's own tooltip when it has one. Empty for a parameter
// that the user does not set (labels, databases, hidden values).
QString parameterTip(const Parameter& parameter);

#endif
