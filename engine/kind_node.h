#ifndef VINX_ENGINE_KIND_NODE_H
#define VINX_ENGINE_KIND_NODE_H

#include "engine/base_node.h"

// The concrete base of a kind: Kind derives from KindNode<Kind> and gets both the clone
// and the in-place copy, by which the store reuses a node and the room of its texts and
// lists instead of allocating a new one on each copy.
template <typename Kind>
class KindNode : public BaseNode {
public:
    BaseNode* clone() const override { return new Kind(static_cast<const Kind&>(*this)); }
    bool copyState(const BaseNode& other) override
    {
        static_cast<Kind&>(*this) = static_cast<const Kind&>(other);
        return true;
    }
};

#endif
