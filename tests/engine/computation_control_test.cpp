/*
 * Checks the signals by which a running search is steered from outside: stop, zap to a level, and
 * jump to a requested node. The control object is a single shared instance, so the tests reset it
 * before they rely on its depth or pending requests. A search reports its depth by incrementing
 * and decrementing it, and polls for an answer that depends on that depth. The last test covers
 * the registry of traversals.
 */
#include "engine/base_traversal.h"
#include "engine/computation_control.h"
#include "foundation/diagnostic.h"

#include <gtest/gtest.h>

namespace {

void setDepth(int depth)
{
    ComputationControl& control = ComputationControl::instance();
    // The reset drops requests left by an earlier case and takes the depth back to 0 before it is
    // counted up.
    control.resetControl();
    for (int i = 0; i < depth; ++i)
        control.incrementDepth();
}

}

TEST(ComputationControl, PollAnswersStopZapAndContinue)
{
    struct Case {
        int depth;
        int zapLevel;
        bool backward;
        int first;
        int second;
    };
    // A zap level of 0 means that no request is made. At depth 3, a zap to level 1 keeps answering
    // LeaveLevel, because the search is still too deep. A zap to level 3 is used up by the first
    // poll, and one to level 5 has no effect at this depth.
    const Case cases[] = {
        {3, 0, false, ComputationControl::Continue, ComputationControl::Continue},
        {3, 1, false, ComputationControl::LeaveLevel, ComputationControl::LeaveLevel},
        {3, 3, false, ComputationControl::NextChild, ComputationControl::Continue},
        {3, 3, true, ComputationControl::PreviousChild, ComputationControl::Continue},
        {3, 5, false, ComputationControl::Continue, ComputationControl::Continue},
    };
    ComputationControl& control = ComputationControl::instance();
    for (const Case& c : cases) {
        setDepth(c.depth);
        if (c.zapLevel)
            control.requestZap(c.zapLevel, c.backward);
        EXPECT_EQ(control.pollControl(), c.first) << c.zapLevel;
        EXPECT_EQ(control.pollControl(), c.second) << c.zapLevel;
    }
    setDepth(2);
    // The zap matches the current depth and would answer NextChild, but the stop request takes
    // precedence.
    control.requestZap(2, false);
    control.setStopRequested(true);
    EXPECT_EQ(control.pollControl(), ComputationControl::Stop);
    // Clears the stop request, which would otherwise stay in the shared instance.
    control.resetControl();
}

TEST(ComputationControl, PendingZapIsKeptAndDepthNeverNegative)
{
    ComputationControl& control = ComputationControl::instance();
    setDepth(2);
    control.requestZap(2, true);
    // The first request wins until it is polled, so the answer is still the backward one.
    control.requestZap(2, false);
    EXPECT_EQ(control.pollControl(), ComputationControl::PreviousChild);

    setDepth(0);
    control.decrementDepth();
    EXPECT_EQ(control.depth(), 0);
    // If the depth had dropped to -1, this step would give 0 instead of 1.
    control.incrementDepth();
    EXPECT_EQ(control.depth(), 1);
}

TEST(ComputationControl, RequestedNodeIsTakenOnce)
{
    ComputationControl& control = ComputationControl::instance();
    control.resetControl();
    // -1 means that no node is requested. Taking a request also clears it.
    EXPECT_EQ(control.takeRequestedNode(), -1);
    control.setRequestedNode(12);
    EXPECT_EQ(control.takeRequestedNode(), 12);
    EXPECT_EQ(control.takeRequestedNode(), -1);
}

TEST(BaseTraversal, RegistryAndUnknownNumber)
{
    EXPECT_EQ(traversalCount(), 4);
    EXPECT_EQ(BaseTraversal(PnSearchTraversal).getInterface().name, "PN-Search");
    EXPECT_EQ(BaseTraversal(AlphaBetaTraversal).getInterface().name, "Alpha-beta");
    EXPECT_EQ(BaseTraversal(DepthFirstPnTraversal).getInterface().name, "DF-PN");
    EXPECT_EQ(BaseTraversal(AutomaticChoice).getInterface().name, "Automatic");
    // The separate constant must stay equal to the registry number of alpha-beta.
    EXPECT_EQ(alphaBetaNumber, AlphaBetaTraversal);

    DiagnosticCapture capture;
    // With four traversals numbered from 0, 4 is the first unknown number. The constructor prints
    // the first message, and the call on the empty envelope prints the second and answers false.
    BaseTraversal unknown(4);
    EXPECT_FALSE(unknown.isTreeNode());
    EXPECT_EQ(capture.text(),
              "BaseTraversal error : unknown traversal\n"
              "BaseTraversal::p_baseTraversal is Null. Segmentation Fault is going to occur.\n");
}
