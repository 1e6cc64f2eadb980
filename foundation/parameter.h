#ifndef VINX_FOUNDATION_PARAMETER_H
#define VINX_FOUNDATION_PARAMETER_H

#include <string>

// One user-settable value of a module, placed in a grid cell and possibly linked
// to a module variable that lives for the whole process.
struct Parameter {
    enum Kind { Label = 0, Integer = 1, Radio = 2, CheckBox = 3, TextField = 4, Database = 5, Hidden = 6 };

    int kind = Label;
    std::string linkName;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    bool boolValue = false;
    int intValue = 0;
    std::string text;
    int minimum = 0;
    int maximum = 0;
    std::string toolTip;
    bool* boolLink = nullptr;
    int* intLink = nullptr;
    std::string* textLink = nullptr;
};

#endif
