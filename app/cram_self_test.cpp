#include "app/self_test_output.h"
#include "app/self_tests.h"

// Prints the title of the Cram target; the checks of Cram live in the unit tests.
void testCram()
{
    testTitle("Cram");
}
