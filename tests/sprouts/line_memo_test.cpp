#include "foundation/error_receiver.h"
#include "foundation/error_slot.h"
#include "games/sprouts/line_memo.h"
#include "games/sprouts/position.h"
#include "games/sprouts/sprouts_codes.h"
#include "sprouts_test_support.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

using namespace spr;

namespace {

using Codes = std::vector<std::uint32_t>;

Codes keptFor(const LineMemo& memo, const Codes& region)
{
    std::span<const std::uint32_t> kept;
    if (!memo.find(region.data(), region.size(), kept))
        return {999};
    return Codes(kept.begin(), kept.end());
}

void keep(LineMemo& memo, const Codes& region, const Codes& result)
{
    memo.keep(region.data(), region.size(), result.data(), result.size());
}

// Shows errors on the test's own thread, which makes it the interface thread: a fatal
// error is then shown and the computation goes on.
class RecordingReceiver : public ErrorReceiver {
public:
    RecordingReceiver() { ErrorSlot::instance().attachReceiver(this); }
    ~RecordingReceiver() override { ErrorSlot::instance().detachReceiver(this); }
    void showError(const std::string& message, bool) override { shown.push_back(message); }
    std::vector<std::string> shown;
};

}

TEST(LineMemo, FindsExactlyTheRegionsKept)
{
    LineMemo memo;
    keep(memo, {0, 307, 309}, {0, 307, 309});
    keep(memo, {204, 0, 204, 307, 309}, {4, 0, 4, 307, 309});
    keep(memo, {1, 307, 309}, {});
    EXPECT_EQ(keptFor(memo, {204, 0, 204, 307, 309}), (Codes {4, 0, 4, 307, 309}));
    EXPECT_EQ(keptFor(memo, {0, 307, 309}), (Codes {0, 307, 309}));
    EXPECT_EQ(keptFor(memo, {1, 307, 309}), Codes {});
    for (const Codes& unknown : {Codes {0, 307}, Codes {0, 307, 309, 309}, Codes {205, 0, 204, 307, 309}, Codes {}})
        EXPECT_EQ(keptFor(memo, unknown), Codes {999});
    EXPECT_EQ(memo.entries(), 3u);
}

TEST(LineMemo, MemoryStaysBounded)
{
    // Four slots hold two entries; a pool of ten codes holds two pairs of five.
    LineMemo memo(4, 10);
    keep(memo, {0, 307, 309}, {0, 1});
    keep(memo, {1, 307, 309}, {1, 1});
    EXPECT_EQ(memo.entries(), 2u);
    keep(memo, {2, 307, 309}, {2, 1});
    EXPECT_EQ(memo.entries(), 1u);
    EXPECT_EQ(keptFor(memo, {0, 307, 309}), Codes {999});
    EXPECT_EQ(keptFor(memo, {2, 307, 309}), (Codes {2, 1}));
    keep(memo, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4});
    EXPECT_EQ(keptFor(memo, {0, 1, 2, 3, 4, 5}), Codes {999});
    EXPECT_EQ(keptFor(memo, {2, 307, 309}), (Codes {2, 1}));
}

TEST(LineMemo, AStepThatReportedAnErrorReportsItEveryTime)
{
    struct Case {
        Line line;
        std::string error;
    };
    // A boundary already holding the last 1-boundary letter has no code left for the
    // letter it sees twice (a region step); a land may hold too many letters.
    const std::vector<Case> cases = {
        {{ThreeLives, FirstTwoRegionLetter, TwoLives, FirstTwoRegionLetter, LastOneBoundaryLetter, BoundaryEnd,
          RegionEnd, LandEnd, PositionEnd},
         "Boundary::distinguish_vertices : 1-boundary letters capacity overflow"},
        {tooManySharedLetters(), "Representation::rename_in_order : 2-region letters capacity overflow"},
    };
    for (const Case& example : cases) {
        RecordingReceiver receiver;
        std::vector<std::size_t> reported;
        for (int time = 0; time < 2; ++time) {
            Position position;
            position.setFromLine(example.line);
            position.normalize();
            reported.push_back(receiver.shown.size());
        }
        ASSERT_GE(reported[0], 1u) << example.error;
        EXPECT_EQ(reported[1], 2 * reported[0]) << example.error;
        EXPECT_EQ(receiver.shown, std::vector<std::string>(reported[1], example.error));
    }
}
