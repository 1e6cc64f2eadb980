#include "setup/computation_setup.h"
#include "setup/module_registry.h"

#include <gtest/gtest.h>

namespace {

// Every test starts from the state of a fresh process, whatever ran before it.
class ResetBeforeEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { ComputationSetup::resetProcessState(); }
};

}

// Every test binary starts with the modules registered, as the programs do.
int main(int argc, char** argv)
{
    registerAllModules();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
    return RUN_ALL_TESTS();
}
