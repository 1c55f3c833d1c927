// Work whose recursion follows the nesting of the box tree. A long flow is
// a chain as deep as it is long, so a layout of a large diagram recurses
// further than the program's stack allows: such work runs on a thread of
// its own with a stack of the size asked for, while the calling thread
// waits for it. Nothing runs beside it, so it sees and leaves the program's
// state as a call on the calling thread would.
#pragma once
#include <cstddef>
#include <functional>

// Calls the work directly when the stack asked for is small, else on a
// thread with that stack; an exception of the work is rethrown here.
void RunOnDeepStack(size_t stackBytes, const std::function<void()> &work);
