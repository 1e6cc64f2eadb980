#ifndef VINX_ENGINE_AUTOMATIC_TRAVERSAL_H
#define VINX_ENGINE_AUTOMATIC_TRAVERSAL_H

#include "engine/no_traversal.h"

// The choice "Automatic": the setup replaces it, before a run, by the traversal measured
// fastest for the game, the kind and the size. Run as it is, it searches as Alpha-beta.
class AutomaticTraversal : public NoTraversal {
public:
    BaseTraversal* clone() const override { return new AutomaticTraversal(*this); }
    Interface getInterface() const override;
};

#endif
