#ifndef VINX_APP_SELF_TESTS_H
#define VINX_APP_SELF_TESTS_H

#include <string>

// Runs every self-test target in the fixed order.
void runAllSelfTests();

// Runs the target of that exact name; returns false when there is none.
bool runSelfTestTarget(const std::string& target);

// The targets, one per subject.
void testStringConverter();
void testSprouts();
void testBoard();
void testCram();
void testDotsBoxes();
void testMemory();

#endif
