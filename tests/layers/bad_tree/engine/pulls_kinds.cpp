#include "engine/fine.h"
#include "kinds/win_loss_node.h"
