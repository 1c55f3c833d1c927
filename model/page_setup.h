// The application's view of the current printer: its paper, margins,
// orientation and paper code in the printer's own units (thousandths of an
// inch or hundredths of a millimetre). New diagrams take their page layout
// from it, and the Page Setup command changes it.
#pragma once
#include "platform/win_types.h"
#include <cstdint>

class PAGE_LAYOUT;
class PageSetupDialog;

class PAGE_SETUP {
public:
    // Letter paper with one-inch margins until a printer is asked.
    PAGE_SETUP();
    ~PAGE_SETUP();
    PAGE_SETUP(const PAGE_SETUP &) = delete;
    PAGE_SETUP &operator=(const PAGE_SETUP &) = delete;

    // The application's page setup (MakeCurrent), or null.
    static PAGE_SETUP *Current();
    void MakeCurrent();

    // The default printer's page; without a printer the letter defaults,
    // and the printer-present flag becomes 0.
    void InitFromDefaultPrinter();
    void SetLetterDefaults();
    // The Page Setup dialog, starting from the layout's orientation and
    // margins when one is given; on OK the result goes into the layout.
    // 1 on OK, 0 when cancelled.
    int RunDialog(PAGE_LAYOUT *layout);
    // Units (the code of the last dialog's result), paper, margins,
    // printable and page size, origin, paper code and orientation into the
    // layout.
    void ApplyToLayout(PAGE_LAYOUT &layout) const;

    int16_t unitCode = 0;      // as last reported; 0 reads as thousandths of an inch
    int32_t printerPresent = 1;
    DWORD resultFlags = 0;     // the units the last dialog reported
    SIZE paperSize{};
    RECT margins{};            // left, top, right, bottom
    RECT minMargins{};
    POINT origin{};            // left and top margin
    SIZE printableSize{};
    int16_t orientation = 1;   // 1 portrait, 2 landscape
    int16_t paperCode = -1;    // none

private:
    void ReadDialogResult(const PageSetupDialog &dialog);
};
