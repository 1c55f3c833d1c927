// The converter's work behind its entry point: the options, the source by
// its extension, the result files and the error log.
#pragma once
#include <cstdint>

int32_t RunConversion(int32_t argc, char **argv);
