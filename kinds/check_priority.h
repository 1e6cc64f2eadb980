#ifndef VINX_KINDS_CHECK_PRIORITY_H
#define VINX_KINDS_CHECK_PRIORITY_H

// The priority of a child in a check computation, from the outcome the normal
// databases hold for it: losing children first, then winning ones, then the rest;
// random within each group while the check cycles shuffle the children.
unsigned char checkPriority(signed char outcomeInNormalBase);

#endif
