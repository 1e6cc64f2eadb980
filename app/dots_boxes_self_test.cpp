/*
 * Checks the text of Dots and Boxes positions after the steps that mark captures, open chains and
 * list children, and the answers of the pair and chain queries. Cases parse a string into a fresh
 * game, and numbers and truth values are turned into text for the comparison. The game's settings
 * are shared state, so testDotsBoxes resets them before the checks and puts the previous ones back
 * at the end.
 */
#include "app/self_test_output.h"
#include "app/self_tests.h"
#include "games/boards/dots_and_boxes.h"

#include <string>

namespace {

DotsAndBoxes parsed(const std::string& position)
{
    DotsAndBoxes game;
    game.setFromString(position);
    return game;
}

std::string yesNo(bool answer) { return answer ? "true" : "false"; }

void checkStartPositions()
{
    testSection("Start positions");
    // A side of n boxes takes 2n-1 characters, so five boxes give ALBLBLBLA, nine long. Corner
    // boxes are A, side boxes B and inner ones C, with L between neighbours and G in the gaps.
    const struct {
        int rows;
        int columns;
        const char* expected;
    } starts[] = {
        {2, 2, "ALA*LGLALAE"},
        {3, 3, "ALBLA*LGLGLBLCLBLGLGLALBLAE"},
        {5, 5, "ALBLBLBLA*LGLGLGLGLBLCLCLCLBLGLGLGLGLBLCLCLCLBLGLGLGLGLBLCLCLCLBLGLGLGLGLALBLBLBLAE"},
    };
    for (const auto& start : starts) {
        testComment("American " + std::to_string(start.rows) + " x " + std::to_string(start.columns) + " boxes");
        testCompare(DotsAndBoxes::americanString(start.rows, start.columns), start.expected);
    }
}

void checkCaptureMarking()
{
    testSection("Capture marking");
    // Marking changes letters: B becomes V, C becomes U and L becomes M. In the second case the
    // centre C has a single L, below it, and both are marked, while the B underneath, with an L on
    // either side, keeps its letter.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"BGA*GGLALAE", "VGA*GGLALAE"},
        {"ALBLA*LGGGLBGCGBLGLGLALBLAE", "ALBLA*LGGGLBGUGBLGMGLALBLAE"},
        {"AGBGA*LGGGLBGCGBLGLGLAGBGAE", "AGVGA*LGGGLBGUGBLGMGLAGVGAE"},
        {"AGCGA*LGLGGBGCGCLGLGLAGCLCE", "AGUGA*LGMGGBGUGULGMGMAGUMUE"},
        {"CLCLC*LGGGLCLCGCE", "UMUMU*MGGGMUMUGUE"},
        {"CLC*E", "UMU*E"},
    };
    for (const auto& example : cases) {
        testComment(std::string("Spread the capture in ") + example.before);
        DotsAndBoxes game = parsed(example.before);
        game.spreadCapture();
        testCompare(game.currentString(), example.after);
    }
}

