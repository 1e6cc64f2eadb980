#ifndef VINX_APP_SELF_TEST_OUTPUT_H
#define VINX_APP_SELF_TEST_OUTPUT_H

#include <string>

// The only ways a self-test target prints: one line each on standard output.
void testTitle(const std::string& title);
void testSection(const std::string& name);
void testComment(const std::string& text);
void testOutput(const std::string& text, bool ok);
void testCompare(const std::string& actual, const std::string& expected);

// The checks printed so far by testOutput and testCompare, by their verdict.
struct TestCounts {
    int passed = 0;
    int failed = 0;
};
const TestCounts& testCounts();
// Ends a run with "N passed, N failed".
void testSummary();

#endif
