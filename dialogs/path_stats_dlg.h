// The modal Path Statistics dialog (template 239): what is known of one
// saved path, with its name and description from its Analysis row.
#pragma once
#include "tool_dialog.h"
#include <array>
#include <string>

class PATH_RECORD;

class PATH_STATS_DLG : public TOOL_DIALOG {
    KV_DECLARE_DYNAMIC(PATH_STATS_DLG)
public:
    static constexpr UINT IDD = 239;
    static constexpr int IDC_NAME = 1041, IDC_DESCRIPTION = 1042, IDC_TYPE = 1055, IDC_TERMINATION = 1056,
                         IDC_CREATED = 1057, IDC_START = 1058, IDC_END = 1059, IDC_CORRELATION = 1060,
                         IDC_CYCLES = 1061;
    // The texts of controls 1055 to 1061, in that order.
    using Texts = std::array<std::string, 7>;

    // Without a record the no-record flag is set and the caller does not
    // show the dialog.
    PATH_STATS_DLG(const PATH_RECORD *record, const std::string &name, const std::string &description,
                   Window *parent);

    static Texts TextsOf(const PATH_RECORD &record);
    BOOL OnInitDialog() override;

    bool noRecord;

private:
    const PATH_RECORD *shown;
    std::string pathName, pathDescription;
};
