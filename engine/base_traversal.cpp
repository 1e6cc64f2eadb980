/*
 * Implements the envelope around a concrete traversal: operations are passed on to the held
 * object, and copying an envelope clones that object, so no two envelopes share one. A traversal
 * number is the index of a prototype in a registry, so prototypes must be registered before an
 * envelope is built by number. Static lookup and forwarding both tolerate a missing object by
 * logging a diagnostic and falling back to a neutral result.
 */
#include "engine/base_traversal.h"

#include "engine/node_store.h"
#include "foundation/diagnostic.h"

#include <typeinfo>
#include <vector>

int alphaBetaNumber = AlphaBetaTraversal;

namespace {

// Built on first use, so prototypes can be registered during static initialisation whatever the
// order of the source files.
std::vector<std::unique_ptr<BaseTraversal>>& prototypes()
{
    static std::vector<std::unique_ptr<BaseTraversal>> list;
    return list;
}

}

int registerTraversal(std::unique_ptr<BaseTraversal> prototype)
{
    prototypes().push_back(std::move(prototype));
    return static_cast<int>(prototypes().size()) - 1;
}

bool BaseTraversal::isSameTraversal(const BaseTraversal& other) const
{
    const BaseTraversal* mine = p_baseTraversal.get();
    const BaseTraversal* theirs = other.p_baseTraversal.get();
    return mine && theirs && typeid(*mine) == typeid(*theirs);
}

int traversalCount()
{
    return static_cast<int>(prototypes().size());
}

BaseTraversal::BaseTraversal(int traversalNumber)
{
    // An unknown number leaves the envelope empty.
    if (traversalNumber < 0 || traversalNumber >= traversalCount()) {
        Diagnostic() << "BaseTraversal error : unknown traversal";
        return;
    }
    p_baseTraversal.reset(prototypes()[traversalNumber]->clone());
}

BaseTraversal::BaseTraversal(const BaseTraversal& other)
    : p_baseTraversal(other.p_baseTraversal ? other.p_baseTraversal->clone() : nullptr)
{
}

BaseTraversal& BaseTraversal::operator=(const BaseTraversal& other)
{
    if (this != &other)
        p_baseTraversal.reset(other.p_baseTraversal ? other.p_baseTraversal->clone() : nullptr);
    return *this;
}

BaseTraversal::~BaseTraversal() = default;

// A concrete class that does not override an operation also ends here: its own pointer is null, so
// the base version logs and does nothing instead of forwarding again.
bool BaseTraversal::hasConcrete() const
{
    if (p_baseTraversal)
        return true;
    Diagnostic() << "BaseTraversal::p_baseTraversal is Null. Segmentation Fault is going to occur.";
    return false;
}

BaseTraversal* BaseTraversal::clone() const
{
    return new BaseTraversal(*this);
}

void BaseTraversal::initNodeData()
{
    if (hasConcrete())
        p_baseTraversal->initNodeData();
}

void BaseTraversal::resetNodeData()
{
    if (hasConcrete())
        p_baseTraversal->resetNodeData();
}

void BaseTraversal::initFromNode(const BaseNode& node)
{
    if (hasConcrete())
        p_baseTraversal->initFromNode(node);
}

bool BaseTraversal::isTreeNode() const
{
    return hasConcrete() ? p_baseTraversal->isTreeNode() : false;
}

std::string BaseTraversal::shortText() const
{
    return hasConcrete() ? p_baseTraversal->shortText() : std::string();
}

std::string BaseTraversal::longText() const
{
    return hasConcrete() ? p_baseTraversal->longText() : std::string();
}

void BaseTraversal::nodeCompleted(int nodeId)
{
    if (hasConcrete())
        p_baseTraversal->nodeCompleted(nodeId);
}

void BaseTraversal::start()
{
    if (!hasConcrete())
        return;
    // Set before the concrete start runs, and only when there is a traversal to run.
    NodeStore::instance().setPnActive(true);
    p_baseTraversal->start();
}

bool BaseTraversal::chooseNext()
{
    return hasConcrete() ? p_baseTraversal->chooseNext() : false;
}

Interface BaseTraversal::getInterface() const
{
    return hasConcrete() ? p_baseTraversal->getInterface() : Interface();
}
