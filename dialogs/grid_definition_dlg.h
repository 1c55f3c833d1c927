// The modal Grid Definition dialog (template 153): the spacing of the
// canvas grid across and down, Fine (24), Normal (48), Coarse (96) or a
// custom spacing of 20 to 200 canvas units. The background colour and
// pattern of the record pass through unchanged. Help opens the help at
// the dialog's template id.
#pragma once
#include "spiner.h"
#include "tool_dialog.h"
#include "model/page_layout.h"
#include <array>
#include <memory>

class GRID_DEFINITION_DLG : public TOOL_DIALOG {
    KV_DECLARE_DYNAMIC(GRID_DEFINITION_DLG)
public:
    static constexpr UINT IDD = 153;
    static constexpr int FINE = 0, NORMAL = 1, COARSE = 2, CUSTOM = 3;
    static constexpr int IDC_HORIZONTAL = 200, IDC_VERTICAL = 204, IDC_HORIZONTAL_SPIN = 260,
                         IDC_VERTICAL_SPIN = 261;

    explicit GRID_DEFINITION_DLG(Window *parent);

    void SetGrid(const GRID_SETTINGS &record) { grid = record; }
    GRID_SETTINGS GetGrid() const { return grid; }
    // The spacing a choice stands for (CUSTOM: none, -1).
    static int SpacingOf(int choice);

    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange *dx) override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // Each axis's spinner is locked unless its choice is CUSTOM.
    void UpdateLocks();

    GRID_SETTINGS grid;
    std::array<int32_t, 2> choices{1, 1};
    std::array<int32_t, 2> custom{1, 1};
    std::array<std::unique_ptr<SPINER>, 2> spinners;
};
