// The shared library's one exported symbol: the table of its entries by
// number (Linux libraries have no export numbers of their own).
#include "entry_points.h"
#include "prompt_dialogs.h"

namespace {

// The programs that load the library are asked for run-time prompt values
// with its dialogs (the library's tests, linked without this file, answer
// with their own).
struct PromptDialogs {
    PromptDialogs() { SetPromptAsker(&asker); }
    ~PromptDialogs() { SetPromptAsker(nullptr); }
    DialogPromptAsker asker;
} promptDialogs;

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
