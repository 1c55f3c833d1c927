// The texts of saved paths that the Analysis sheet shows: a path's label
// ("Simulation Path 3"), its description (when it was made, how it ended,
// and for a simulation path its cycles) and the termination text alone.
#pragma once
#include <cstdint>
#include <string>

class PATH_RECORD;

// The type's text (strings 1397 to 1399, "Path Type Unknown" for any
// other type), a blank and the number.
std::string FormatPathLabel(int32_t type, int number);
// The creation time as the C library's ctime text without its line end,
// ", " and the termination text, and for a simulation path ", " and the
// cycles followed by " Cycles". A time the C library cannot show gives an
// empty date.
std::string FormatPathDescription(const PATH_RECORD &record);
// The C library's ctime text of the time without its line end; empty when
// it cannot show the time.
std::string CtimeText(int64_t seconds);
// Strings 1400 to 1402, "Termination Type Unknown" for any other value.
std::string TerminationText(int32_t termination);
