// Paste Function: the worksheet functions by category, for the worksheet's
// Function command. The functions come from the string table, one string
// each as "category##name##syntax##description"; OK gives the syntax text,
// as the user may have edited it.
#pragma once
#include "platform/ui/dialog.h"
#include <string>
#include <vector>

struct FUNCTION_RECORD {
    int category = 0;         // 2 Financial .. 9 Information; list entry category - 1
    std::string name;
    std::string syntax;
    std::string description;
};

class PASTE_FUNCTION_DLG : public Dialog {
public:
    static constexpr UINT IDD = 231;
    static constexpr UINT IDC_CATEGORIES = 1048, IDC_NAMES = 1049, IDC_SYNTAX = 1050, IDC_DESCRIPTION = 1051;
    static constexpr UINT IDS_FIRST_CATEGORY = 1430, IDS_LAST_CATEGORY = 1438;
    static constexpr UINT IDS_FIRST_FUNCTION = 1446;
    static constexpr int MAX_FUNCTIONS = 256;

    explicit PASTE_FUNCTION_DLG(Window *parent);

    // One record from its string; false for a string to skip (a category
    // not above 0, or a missing "##").
    static bool ParseRecord(const std::string &text, FUNCTION_RECORD &record);
    // The records of the string table, in their order.
    static std::vector<FUNCTION_RECORD> LoadRecords();

    BOOL OnInitDialog() override;
    void OnOK() override;
    // Category list entry: 0 every function, k the functions of category k + 1.
    void ShowCategory(int entry);
    // The description and syntax of the function named so.
    void ShowFunction(const std::string &name);

    std::vector<std::string> categories;
    std::vector<FUNCTION_RECORD> functions;
    std::string result; // the syntax text on OK

protected:
    void OnCategoryChanged();
    void OnNameChanged();
    KV_DECLARE_MESSAGE_MAP()
};
