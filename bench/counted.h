// Around the timed work of a benchmark: under callgrind started with
// --collect-atstart=no, that work alone is counted.
#pragma once
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define KV_TOGGLE_COUNTING() CALLGRIND_TOGGLE_COLLECT
#else
#define KV_TOGGLE_COUNTING() ((void)0)
#endif

namespace kvbench {

class COUNTED {
public:
    COUNTED() { KV_TOGGLE_COUNTING(); }
    ~COUNTED() { KV_TOGGLE_COUNTING(); }
    COUNTED(const COUNTED &) = delete;
    COUNTED &operator=(const COUNTED &) = delete;
};

} // namespace kvbench
