// The program-wide request that ends an analysis, a simulation or the play
// of a path: the progress dialog raises it (its Stop button, closing it),
// the runs read it after each dispatch of the waiting messages, and a new
// progress dialog lowers it. Everything runs on one thread.
#pragma once
#include <cstdint>

extern intptr_t STOP_REQUEST;
