/*
 * Collects a module's parameters in the order they are added and ties them to the module's
 * variables. An add method appends an entry, and the link, name and tooltip methods then work on
 * the last one, so they must follow it before the next add. applyToLinks copies values out to the
 * variables, and pullHidden brings the text of hidden ones back in.
 */
#include "foundation/interface.h"

#include "foundation/diagnostic.h"

#include <cassert>

// The returned reference holds only until the next add, since growing the vector may move its
// entries.
Parameter& Interface::add(int kind, int row, int column, int rowSpan, int columnSpan)
{
    Parameter& parameter = parameters.emplace_back();
    parameter.kind = kind;
    parameter.row = row;
    parameter.column = column;
    parameter.rowSpan = rowSpan;
    parameter.columnSpan = columnSpan;
    return parameter;
}

void Interface::addLabel(const std::string& text, int row, int column, int rowSpan, int columnSpan)
{
    add(Parameter::Label, row, column, rowSpan, columnSpan).text = text;
}

void Interface::addInteger(int minimum, int maximum, int value, int row, int column, int rowSpan, int columnSpan)
{
    Parameter& parameter = add(Parameter::Integer, row, column, rowSpan, columnSpan);
    parameter.minimum = minimum;
    parameter.maximum = maximum;
    parameter.intValue = value;
}

void Interface::addRadio(const std::string& caption, bool checked, int row, int column, int rowSpan, int columnSpan)
{
    Parameter& parameter = add(Parameter::Radio, row, column, rowSpan, columnSpan);
    parameter.text = caption;
    parameter.boolValue = checked;
}

void Interface::addCheckBox(const std::string& caption, bool checked, int row, int column, int rowSpan, int columnSpan)
{
    Parameter& parameter = add(Parameter::CheckBox, row, column, rowSpan, columnSpan);
    parameter.text = caption;
    parameter.boolValue = checked;
}

void Interface::addTextField(const std::string& value, int row, int column, int rowSpan, int columnSpan)
{
    add(Parameter::TextField, row, column, rowSpan, columnSpan).text = value;
}

// The index shares intValue with integers, but linkInt refuses this kind and applyToLinks passes
// over it, so it isn't copied to a variable.
void Interface::addDatabase(int databaseIndex, int row, int column, int rowSpan, int columnSpan)
{
    add(Parameter::Database, row, column, rowSpan, columnSpan).intValue = databaseIndex;
}

// A hidden parameter has no cell, hence -1 for row and column.
void Interface::addHidden(const std::string& value)
{
    add(Parameter::Hidden, -1, -1, 1, 1).text = value;
}

// Returns the last parameter when it is of one of the two kinds; prints the mismatch otherwise.
// A mismatch is a fault of the module that describes its parameters, never of an input, so a
// debugging build stops on it.
Parameter* Interface::lastOfKinds(int kindA, int kindB)
{
    // With no parameter added yet, the link is dropped without a diagnostic line.
    if (parameters.empty())
        return nullptr;
    Parameter& last = parameters.back();
    if (last.kind != kindA && last.kind != kindB) {
        // The temporary writes its line at the end of this statement, so the line is out before
        // the assert can stop the program.
        Diagnostic() << "Error in Interface::link : type mismatch";
        assert(!"a module links a variable to a parameter of another type");
        return nullptr;
    }
    return &last;
}

// Integer is the one kind that fits, so it is passed twice. The address is kept, so the variable
// must outlive the later applyToLinks calls.
void Interface::linkInt(int& variable, const std::string& linkName)
{
    if (Parameter* parameter = lastOfKinds(Parameter::Integer, Parameter::Integer)) {
        parameter->intLink = &variable;
        parameter->linkName = linkName;
    }
}

void Interface::linkBool(bool& variable, const std::string& linkName)
{
    if (Parameter* parameter = lastOfKinds(Parameter::Radio, Parameter::CheckBox)) {
        parameter->boolLink = &variable;
        parameter->linkName = linkName;
    }
}

void Interface::linkText(std::string& variable, const std::string& linkName)
{
    if (Parameter* parameter = lastOfKinds(Parameter::TextField, Parameter::Hidden)) {
        parameter->textLink = &variable;
        parameter->linkName = linkName;
    }
}

void Interface::nameDatabase(const std::string& linkName)
{
    if (Parameter* parameter = lastOfKinds(Parameter::Database, Parameter::Database))
        parameter->linkName = linkName;
}

void Interface::setToolTip(const std::string& text)
{
    if (!parameters.empty())
        parameters.back().toolTip = text;
}

// Parameters without a link are skipped, as are labels and databases.
void Interface::applyToLinks() const
{
    for (const Parameter& parameter : parameters) {
        switch (parameter.kind) {
        case Parameter::Integer:
            if (parameter.intLink)
                *parameter.intLink = parameter.intValue;
            break;
        case Parameter::Radio:
        case Parameter::CheckBox:
            if (parameter.boolLink)
                *parameter.boolLink = parameter.boolValue;
            break;
        case Parameter::TextField:
        case Parameter::Hidden:
            if (parameter.textLink)
                *parameter.textLink = parameter.text;
            break;
        default:
            break;
        }
    }
}

// Runs the opposite way to applyToLinks: text changed in the variable must be pulled first, or the
// next applyToLinks overwrites it with the old text.
void Interface::pullHidden()
{
    for (Parameter& parameter : parameters)
        if (parameter.kind == Parameter::Hidden && parameter.textLink)
            parameter.text = *parameter.textLink;
}
