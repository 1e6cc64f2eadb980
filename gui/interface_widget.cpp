/*
 * Turns a parameter description into a grid of widgets, then carries values both ways between the
 * two. The description is held by pointer, so edits land in the caller's object when
 * refreshValues() runs, not as the user types. The list of views runs parallel to the list of
 * parameters: the rank finds the widget and the kind tells its class. The parameters must
 * therefore keep their number, order and kinds once setDescription() has run.
 */
#include "gui/interface_widget.h"

#include "gui/data_base_button.h"
#include "gui/parameter_tips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString qtext(const std::string& text) { return QString::fromStdString(text); }

}

InterfaceWidget::InterfaceWidget(QWidget* parent) : QWidget(parent) {}

void InterfaceWidget::setDescription(Interface& newDescription)
{
    description = &newDescription;
    QWidget* owner = this;
    if (!description->title.empty()) {
        auto* box = new QVBoxLayout(this);
        groupBox = new QGroupBox(qtext(description->title), this);
        box->addWidget(groupBox);
        owner = groupBox;
    }
    // Radio buttons of one owner are exclusive: the panel's radios form one group.
    gridLayout = new QGridLayout(owner);
    views.clear();
    int lastColumn = -1;
    for (const Parameter& parameter : description->parameters) {
        QWidget* view = createView(parameter, owner);
        // A parameter without a widget still takes a place, as nullptr; skipping it would shift
        // the ranks of all that follow.
        views.push_back(view);
        if (!view)
            continue;
        if (const QString tip = parameterTip(parameter); !tip.isEmpty())
            view->setToolTip(tip);
        gridLayout->addWidget(view, parameter.row, parameter.column, parameter.rowSpan, parameter.columnSpan);
        // A widget at column 1 that spans 2 columns ends at column 2, so the stretch goes to
        // column 3. Without any widget, lastColumn stays -1 and column 0 stretches.
        lastColumn = std::max(lastColumn, parameter.column + parameter.columnSpan - 1);
    }
    // The free room goes to the right of the widgets rather than between them.
    gridLayout->setColumnStretch(lastColumn + 1, 1);
}

QWidget* InterfaceWidget::createView(const Parameter& parameter, QWidget* owner)
{
    switch (parameter.kind) {
    case Parameter::Label:
        return new QLabel(qtext(parameter.text), owner);
    case Parameter::Integer: {
        auto* spin = new QSpinBox(owner);
        // The range comes before the value, because a spin box forces its value into the current
        // range: under Qt's default of 0 to 99, a value of 250 would become 99.
        spin->setRange(parameter.minimum, parameter.maximum);
        // Sized for the widest value of the range before the value is shown.
        spin->setFixedSize(spin->sizeHint());
        spin->setValue(parameter.intValue);
        return spin;
    }
    case Parameter::Radio: {
        auto* radio = new QRadioButton(qtext(parameter.text), owner);
        radio->setChecked(parameter.boolValue);
        return radio;
    }
    case Parameter::CheckBox: {
        auto* check = new QCheckBox(qtext(parameter.text), owner);
        check->setChecked(parameter.boolValue);
        return check;
    }
    case Parameter::TextField: {
        auto* field = new QLineEdit(qtext(parameter.text), owner);
        field->setMinimumWidth(150);
        return field;
    }
    case Parameter::Database: {
        // For a database the integer value is the index of the base in the registry.
        auto* button = new DataBaseButton(owner, parameter.intValue);
        button->refresh_size();
        connect(button, &DataBaseButton::globalRefreshNeeded, this, &InterfaceWidget::globalRefreshNeeded);
        return button;
    }
    // Hidden parameters end here and get no widget.
    default:
        return nullptr;
    }
}

void InterfaceWidget::refreshValues()
{
    if (!description)
        return;
    for (std::size_t rank = 0; rank < description->parameters.size(); ++rank) {
        Parameter& parameter = description->parameters[rank];
        QWidget* view = views[rank];
        switch (parameter.kind) {
        case Parameter::Integer:
            parameter.intValue = static_cast<QSpinBox*>(view)->value();
            break;
        case Parameter::Radio:
        case Parameter::CheckBox:
            parameter.boolValue = static_cast<QAbstractButton*>(view)->isChecked();
            break;
        case Parameter::TextField:
            // Characters outside Latin-1 are lost here; showValues() reads the text back in the
            // same encoding.
            parameter.text = static_cast<QLineEdit*>(view)->text().toLatin1().toStdString();
            break;
        case Parameter::Database:
            // Nothing is copied for a database: only the size shown on its button is brought up to
            // date.
            static_cast<DataBaseButton*>(view)->refresh_size();
            break;
        case Parameter::Hidden:
            // The view is null for this kind, so the value comes from the link; without a link the
            // text stays as it was.
            if (parameter.textLink)
                parameter.text = *parameter.textLink;
            break;
        default:
            break;
        }
    }
}

void InterfaceWidget::showValues()
{
    if (!description)
        return;
    for (std::size_t rank = 0; rank < description->parameters.size(); ++rank) {
        const Parameter& parameter = description->parameters[rank];
        QWidget* view = views[rank];
        switch (parameter.kind) {
        case Parameter::Integer:
            static_cast<QSpinBox*>(view)->setValue(parameter.intValue);
            break;
        case Parameter::Radio:
        case Parameter::CheckBox:
            // The order of the radios does not matter. Qt ignores the unchecking of the checked
            // radio of an exclusive group, and checking another one unchecks it.
            static_cast<QAbstractButton*>(view)->setChecked(parameter.boolValue);
            break;
        case Parameter::TextField:
            static_cast<QLineEdit*>(view)->setText(QString::fromLatin1(parameter.text.c_str()));
            break;
        // Labels and databases have no value to show, and a hidden parameter has no view to cast.
        default:
            break;
        }
    }
}
