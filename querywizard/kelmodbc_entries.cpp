// The shared library's one exported symbol: the table of its entries by
// number (Linux libraries have no export numbers of their own).
#include "entry_points.h"

namespace {

template <typename F>
KELMODBC_ENTRY Entry(F function)
{
    return reinterpret_cast<KELMODBC_ENTRY>(function);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const KELMODBC_ENTRY_TABLE KelmOdbcEntries = {
    KELMODBC_ENTRY_SLOTS,
    {
        nullptr,
        nullptr,
        Entry(&RunCaptureWizard),
        Entry(&DestroyCaptureQuery),
        Entry(&LoadCaptureQuery),
        Entry(&SaveCaptureQuery),
        Entry(&ExpandQueryPrompts),
        Entry(&GetQuerySyntaxLength),
        Entry(&GetQuerySyntax),
        Entry(&SetQueryFlag),
        Entry(&SetWizardAppName),
    },
};
