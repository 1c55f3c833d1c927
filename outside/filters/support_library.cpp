// The filter support library (isgdi32.so): loaded by the program from the
// import filter's folder for each conversion and handed to the import
// filter, which refuses to convert without it. It answers its version.
#include "filter_abi.h"

extern "C" __attribute__((visibility("default"))) uint32_t ISGGetVersion() { return FilterVersion(3, 2, 0); }
