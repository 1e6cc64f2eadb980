#include "app/self_test_output.h"
#include "app/self_tests.h"

// The board tables are checked by the unit tests; the target names its subject.
void testBoard()
{
    testTitle("Board");
}
