/*
 * Fills a kind's tab with its check settings and database pairs, and turns a check base into the
 * normal one between cycles. The functions share one numbering rule: the check twin of base n is n
 * + 1.
 */
#include "kinds/check_pair.h"

#include "bases/base_registry.h"
#include "engine/computation_settings.h"
#include "foundation/diagnostic.h"

void addCheckParameters(Interface& interface)
{
    interface.addCheckBox("Activate check", false, 0, 2);
    interface.linkBool(isCheck, "isCheck");
    interface.addLabel("Random check cycles :", 1, 2);
    interface.addInteger(0, 99, 0, 1, 3);
    interface.linkInt(randomCheckCycles, "RandomCheckCycles");
}

void addDatabasePair(Interface& interface, int normalBase, int row, const std::string& prefix)
{
    interface.addDatabase(normalBase, row, 0);
    interface.nameDatabase(prefix + "Base");
    interface.addDatabase(normalBase + 1, row, 1);
    interface.nameDatabase(prefix + "Check");
}

void handOverCheckTwin(int normalBase)
{
    BaseRegistry& registry = BaseRegistry::instance();
    // Printed before the move, while both bases still have their own contents.
    Diagnostic() << registry.baseSize(normalBase) << " -> " << registry.baseSize(normalBase + 1);
    registry.moveCheckToNormal(normalBase + 1, normalBase);
}
