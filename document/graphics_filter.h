// The program's binding to the graphics filters (outside/filters): loading
// and freeing the modules, calling each entry point by name, and the
// conversion that joins an import filter to an export filter. An entry
// point is looked up each time it is called; a missing one gives the
// result the callers treat as "not done".
#pragma once
#include "outside/filters/filter_abi.h"
#include <cstdint>
#include <string>

using FILTER_MODULE = void *;

// The module of a filter file given by full path; null when it cannot be loaded.
FILTER_MODULE FilterLoad(const std::string &file);
// The support library "isgdi32.so" from the folder of filterPath (up to its
// last slash); null when that folder has none. A path without a folder
// gives null: libraries are loaded by full path only.
FILTER_MODULE FilterLoadSupport(const std::string &filterPath);
// 1 for a null module, else 0.
int32_t FilterFree(FILTER_MODULE module);
int32_t FilterFreeSupport(FILTER_MODULE module);

// The setup handle, 0 on failure or when the entry point is missing.
intptr_t FilterCreateSetup(FILTER_MODULE module, int32_t a, int32_t b, int32_t c);
// The entry points' results, 1 when the entry point is missing.
int32_t FilterDestroySetup(FILTER_MODULE module, intptr_t setup);
int32_t FilterEscape(FILTER_MODULE module, intptr_t setup, int32_t code, int32_t size, const void *data,
                     int32_t x, int32_t y, int32_t z);
int32_t FilterEditSetup(FILTER_MODULE module, intptr_t setup, int32_t a, void *parent);
// 1 and the version; 0 and a version of 0 when the entry point is missing.
int32_t FilterGetVersion(FILTER_MODULE module, uint32_t *version);
// Stores the export filter's "dd_entry" in the I/O block of params and
// calls the import filter's "ImportFile"; its result (0 = success), 1 when
// either entry point is missing.
int32_t FilterConvert(FILTER_MODULE importModule, FILTER_MODULE exportModule, const std::string &source,
                      const std::string &target, FILTER_CONVERT_PARAMS *params);
// The callback is passed on as it is.
FilterStatusProc FilterCallbackInstance(void *instance, FilterStatusProc callback);
FilterStatusProc FilterCallbackRelease(FilterStatusProc callback);

// The short name of a filter file: the third to fifth characters of its
// file name in upper case when it has at least six ("expng9.flt" gives
// "PNG"), else empty.
std::string FilterNameOf(const std::string &file);
// The string id of a filter's error code, 0 for none.
uint32_t FilterErrorToMessageId(uint32_t code);
