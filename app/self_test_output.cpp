/*
 * Prints the lines of the self-tests and keeps one running tally of their verdicts. Only
 * testOutput and testCompare add to it, once per call, and nothing resets it, so the summary
 * covers all checks since the program started.
 */
#include "app/self_test_output.h"

#include <iostream>

namespace {

TestCounts counts;

void count(bool ok)
{
    ++(ok ? counts.passed : counts.failed);
}

}

const TestCounts& testCounts()
{
    return counts;
}

void testSummary()
{
    std::cout << counts.passed << " passed, " << counts.failed << " failed" << std::endl;
}

void testTitle(const std::string& title)
{
    std::cout << '\n' << "====== " << title << " ===================" << std::endl;
}

void testSection(const std::string& name)
{
    std::cout << "------ " << name << " ------" << std::endl;
}

void testComment(const std::string& text)
{
    std::cout << "Comment : " << text << std::endl;
}

void testOutput(const std::string& text, bool ok)
{
    count(ok);
    std::cout << "Output  : " << text << (ok ? " ... [OK]" : " ... [Failed]") << std::endl;
}

void testCompare(const std::string& actual, const std::string& expected)
{
    // Counted once, before printing; only a failure shows the expected text as well.
    count(actual == expected);
    if (actual == expected)
        std::cout << "Output  : " << actual << " ... [OK]" << std::endl;
    else
        std::cout << "Output  : " << actual << " != " << expected << " ... [Failed]" << std::endl;
}
