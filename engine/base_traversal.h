#ifndef VINX_ENGINE_BASE_TRAVERSAL_H
#define VINX_ENGINE_BASE_TRAVERSAL_H

#include "foundation/interface.h"
#include "vocabulary/module_numbers.h"

#include <memory>
#include <string>

class BaseNode;

// How the next node to expand is chosen, as a value-type envelope. The same type
// serves as the traversal of a computation and as the per-node traversal data.
class BaseTraversal {
public:
    BaseTraversal() = default;
    explicit BaseTraversal(int traversalNumber);
    BaseTraversal(const BaseTraversal& other);
    BaseTraversal(BaseTraversal&& other) noexcept = default;
    BaseTraversal& operator=(const BaseTraversal& other);
    BaseTraversal& operator=(BaseTraversal&& other) noexcept = default;
    virtual ~BaseTraversal();

    BaseTraversal* concrete() const { return p_baseTraversal.get(); }
    // True when both envelopes hold a traversal of the same class.
    bool isSameTraversal(const BaseTraversal& other) const;

    virtual BaseTraversal* clone() const;
    virtual void initNodeData();
    virtual void resetNodeData();
    virtual void initFromNode(const BaseNode& node);
    virtual bool isTreeNode() const;
    virtual std::string shortText() const;
    virtual std::string longText() const;
    virtual void nodeCompleted(int nodeId);
    virtual void start();
    virtual bool chooseNext();
    virtual Interface getInterface() const;

protected:
    std::unique_ptr<BaseTraversal> p_baseTraversal;

private:
    bool hasConcrete() const;
};

// Registry of traversal prototypes, in the fixed order of the traversal choice.
int registerTraversal(std::unique_ptr<BaseTraversal> prototype);
int traversalCount();

// The number of the depth-first traversal, which check computations always use.
extern int alphaBetaNumber;

#endif
