#ifndef VINX_FOUNDATION_INTERFACE_H
#define VINX_FOUNDATION_INTERFACE_H

#include "foundation/parameter.h"

#include <string>
#include <vector>

// The parameters a module offers to the user, as data: the window builds a panel
// from it and copies the panel's values into the linked variables before a start.
class Interface {
public:
    std::vector<Parameter> parameters;
    std::string title;
    std::string name;

    void addLabel(const std::string& text, int row, int column, int rowSpan = 1, int columnSpan = 1);
    void addInteger(int minimum, int maximum, int value, int row, int column, int rowSpan = 1, int columnSpan = 1);
    void addRadio(const std::string& caption, bool checked, int row, int column, int rowSpan = 1, int columnSpan = 1);
    void addCheckBox(const std::string& caption, bool checked, int row, int column, int rowSpan = 1, int columnSpan = 1);
    void addTextField(const std::string& value, int row, int column, int rowSpan = 1, int columnSpan = 1);
    void addDatabase(int databaseIndex, int row, int column, int rowSpan = 1, int columnSpan = 1);
    void addHidden(const std::string& value);

    // Links act on the last added parameter, which must be of a matching kind.
    void linkInt(int& variable, const std::string& linkName);
    void linkBool(bool& variable, const std::string& linkName);
    void linkText(std::string& variable, const std::string& linkName);
    void nameDatabase(const std::string& linkName);
    void setToolTip(const std::string& text);

    void applyToLinks() const;
    void pullHidden();

private:
    Parameter& add(int kind, int row, int column, int rowSpan, int columnSpan);
    Parameter* lastOfKinds(int kindA, int kindB);
};

#endif
