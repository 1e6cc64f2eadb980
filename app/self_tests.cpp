/*
 * Maps target names to test functions in one table, whose order is the running order; a single
 * target is chosen by its exact, case-sensitive name.
 */
#include "app/self_tests.h"

#include <array>
#include <utility>

namespace {

using Target = std::pair<const char*, void (*)()>;

// The size must match the rows: a spare entry would hold null pointers that both loops would use.
constexpr std::array<Target, 6> targets = {{
    {"StringConverter", testStringConverter},
    {"Sprouts", testSprouts},
    {"Board", testBoard},
    {"Cram", testCram},
    {"DotsBoxes", testDotsBoxes},
    {"Memory", testMemory},
}};

}

void runAllSelfTests()
{
    for (const Target& target : targets)
        target.second();
}

bool runSelfTestTarget(const std::string& name)
{
    for (const Target& target : targets) {
        if (name == target.first) {
            target.second();
            return true;
        }
    }
    return false;
}
