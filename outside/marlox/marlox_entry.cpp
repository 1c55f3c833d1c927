// The library's one exported entry point.
#include "converter.h"

extern "C" __attribute__((visibility("default"))) int32_t mainproc(int32_t argc, char **argv, void *)
{
    return RunConversion(argc, argv);
}
