#ifndef VINX_KINDS_SCORE_NODE_H
#define VINX_KINDS_SCORE_NODE_H

#include "engine/kind_node.h"
#include "kinds/score_range.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class DotsAndBoxes;
class ScoreOffers;
class ScoreTable;

// Dots-and-Boxes by score: a node is a position with a contract c, a Win when the player
// to move can make sure of at least c of the coins still on the board. The root of a
// score search raises its contract after each Win; its score is the last contract reached.
// Coins that a move hands to the opponent come in the child's prefix "J…K", and the
// child's contract is set so that the child loses exactly when the parent reaches c.
class ScoreNode : public KindNode<ScoreNode> {
public:
    enum Part { GivenContract = 0, FindScore = 1 };

    std::string position;
    unsigned char contract = 0;
    signed char result;
    // The root of a score search: the largest contract proved reached, and the smallest
    // proved missed (0 while none is).
    unsigned char reached = 0;
    unsigned char missed = 0;

    static bool computeOutcome;
    static int startContractPart;
    static bool lossOnly;
    static bool sepWL;
    static bool useWinPurge;
    static int winPurge;
    static int scoreBase;
    static int scoreAuxBase;
    static int scoreWBase;
    // Megabytes of the table of the search's win bounds; 0 keeps them in ScoreWBase.
    static int scoreTableMegabytes;
    // With the table on, the search's loss bounds go to the table too, so that memory
    // stops at the table; the databases then hold the root's bounds only.
    static bool lossesInTable;
    // The first player's score that a score search tests first, then steps from towards
    // the score; below 0, half the coins of the board.
    static int scoreGuess;
    // Children of the run dropped as offers never better than a sibling.
    static std::uint64_t droppedOffers;
    // Children made on the packed form where it serves; off, on the text path alone, so
    // that tests can hold one path against the other.
    static bool usePackedForm;
    // Coins of the start position's own prefix, which belong to the first player.
    static int startCoins;
    // Coins of the start position, its prefix included: the boxes of the whole game.
    static int startBoxes;
    // A job of a shared run asks whether the player to move reaches this contract from its
    // position, a child of the master's start; -1 asks the kind's own question.
    static int askedContract;

    // A child of the start position and the contract it is asked at.
    struct ContractChild {
        std::string position;
        int contract;
    };
    // The contract of the start's board that its search tests first: the one asked, or
    // the first guess of a score search.
    static int firstStartContract();
    // The start position's result at a contract of its board, when the databases or its
    // children decide it at once; otherwise Unknown, and its children that remain, in the
    // order the search tries them, each with its contract.
    static signed char startAtContract(int contract, std::vector<ContractChild>& children);

    ScoreNode();

    // Forgets the start position's coins and the calling thread's kept games.
    static void resetRunState();

    int initialPart() override { return computeOutcome ? GivenContract : FindScore; }
    unsigned possibleGames() override { return familyBit(StringsAndCoinsFamily); }
    void createBases() override;
    bool tryImmediateResult() override;
    bool computeChildren(std::vector<BaseNode>& children) override;
    void computeResultFromChildren(const std::vector<BaseNode>& children) override;
    bool updateWithChild(const BaseNode& child) override;
    bool resultIsComplete() override;
    void computeMoveOrdering() override;
    Interface getInterface() override;
    void initStartPosition() override;
    std::string startFault() override;
    std::string resultString() override;
    std::vector<std::string> positionInfo(const std::string& positionText) override;
    std::vector<std::string> displayStrings() override;
    std::string displayColor() override { return "transparent"; }
    std::string shortName() override { return getPart() == FindScore ? "FnS" : "GvC"; }
    std::string positionString() override;
    std::string resultLetter() override { return result == 0 ? "L" : "G"; }
    void promoteCheckBases() override;
    std::string startPositionText() override;
    std::string extraColumnTitle() override { return "Contract"; }
    bool mergeByteValue(const std::string& positionText, unsigned char stored, unsigned char fromFile,
                        int baseNumber, bool checkFlag) override;
    bool mergeStringValue(const std::string& positionText, const std::string& stored, const std::string& fromFile,
                          int baseNumber, bool checkFlag) override;
    std::string fileKey(const std::string& key) override { return storedKey(key); }
    bool keysArePositions() override { return true; }
    std::string resultInWords() override;
    bool childValue(const std::string& child, const std::string& normalized, std::string& value, int& rank) override;

    // The database key of a position: its compact text when compression is on.
    static std::string keyOf(const std::string& positionText);
    // A key read from a file, in the form that the compression setting asks for.
    static std::string storedKey(const std::string& key);
    // The bounds the databases hold for a key; known tells whether either holds it.
    static ScoreRange knownRange(const std::string& key, bool check, bool& known);
    // What the player to move in position is sure of, from the databases, counted over
    // the boxes still in play; false when the databases do not hold it.
    static bool playerRange(const std::string& position, int& low, int& high, int& boxes);
    // The same for the player who moves from parent to child.
    static bool moverRange(const std::string& parent, const std::string& child, int& low, int& high, int& boxes);
    // The number of a prefix "J…K" at the front of text, removed from it; 0 without one.
    static int takePrefix(std::string& text);
    // The score of the first player for a score found on the board of the start position.
    static int firstPlayerScore(int boardScore) { return boardScore + startCoins; }
    // The table of the win bounds that only guide the search, of the computing thread.
    static ScoreTable& table();
    // The key of the win table's file among the databases of the Score kind.
    static constexpr const char* tableKey = "ScoreTable";
    // Adds a saved win table to the table of the size scoreTableMB sets, which the next
    // computation then keeps instead of starting empty; the answer is an error text.
    static std::string loadTable(const QString& fileName, std::string& notice);
    // Writes the win table; the answer is why it was not written, empty when it was.
    static std::string saveTable(const QString& fileName);

private:
    // A loaded table that the next computation keeps.
    static bool keepLoadedTable;
    // The start position without its prefix, whose bounds stay in the databases.
    static std::string rootPosition;
    // The contract that a score search of a board of that many coins tests first.
    static int firstContract(int coins);
    // Takes the root's result at its contract into its bounds; true once they meet.
    bool boundsMeet();
    // Drops the children that only offer coins that a sibling hands over outright; margin
    // is the coins the player to move can spare.
    static void dropDominatedOffers(std::vector<BaseNode>& children, const ScoreOffers& handedSiblings, int margin);
    class PackedJudge;
    static ScoreNode& appendChild(std::vector<BaseNode>& children, int childContract, const std::string& text);

    // The immediate result of the couple of a built game and this contract.
    signed char immediateResult(const DotsAndBoxes& game, bool check) const;
    static signed char immediateResultOf(const DotsAndBoxes& game, const std::string& position, int contract,
                                         bool check);
    // Whether this node's bounds go to the table rather than the databases.
    bool boundsGoToTable() const;
    // The same from the position's score range.
    static signed char rangedResult(int range, const std::string& position, int contract, bool check);
    // The children made on the packed form of the position, without a text but for the keys;
    // false when that form does not serve (a check computation, plain turns, a position too
    // large), and the text path makes them. decided tells what computeChildren answers.
    bool computePackedChildren(std::vector<BaseNode>& children, bool& decided);
    // Stores that the player to move reaches the contract from a position of that many coins.
    void storeWinBound(int coins);
    static void reportTable();
    static void storeRange(const std::string& key, const ScoreRange& range, bool check);
    // Reports, during a check computation, how a re-proved range of a key meets the normal bases.
    static void compareWithNormalBases(const std::string& key, const ScoreRange& proved, bool provedLoss);
};

#endif
