/*
 * Shows one path record as read-out texts beside its name and description. TextsOf turns the
 * record into seven strings without needing a window, and OnInitDialog puts them into seven
 * controls with consecutive ids.
 */
#include "path_stats_dlg.h"
#include "model/box.h"
#include "model/path_record.h"
#include "model/path_texts.h"
#include "model/path_trace.h"
#include "platform/ui/resources.h"
#include <cstdio>

KV_IMPLEMENT_DYNAMIC(PATH_STATS_DLG, TOOL_DIALOG)

namespace {

constexpr UINT IDS_FIRST_PATH_TYPE = 1397; // "Analysis Path", "Manual Path", "Simulation Path"

std::string TypeText(int32_t type)
{
    std::string text;
    // The range test comes first, so only strings 1397 to 1399 are ever loaded.
    if (type < 0 || type > 2 || !LoadResourceString(IDS_FIRST_PATH_TYPE + UINT(type), text))
        return "Path Type Unknown";
    return text;
}

// The box id of an entry, "No" when the entry is missing.
std::string BoxIdText(const BOX *box)
{
    return box ? std::to_string(box->boxId) : "No";
}

} // namespace

// Only the pointer to the record is kept, so the record must live until the dialog has been
// initialized; the two texts are copied.
PATH_STATS_DLG::PATH_STATS_DLG(const PATH_RECORD *record, const std::string &name, const std::string &description,
                               Window *parent)
    : TOOL_DIALOG(IDD, parent, 1), noRecord(record == nullptr), shown(record), pathName(name),
      pathDescription(description)
{
}

PATH_STATS_DLG::Texts PATH_STATS_DLG::TextsOf(const PATH_RECORD &record)
{
    // Stays "N/A" unless the path is an analysis path, where 0.25 reads "0.250000".
    char correlation[64] = "N/A";
    if (record.type == PATH_ANALYSIS)
        std::snprintf(correlation, sizeof correlation, "%f", double(record.probability));
    // The order must match the control ids. A path without boxes gives "No" for both start and
    // end.
    return {TypeText(record.type),
            TerminationText(record.termination),
            CtimeText(record.creationTime),
            BoxIdText(record.boxes.empty() ? nullptr : record.boxes.front()),
            BoxIdText(record.boxes.empty() ? nullptr : record.boxes.back()),
            correlation,
            record.type == PATH_SIMULATION ? std::to_string(record.cycles) : "N/A"};
}

BOOL PATH_STATS_DLG::OnInitDialog()
{
    TOOL_DIALOG::OnInitDialog();
    SetDlgItemText(IDC_NAME, pathName.c_str());
    SetDlgItemText(IDC_DESCRIPTION, pathDescription.c_str());
    if (!shown)
        return TRUE;
    const Texts texts = TextsOf(*shown);
    // Text 5, the correlation, goes to 1055 + 5 = 1060.
    for (size_t i = 0; i < texts.size(); ++i)
        SetDlgItemText(IDC_TYPE + int(i), texts[i].c_str());
    return TRUE;
}
