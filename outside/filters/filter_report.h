// How a filter reports to the program: progress percents and error codes
// through the I/O block's status callback. Without a callback nothing is
// reported and nothing stops.
#pragma once
#include "filter_abi.h"

class FilterReport {
public:
    explicit FilterReport(const FILTER_IO_BLOCK *io) : io(io) {}
    // True when the program asks the filter to stop.
    bool Progress(int32_t percent) const { return Call(FILTER_REPORT_PROGRESS, 0, percent) != 0; }
    // Reports the code as an error and returns it.
    int32_t Error(int32_t code) const
    {
        Call(FILTER_REPORT_ERROR, code, 0);
        return code;
    }

private:
    int32_t Call(int32_t type, int32_t kind, int32_t value1) const
    {
        const int32_t args[10] = {};
        return io && io->callback ? io->callback(io->status, type, kind, value1, 0, 0, args) : 0;
    }
    const FILTER_IO_BLOCK *io;
};
