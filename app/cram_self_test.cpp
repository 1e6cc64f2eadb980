#include "app/self_test_output.h"
#include "app/self_tests.h"

// Cram is checked by the unit tests; the target names its subject.
void testCram()
{
    testTitle("Cram");
}
