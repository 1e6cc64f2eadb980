#include "setup/module_registry.h"

#include <gtest/gtest.h>

// Every test binary starts with the modules registered, as the programs do.
int main(int argc, char** argv)
{
    registerAllModules();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
