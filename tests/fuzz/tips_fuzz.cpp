// The Welcome dialog's tips file: the input is opened as the tips file
// (no settings, so the reading starts at the top) and read tip by tip,
// round its end more than once.
#include "fuzz_support.h"
#include "dialogs/welcome_dlg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = kvfuzz::WriteFile("Tips.tip", data, size);
    WELCOME_DLG dialog(nullptr, path);
    for (int i = 0; i < 8; ++i)
        dialog.GetNextTip();
    return 0;
}
