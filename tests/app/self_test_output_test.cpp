/*
 * Makes a fixed series of self-test calls with stdout captured and compares the exact text and the
 * counts.
 */
#include "app/self_test_output.h"

#include <gtest/gtest.h>

TEST(SelfTestOutput, EveryCheckIsCountedByItsVerdictAndSummed)
{
    testing::internal::CaptureStdout();
    testTitle("Title");
    testComment("not a check");
    testOutput("good", true);
    testOutput("bad", false);
    testCompare("same", "same");
    testCompare("actual", "expected");
    testCompare("again", "other");
    testSummary();
    const std::string output = testing::internal::GetCapturedStdout();
    // The passes are "good" and "same", the failures "bad" and the two unequal pairs. The title
    // and the comment count as neither, and the summary prints these same numbers.
    EXPECT_EQ(testCounts().passed, 2);
    EXPECT_EQ(testCounts().failed, 3);
    EXPECT_EQ(output,
              "\n====== Title ===================\n"
              "Comment : not a check\n"
              "Output  : good ... [OK]\n"
              "Output  : bad ... [Failed]\n"
              "Output  : same ... [OK]\n"
              "Output  : actual != expected ... [Failed]\n"
              "Output  : again != other ... [Failed]\n"
              "2 passed, 3 failed\n");
}
