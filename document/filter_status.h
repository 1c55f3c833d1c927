// The progress of one graphics conversion: the request the caller fills,
// the progress record the filters' status callback works on, and the
// modeless progress window with its Cancel button. The status handle that
// travels through the filters is the record's address.
#pragma once
#include "outside/filters/filter_abi.h"
#include "platform/win_types.h"
#include <cstdint>
#include <functional>
#include <string>

class Window;
class FILTER_STATUS_DLG;

// Filled by the caller, read once when the progress window opens.
struct FILTER_STATUS_REQUEST {
    uint16_t size = 36;               // below 36 the window is always shown
    Window *owner = nullptr;          // disabled while the window shows
    void *instance = nullptr;
    void *resourceInstance = nullptr;
    int32_t escapeValue = 0;          // escape 81 (0: not sent)
    int32_t blockValue = 0;           // into the I/O block
    int32_t parameterValue = 0;       // into the conversion parameters
    int32_t reserved = 0;
    int32_t showFlag = 1;
};

// The progress record, fields in order.
struct FILTER_STATUS {
    Window *owner = nullptr;
    void *instance = nullptr;
    void *resourceInstance = nullptr;
    FILTER_STATUS_DLG *window = nullptr; // null when not shown
    int32_t cancelFlag = 0;              // 1 after Cancel or an error report
    int32_t percentMode = 0;
    int16_t lastPercent = 0;
    int32_t r1a = 0, r1b = 100;
    int32_t r2a = 100, r2b = 0;
    int32_t refusedFlag = 0;             // 1 after a refused warning
    void *dialogProcedure = nullptr;     // unused: the window is a class here
    int32_t showFlag = 0;
    int32_t nestedFlag = 0;              // while 1 progress reads 0 and ranges are ignored
};

// Opens the window (when the request asks) and answers the status handle,
// 0 when memory runs out.
intptr_t FilterStatusOpen(const FILTER_STATUS_REQUEST &request, const std::string &source,
                          const std::string &target, const std::string &exportName, uint32_t version);
// Enables the owner, destroys the window, frees the record.
void FilterStatusClose(intptr_t status);
// The callback the filters report through (see filter_abi.h).
int32_t FilterStatusCallback(intptr_t status, int32_t type, int32_t kind, int32_t value1, int32_t value2,
                             int32_t value3, const int32_t *args);
// Draws percent when it is at least two above the last drawn, then runs
// the message pump; the cancel flag (0 when nothing was drawn).
int32_t FilterStatusProgress(FILTER_STATUS *status, int percent);
// Shows the text of a filter code as a message of the callback type; 1
// unless the user chose OK (and when nothing could be shown).
int32_t FilterStatusMessage(FILTER_STATUS *status, int32_t type, int32_t code, const int32_t *args,
                            UINT fallbackId);

// Fits prefix + path + suffix into width, as measured by measure: the path
// (in lower case) loses its middle folders, then its end, to "..."; when
// even prefix and suffix do not fit, the suffix goes. Every "&" is doubled.
std::string FitPathToWidth(const std::string &prefix, const std::string &path, const std::string &suffix,
                           int width, const std::function<int(const std::string &)> &measure);
