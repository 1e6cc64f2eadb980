#include "app/self_test_output.h"
#include "app/self_tests.h"

// Prints the title of the Board target; the checks of the boards live in the unit tests.
void testBoard()
{
    testTitle("Board");
}