void checkPairTests()
{
    // Positions shared with the second table show that neither answer implies the other:
    // AGBGA*LGGGLBGCGBLGLGLAGBGAE has a keep-sente pair but no double pair, and
    // AGCGA*LGLGGBGCGCLGLGLAGCLCE the reverse. Both questions are put after spreadCapture has
    // marked the position.
    const struct {
        const char* position;
        bool keepSente;
    } keepSente[] = {
        {"BGA*GGLALAE", false},
        {"ALBLA*LGGGLBGCGBLGLGLALBLAE", false},
        {"AGCGA*LGLGGBGCGCLGLGLAGCLCE", false},
        {"CLCLC*LGGGLCLCGCE", false},
        {"AGBGA*LGGGLBGCGBLGLGLAGBGAE", true},
        {"AGCGA*LGLGGBGCGBLGLGLAGCLCE", true},
        {"AGCGA*LGLGGBLCGCLGLGLAGCLCE", true},
    };
    testSection("Keep-sente coin pair");
    for (const auto& example : keepSente) {
        testComment(std::string("Keep-sente pair in ") + example.position);
        DotsAndBoxes game = parsed(example.position);
        game.spreadCapture();
        testCompare(yesNo(game.hasKeepSentePair()), yesNo(example.keepSente));
    }
    const struct {
        const char* position;
        bool doublePair;
    } doublePairs[] = {
        {"AGCGA*LGLGGBGCGCLGLGLAGCLCE", true},  {"AGCGA*LGLGGBGCGBLGLGLAGCLCE", true},
        {"AGCGA*LGLGGBLCGCLGLGLAGCLCE", true},  {"CLCGA*GGLGGCLCLCGGLGGAGCGAE", true},
        {"CLCLC*LGGGLCLCGCE", true},            {"BGA*GGLALAE", false},
        {"ALBLA*LGGGLBGCGBLGLGLALBLAE", false}, {"AGBGA*LGGGLBGCGBLGLGLAGBGAE", false},
        {"AGCGA*LGLGGBLCGCLGLGLAGCGCE", false}, {"AGCGA*LGLGGBGCLCLGLGGAGCGBE", false},
        {"AGCGA*GGLGGCLCLCGGLGGAGCGAE", false},
    };
    testSection("Double pair of coins");
    for (const auto& example : doublePairs) {
        testComment(std::string("Double pair in ") + example.position);
        DotsAndBoxes game = parsed(example.position);
        game.spreadCapture();
        testCompare(yesNo(game.hasDoublePair()), yesNo(example.doublePair));
    }
}

void checkChainOpening()
{
    testSection("Chain opening");
    // The number between J and K matches the coins removed: CLC*E loses both C's and gives J2K. In
    // the second case the lone B at the top goes, giving J1K, while the centre C and the B below
    // it are split off as BLC*F, the position that checkPendingPair expands.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"BGA*GGLALAE", "J1KGGA*GGLALAE"},
        {"AGBGA*LGGGLBGCGBLGLGLAGBGAE", "J1KAGGGA*LGGGLBGGGBLGGGLAGGGAEBLC*F"},
        {"CLC*E", "J2KGGG*E"},
    };
    for (const auto& example : cases) {
        testComment(std::string("Open the chains of ") + example.before);
        DotsAndBoxes game = parsed(example.before);
        game.openChain(-1, -1);
        testCompare(game.toString(), example.after);
    }
}

void checkLinearChains()
{
    testSection("Linear chain length");
    // In the positive cases the length equals the number of C's between the two end B's, so B, C,
    // B counts 1. BLC*LGLCLBE closes into a ring and gives -1.
    const struct {
        const char* position;
        int length;
    } cases[] = {
        {"BLCLC*GGGGLGGGGBE", 2},
        {"BLC*GGLGGBE", 1},
        {"BLC*LGLCLBE", -1},
        {"BLC*LGLCGBE", -1},
    };
    for (const auto& example : cases) {
        testComment(std::string("Linear chain length of ") + example.position);
        testCompare(std::to_string(parsed(example.position).linearChainLength()), std::to_string(example.length));
    }
}

void checkPendingPair()
{
    testSection("Pending pair");
    testComment("BLC*F has the child with the pair declined and the child with the pair taken");
    DotsAndBoxes game = parsed("BLC*F");
    game.computeStringChildren();
    std::string children;
    // Order counts: the children are joined as the game lists them, with a space before each but
    // the first.
    for (const std::string_view child : game.getStringChildren())
        children += (children.empty() ? "" : " ") + std::string(child);
    testCompare(children, "GGG*E J2KGGG*E");
}

}

void testDotsBoxes()
{
    testTitle("Dots and Boxes");
    // The checks rely on the default settings: chain opening on.
    const DotsSettings saved = dotsSettings();
    // The copy in saved must be taken before this assignment, and the restore must stay after the
    // last check.
    dotsSettings() = DotsSettings();
    checkStartPositions();
    checkCaptureMarking();
    checkPairTests();
    checkChainOpening();
    checkLinearChains();
    checkPendingPair();
    dotsSettings() = saved;
}
