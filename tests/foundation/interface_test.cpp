/*
 * Checks how an interface description ties its parameters to variables of the program. Each add
 * call appends a parameter, and the link, name and tool tip calls after it act on that latest one.
 * Applying copies parameter values out to the linked variables, and pulling copies variables back
 * into the hidden parameters. Links are pointers, so a variable must live as long as its interface
 * is applied or pulled.
 */
#include "foundation/interface.h"

#include "foundation/diagnostic.h"

#include <gtest/gtest.h>

// A debugging build stops on the mismatch; a release build prints it and goes on.
TEST(Interface, TypeMismatchPrintsAndLeavesTheParameterUnlinked)
{
    Interface interface;
    int number = 3;
    interface.addCheckBox("Activate check", false, 0, 2);
    // A debugging build runs this statement in a child process, so the interface here is untouched
    // by it. A release build runs it in place, and the call is repeated below to capture its
    // message.
    EXPECT_DEBUG_DEATH(interface.linkInt(number, "isCheck"), "another type");
#ifdef NDEBUG
    DiagnosticCapture capture;
    interface.linkInt(number, "isCheck");
    EXPECT_EQ(capture.text(), "Error in Interface::link : type mismatch\n");
#endif
    const Parameter& box = interface.parameters.back();
    EXPECT_EQ(box.intLink, nullptr);
    EXPECT_EQ(box.boolLink, nullptr);
    EXPECT_TRUE(box.linkName.empty());

    // With no link in place, applying must leave the number alone.
    interface.applyToLinks();
    EXPECT_EQ(number, 3);
}

TEST(Interface, LinksActOnTheLastParameterOnly)
{
    Interface interface;
    bool flag = false;
    // There is no parameter yet, so both calls must be ignored instead of reaching for a last
    // element.
    interface.linkBool(flag, "ignored");
    interface.setToolTip("ignored");
    EXPECT_TRUE(interface.parameters.empty());

    interface.addDatabase(4, 0, 0);
    interface.nameDatabase("WinLossBase");
    interface.addRadio("normal", true, 2, 1);
    interface.setToolTip("normal play");
    EXPECT_EQ(interface.parameters[0].intValue, 4);
    EXPECT_EQ(interface.parameters[0].linkName, "WinLossBase");
    // The tool tip came after the radio button was added, so it must not reach the database before
    // it.
    EXPECT_TRUE(interface.parameters[0].toolTip.empty());
    EXPECT_EQ(interface.parameters[1].toolTip, "normal play");
}

TEST(Interface, ApplyToLinksWritesOnlyLinkedVariables)
{
    Interface interface;
    int cycles = -1;
    bool normal = false;
    bool misere = false;
    bool check = false;
    std::string given = "old";

    interface.addDatabase(0, 0, 0);
    // This gives the database a name but no variable, so applying has to pass over it.
    interface.nameDatabase("WinLossBase");
    interface.addCheckBox("Activate check", true, 0, 2);
    interface.linkBool(check, "isCheck");
    interface.addLabel("Random check cycles :", 1, 2);
    interface.addInteger(0, 99, 7, 1, 3);
    interface.linkInt(cycles, "RandomCheckCycles");
    // This radio button is switched on but not linked, which is why normal stays false below.
    interface.addRadio("normal", true, 2, 1);
    interface.addRadio("misere", true, 2, 2);
    interface.linkBool(misere, "isMisere");
    interface.addTextField("0*5", 3, 0);
    interface.linkText(given, "GivenPosition");

    interface.applyToLinks();
    EXPECT_TRUE(check);
    EXPECT_EQ(cycles, 7);
    EXPECT_FALSE(normal);
    EXPECT_TRUE(misere);
    EXPECT_EQ(given, "0*5");
}

TEST(Interface, HiddenParametersCarryValuesBothWays)
{
    Interface interface;
    std::string result = "first";
    interface.addHidden("from panel");
    interface.linkText(result, "Result");
    // Hidden parameters have no place in the layout, which row and column -1 show.
    EXPECT_EQ(interface.parameters[0].row, -1);
    EXPECT_EQ(interface.parameters[0].column, -1);

    interface.applyToLinks();
    EXPECT_EQ(result, "from panel");

    result = "from module";
    interface.pullHidden();
    EXPECT_EQ(interface.parameters[0].text, "from module");

    // The copy holds the same pointer, so it sees later changes of the same variable.
    Interface copy = interface;
    result = "shared";
    copy.pullHidden();
    EXPECT_EQ(copy.parameters[0].text, "shared");
}
