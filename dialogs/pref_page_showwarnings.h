// The Show Warnings page of the Options dialog (template 237): a ticked
// box means that the warning shows. Most warning flags mean "do not show
// again" and are ticked when 0; the unfitted-box flag means "show" and is
// ticked when 1. Fit box to text and the different-object shift-click
// warning have no box and pass through.
#pragma once
#include "pref_page.h"
#include <array>

class PREF_PAGE_SHOWWARNINGS : public PREF_PAGE {
    KV_DECLARE_DYNAMIC(PREF_PAGE_SHOWWARNINGS)
public:
    static constexpr UINT IDD = 237;
    static constexpr int IDC_FIRST = 2000;

    PREF_PAGE_SHOWWARNINGS() : PREF_PAGE(IDD) {}
    void SetValues(const PREFERENCES &preferences) override;
    void GetValues(PREFERENCES &preferences) override;
    void DoDataExchange(DataExchange *dx) override;

    // Unfitted box, no data fields, field operation, rebuild, artist
    // change, associate deployment, analyze and simulate confirm.
    std::array<int32_t, 8> shown{};
};
