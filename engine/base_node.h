#ifndef VINX_ENGINE_BASE_NODE_H
#define VINX_ENGINE_BASE_NODE_H

#include "foundation/interface.h"
#include "vocabulary/module_numbers.h"
#include "vocabulary/move_ordering.h"

#include <memory>
#include <string>
#include <vector>

// A computation kind: what a result is and how it follows from the children's.
// BaseNode is both the abstract base of the kinds and the value-type envelope the
// engine stores; the envelope forwards every operation to its concrete node.
class BaseNode {
public:
    BaseNode() = default;
    BaseNode(int kindNumber, int part);
    BaseNode(const BaseNode& other);
    BaseNode(BaseNode&& other) noexcept = default;
    BaseNode& operator=(const BaseNode& other);
    BaseNode& operator=(BaseNode&& other) noexcept = default;
    virtual ~BaseNode();

    bool isEmpty() const { return !p_baseNode; }
    int getPart() const { return p_baseNode ? p_baseNode->part : part; }
    void setPart(int value) { (p_baseNode ? p_baseNode->part : part) = value; }
    MoveOrdering& ordering() { return p_baseNode ? p_baseNode->moveOrdering : moveOrdering; }
    const MoveOrdering& ordering() const { return p_baseNode ? p_baseNode->moveOrdering : moveOrdering; }
    // The concrete node, for the kind that needs its own fields back.
    BaseNode* concrete() { return p_baseNode.get(); }
    const BaseNode* concrete() const { return p_baseNode.get(); }

    // Makes this envelope a copy of other; the concrete node is reused, with the room of its
    // texts and lists, when it is of the same kind and the kind knows how to copy its state.
    void copyFrom(const BaseNode& other);
    // Empties the envelope; the calling thread keeps its concrete node to build a later
    // node of the same kind in it.
    static void recycle(BaseNode& node);

    virtual BaseNode* clone() const;
    // Copies the state of other, a concrete node of the same class; false when the kind
    // leaves copying to clone.
    virtual bool copyState(const BaseNode& other);
    virtual int initialPart();
    virtual unsigned possibleGames();
    virtual void createBases();
    virtual bool tryImmediateResult();
    virtual bool computeChildren(std::vector<BaseNode>& children);
    virtual void computeResultFromChildren(const std::vector<BaseNode>& children);
    virtual bool updateWithChild(const BaseNode& child);
    virtual bool resultIsComplete();
    virtual void computeMoveOrdering();
    virtual Interface getInterface();
    virtual void initStartPosition();
    // Why the kind cannot compute the published start position with its settings, or an
    // empty text: a limit of its records, a setting beyond the position.
    virtual std::string startFault();
    virtual std::string resultString();
    virtual std::vector<std::string> positionInfo(const std::string& position);
    virtual std::vector<std::string> displayStrings();
    virtual std::string displayColor();
    virtual std::string shortName();
    virtual std::string positionString();
    virtual std::string resultLetter();
    virtual int pnHeuristic();
    virtual void promoteCheckBases();
    virtual bool isLockedComputation();
    virtual std::string startPositionText();
    virtual std::string extraColumnTitle();
    virtual bool mergeByteValue(const std::string& position, unsigned char stored, unsigned char fromFile,
                                int baseNumber, bool checkFlag);
    virtual bool mergeStringValue(const std::string& position, const std::string& stored,
                                  const std::string& fromFile, int baseNumber, bool checkFlag);
    // A key read from a file of one of the kind's databases, in the form the kind stores.
    virtual std::string fileKey(const std::string& position);
    // The root's result in words, after the result text; empty when the text says it all.
    virtual std::string resultInWords();
    // What the databases give a child of the start position (child as the game writes it,
    // normalized its normal form): a value text and a rank, smaller for better moves.
    // False when they know nothing of it.
    virtual bool childValue(const std::string& child, const std::string& normalized, std::string& value, int& rank);
    // Whether the keys of the kind's databases are position texts of the games it
    // computes, so that a file's keys can be checked by the games.
    virtual bool keysArePositions();

    // Sorts freshly made children by their move ordering, optionally dropping
    // consecutive children with equal position texts, then empties their records.
    static void sortChildren(std::vector<BaseNode>& children, bool removeDuplicates);

    // True when a comes before b; keys are compared only when useKey is set.
    static bool orderedBefore(const MoveOrdering& a, const MoveOrdering& b, bool useKey);

protected:
    std::unique_ptr<BaseNode> p_baseNode;
    int part = 0;
    MoveOrdering moveOrdering;

private:
    bool hasConcrete() const;
};

// Registry of node-kind prototypes, in the fixed order of the computation tabs.
int registerNodeKind(std::unique_ptr<BaseNode> prototype);
int nodeKindCount();

// Hidden texts shared with the interface: the start position shown with a result,
// and the last result text.
extern std::string initPositionText;
extern std::string resultText;

// The chosen game's title of its start position, the default start-position text
// of a kind; provided by the layer that knows the games.
extern std::string (*startPositionTitleSource)();

// The root of the current run.
BaseNode& rootNode();

#endif
