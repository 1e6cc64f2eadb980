/*
 * Builds panels of widgets from Interface descriptions and checks where each parameter lands and
 * how its value travels. A value passes through three places: the widget being edited, the
 * parameter in the description, and the variable linked to it. refreshValues() carries edits from
 * the widgets to the description, and applyToLinks() then carries them to the variables, so the
 * two must run in that order. Parameters are addressed by rank, their position in the description,
 * and hidden ones take up a rank without having a widget.
 */
#include "bases/base_registry.h"
#include "gui/data_base_button.h"
#include "gui/interface_widget.h"
#include "gui/parameter_tips.h"
#include "setup/computation_setup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// Holds the variables that a description is linked to. The description writes to them and reads
// them back later, so each test declares this object before the description and keeps it alive as
// long.
struct Linked {
    int number = 0;
    bool misere = false;
    bool check = false;
    std::string text;
    std::string hidden;
};

// A description with one parameter of every kind, as a computation tab has them.
Interface everyKind(Linked& linked, int baseIndex, const std::string& title)
{
    // Ranks follow the order of the add calls: label 0, integer 1, radio buttons 2 and 3, check
    // box 4, text field 5, database 6, hidden 7. A link or tooltip call applies to the parameter
    // added just before it, so moving one changes its target.
    Interface description;
    description.title = title;
    description.name = "Every kind";
    description.addLabel("Cycles :", 0, 0);
    // The arguments are minimum, maximum, initial value, row and column: 0 to 1000, starting at 5,
    // in row 0 and column 1.
    description.addInteger(0, 1000, 5, 0, 1);
    description.linkInt(linked.number, "number");
    description.addRadio("normal", true, 1, 0);
    description.addRadio("misere", false, 1, 1);
    // The link belongs to the second radio button, so the variable becomes true when "misere" is
    // chosen and false when "normal" is.
    description.linkBool(linked.misere, "isMisere");
    description.addCheckBox("Activate check", false, 2, 0, 1, 2);
    description.setToolTip("Re-proves the result.");
    description.linkBool(linked.check, "isCheck");
    description.addTextField("0000E", 3, 0, 1, 3);
    description.linkText(linked.text, "position");
    description.addDatabase(baseIndex, 4, 0);
    description.nameDatabase("PanelBase");
    description.addHidden("");
    description.linkText(linked.hidden, "Result");
    return description;
}

int panelBase()
{
    // Created once and shared by all the tests. None of them stores anything in it, which is why
    // the database button can be expected to show a count of 0.
    static const int index
        = BaseRegistry::instance().createBasePair(PositionMap::PositionSet, "Panel", "panel", "[Panel]", -1);
    return index;
}

}

class InterfaceWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void everyParameterGetsItsWidgetInItsCell()
    {
        Linked linked;
        Interface description = everyKind(linked, panelBase(), "");
        InterfaceWidget panel;
        panel.setDescription(description);

        struct Expected {
            int rank;
            const char* className;
            int row, column, rowSpan, columnSpan;
        };
        // The columns are rank, class name, row, column, row span and column span. The hidden
        // parameter, rank 7, is absent and is checked after the loop.
        const Expected table[] = {
            {0, "QLabel", 0, 0, 1, 1},       {1, "QSpinBox", 0, 1, 1, 1},    {2, "QRadioButton", 1, 0, 1, 1},
            {3, "QRadioButton", 1, 1, 1, 1}, {4, "QCheckBox", 2, 0, 1, 2},   {5, "QLineEdit", 3, 0, 1, 3},
            {6, "DataBaseButton", 4, 0, 1, 1},
        };
        for (const Expected& expected : table) {
            QWidget* view = panel.viewOf(expected.rank);
            QVERIFY2(view, expected.className);
            QCOMPARE(view->metaObject()->className(), expected.className);
            const int at = panel.grid()->indexOf(view);
            // indexOf() returns -1 for a widget outside the grid, and getItemPosition() would then
            // leave the four variables below uninitialised.
            QVERIFY(at >= 0);
            int row, column, rowSpan, columnSpan;
            panel.grid()->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
            QCOMPARE(row, expected.row);
            QCOMPARE(column, expected.column);
            QCOMPARE(rowSpan, expected.rowSpan);
            QCOMPARE(columnSpan, expected.columnSpan);
        }
        QCOMPARE(panel.viewOf(7), nullptr);
        QCOMPARE(panel.viewOf(4)->toolTip(), QStringLiteral("Re-proves the result."));
        // The static casts here and below rest on the class names already compared in the loop.
        QCOMPARE(static_cast<QSpinBox*>(panel.viewOf(1))->value(), 5);
        QVERIFY(static_cast<QRadioButton*>(panel.viewOf(2))->isChecked());
        QCOMPARE(static_cast<QLineEdit*>(panel.viewOf(5))->text(), QStringLiteral("0000E"));
        QVERIFY(static_cast<QLineEdit*>(panel.viewOf(5))->minimumWidth() >= 150);
        QVERIFY(static_cast<DataBaseButton*>(panel.viewOf(6))->pushButton()->text().startsWith("Panel : 0"));
    }

    // Every description the window builds a panel from: the kinds', the games', the
    // traversals' and the general options.
    void everyModulePanelPlacesItsParametersInTheirCells()
    {
        bool minimalRecursion = false;
        ComputationSetup setup(minimalRecursion);
        // The pointers refer to elements inside setup, so it must outlive them and its lists must
        // not change size during the test.
        std::vector<Interface*> descriptions{&setup.options};
        for (auto* list : {&setup.kindInterfaces, &setup.gameInterfaces, &setup.traversalInterfaces})
            for (Interface& description : *list)
                descriptions.push_back(&description);
        // Indexed by Parameter::kind, so the order must match that enumeration. There is no name
        // for Hidden, and the loop has to leave such a parameter before it reads this table.
        const char* const classOfKind[] = {"QLabel", "QSpinBox", "QRadioButton", "QCheckBox", "QLineEdit",
                                           "DataBaseButton"};
        for (Interface* description : descriptions) {
            InterfaceWidget panel;
            panel.setDescription(*description);
            // A frame exists exactly when the description has a title.
            QCOMPARE(panel.frame() != nullptr, !description->title.empty());
            for (std::size_t rank = 0; rank < description->parameters.size(); ++rank) {
                const Parameter& parameter = description->parameters[rank];
                QWidget* view = panel.viewOf(static_cast<int>(rank));
                // Names the description and the rank in a failure message, since one loop covers
                // every panel.
                const std::string where = description->name + " #" + std::to_string(rank);
                if (parameter.kind == Parameter::Hidden) {
                    QVERIFY2(!view, where.c_str());
                    continue;
                }
                QVERIFY2(view, where.c_str());
                QCOMPARE(view->metaObject()->className(), classOfKind[parameter.kind]);
                int row, column, rowSpan, columnSpan;
                panel.grid()->getItemPosition(panel.grid()->indexOf(view), &row, &column, &rowSpan, &columnSpan);
                QCOMPARE(row, parameter.row);
                QCOMPARE(column, parameter.column);
                QCOMPARE(rowSpan, parameter.rowSpan);
                QCOMPARE(columnSpan, parameter.columnSpan);
                // The module's own tooltip, else the window's text for the parameter.
                QCOMPARE(view->toolTip(), parameterTip(parameter));
                // Only the beginning is compared, so the window may add text of its own after the
                // module's.
                if (!parameter.toolTip.empty())
                    QVERIFY(view->toolTip().startsWith(QString::fromStdString(parameter.toolTip)));
            }
        }
    }

    void aTitleFramesTheGridAndNoTitleLeavesItBare()
    {
        Linked linked;
        Interface framed = everyKind(linked, panelBase(), "General options");
        InterfaceWidget framedPanel;
        framedPanel.setDescription(framed);
        QVERIFY(framedPanel.frame());
        QCOMPARE(framedPanel.frame()->title(), QStringLiteral("General options"));
        // For a layout, parentWidget() is the widget it arranges: the group box when there is a
        // title, the panel itself when there is none.
        QCOMPARE(framedPanel.grid()->parentWidget(), framedPanel.frame());

        Interface bare = everyKind(linked, panelBase(), "");
        InterfaceWidget barePanel;
        barePanel.setDescription(bare);
        QCOMPARE(barePanel.frame(), nullptr);
        QCOMPARE(barePanel.grid()->parentWidget(), &barePanel);
    }

    void editsReachTheDescriptionAtRefreshAndTheModuleOnlyWhenApplied()
    {
        Linked linked;
        Interface description = everyKind(linked, panelBase(), "");
        InterfaceWidget panel;
        panel.setDescription(description);

        static_cast<QSpinBox*>(panel.viewOf(1))->setValue(77);
        // Checking this button also unchecks "normal", which is why parameter 2 is expected to be
        // false after the refresh.
        static_cast<QRadioButton*>(panel.viewOf(3))->setChecked(true);
        static_cast<QCheckBox*>(panel.viewOf(4))->setChecked(true);
        static_cast<QLineEdit*>(panel.viewOf(5))->setText("00*00E");
        // Editing a widget changes nothing else yet: the spin box holds 77 while the description
        // still has the initial 5.
        QCOMPARE(description.parameters[1].intValue, 5);

        panel.refreshValues();
        QCOMPARE(description.parameters[1].intValue, 77);
        QVERIFY(!description.parameters[2].boolValue);
        QVERIFY(description.parameters[3].boolValue);
        QVERIFY(description.parameters[4].boolValue);
        QCOMPARE(description.parameters[5].text, std::string("00*00E"));
        // The variables keep their starting values after the refresh, so edits can be collected
        // without touching the module.
        QCOMPARE(linked.number, 0);
        QVERIFY(!linked.misere);
        QVERIFY(!linked.check);
        QCOMPARE(linked.text, std::string());

        description.applyToLinks();
        QCOMPARE(linked.number, 77);
        QVERIFY(linked.misere);
        QVERIFY(linked.check);
        QCOMPARE(linked.text, std::string("00*00E"));
    }

    void aHiddenValueFollowsItsVariable()
    {
        Linked linked;
        Interface description = everyKind(linked, panelBase(), "");
        InterfaceWidget panel;
        panel.setDescription(description);
        // A hidden parameter has no widget to read, so its value goes the other way:
        // refreshValues() copies the linked variable into the description.
        linked.hidden = "outcome=Win";
        panel.refreshValues();
        QCOMPARE(description.parameters[7].text, std::string("outcome=Win"));
    }

    void theRadioButtonsOfAPanelAreExclusive()
    {
        Linked linked;
        Interface description = everyKind(linked, panelBase(), "General options");
        InterfaceWidget panel;
        panel.setDescription(description);
        // click() acts like the user's mouse. The test goes both ways, since one direction alone
        // would not show that each button releases the other.
        static_cast<QRadioButton*>(panel.viewOf(3))->click();
        QVERIFY(!static_cast<QRadioButton*>(panel.viewOf(2))->isChecked());
        static_cast<QRadioButton*>(panel.viewOf(2))->click();
        QVERIFY(!static_cast<QRadioButton*>(panel.viewOf(3))->isChecked());
    }

    void aSpinBoxIsAsWideAsItsRangeNeedsWhateverItShows()
    {
        Interface description;
        // Ranks 0 and 1 share a range but show one digit and four, while rank 2 has a range of one
        // digit. Equal widths for the first two and a smaller third mean that the range sets the
        // width, not the value.
        description.addInteger(0, 1000, 0, 0, 0);
        description.addInteger(0, 1000, 1000, 1, 0);
        description.addInteger(0, 9, 9, 2, 0);
        InterfaceWidget panel;
        panel.setDescription(description);
        // The widths are read after the panel is shown, because the layout has not sized its
        // widgets before that.
        panel.show();
        const int showingZero = panel.viewOf(0)->width();
        QCOMPARE(panel.viewOf(1)->width(), showingZero);
        QVERIFY(panel.viewOf(2)->width() < showingZero);
        // Going from "0" to "1000" must not widen the box, or the panel would shift while the user
        // types.
        static_cast<QSpinBox*>(panel.viewOf(0))->setValue(1000);
        QCOMPARE(panel.viewOf(0)->width(), showingZero);
    }

    void onlyHiddenParametersMakeAnEmptyPanel()
    {
        std::string variable;
        Interface description;
        description.addHidden("a");
        description.linkText(variable, "initPosition");
        description.addHidden("b");
        InterfaceWidget panel;
        panel.setDescription(description);
        QCOMPARE(panel.grid()->count(), 0);
        // findChildren() searches at every depth, so this also excludes a stray frame or a widget
        // left outside the grid.
        QCOMPARE(panel.findChildren<QWidget*>().size(), 0);
    }
};

QTEST_MAIN(InterfaceWidgetTest)
#include "interface_widget_test.moc"
