// The calls between the program's graphics-filter binding and the filter
// modules (shared libraries named *.flt in the program folder, beside the
// support library isgdi32.so). Every filter exports, by name:
//   CreateSetup, DestroySetup, EscapeSetup, EditSetup, IMSGetFilterVersion;
// an import filter also ImportFile, an export filter also dd_entry.
// These blocks live in memory for one conversion only; they keep the
// field order of the 32-bit layout, with pointers at their native size.
#pragma once
#include <cstdint>

// The status callback the filters report through (see the binding):
// (status, type, kind, value1, value2, value3, ten 32-bit arguments).
using FilterStatusProc = int32_t (*)(intptr_t status, int32_t type, int32_t kind, int32_t value1,
                                     int32_t value2, int32_t value3, const int32_t *args);

// Pixels handed from the import filter to the export filter: 32-bit
// 0xAARRGGBB, rows of stride bytes, top row first.
struct FILTER_RASTER {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    const uint8_t *bits = nullptr;
};

struct FILTER_IO_BLOCK;
// The export entry point: writes the raster into the target file; 0 on success.
using FilterExportProc = int32_t (*)(intptr_t exportSetup, const FILTER_RASTER *raster,
                                     const char *target, FILTER_IO_BLOCK *io);

// Field order of the 60-byte block: reserved, status handle, status
// callback, the export entry point, reserved to the block value; the rest 0.
struct FILTER_IO_BLOCK {
    int32_t reserved0 = 0;
    intptr_t status = 0;                 // 0 when no progress window was opened
    FilterStatusProc callback = nullptr;
    FilterExportProc exportEntry = nullptr;
    int32_t reserved[8] = {};
    int32_t blockValue = 0;
    int32_t reserved2[2] = {};
};

// Field order of the 36-byte parameters: reserved, import setup, export
// setup, three empty strings, the I/O block, the parameter value, 0.
struct FILTER_CONVERT_PARAMS {
    int32_t reserved0 = 0;
    intptr_t importSetup = 0;
    intptr_t exportSetup = 0;
    const char *text1 = "";
    const char *text2 = "";
    const char *text3 = "";
    FILTER_IO_BLOCK *io = nullptr;
    int32_t parameterValue = 0;
    int32_t reserved1 = 0;
};

// Escape codes the program sends.
constexpr int32_t FILTER_ESCAPE_OPTIONS = 44; // two int32: 242 and the JPEG quality
constexpr int32_t FILTER_ESCAPE_VALUE = 81;   // one int32 from the caller
constexpr int32_t FILTER_ESCAPE_SUPPORT = 82; // the support library's module handle
constexpr int32_t FILTER_OPTIONS_TAG = 242;

// Callback types and kinds.
constexpr int32_t FILTER_REPORT_PROGRESS = 0;
constexpr int32_t FILTER_REPORT_NOTICE = 1;
constexpr int32_t FILTER_REPORT_WARNING = 2;
constexpr int32_t FILTER_REPORT_ERROR = 3;

// Filter result codes (0 is success); the binding turns them into texts.
constexpr int32_t FILTER_OK = 0;
constexpr int32_t FILTER_ERR_BAD_SETUP = 1;
constexpr int32_t FILTER_ERR_READ = 2;     // the source could not be read
constexpr int32_t FILTER_ERR_WRITE = 3;    // the target could not be written
constexpr int32_t FILTER_ERR_CANCELLED = 4;
constexpr int32_t FILTER_ERR_TOO_LARGE = 5; // the picture exceeds the raster limit

// Filter version: major in the top byte, minor in the next, build below.
constexpr uint32_t FilterVersion(uint32_t major, uint32_t minor, uint32_t build)
{
    return (major << 24) | (minor << 16) | (build & 0xFFFF);
}

extern "C" {
using FilterCreateSetupProc = intptr_t (*)(int32_t, int32_t, int32_t, int32_t);
using FilterDestroySetupProc = int32_t (*)(intptr_t);
using FilterEscapeSetupProc = int32_t (*)(intptr_t, int32_t, int32_t, const void *, int32_t, int32_t);
using FilterEditSetupProc = int32_t (*)(intptr_t, int32_t, void *);
using FilterVersionProc = uint32_t (*)();
using FilterImportProc = int32_t (*)(int32_t, int32_t *, const char *, const char *, FILTER_CONVERT_PARAMS *);
}
