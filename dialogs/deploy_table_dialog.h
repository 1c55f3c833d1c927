// The modeless Deployment Table Properties window (template 159, TOOL_ID
// 349): the table's association, cell padding and border, and the look of
// its column and row labels, on five pages. It follows the current object
// (enabled while a table is current); Apply hands the document what
// differs from the table as one undo step, and the table's look becomes
// the stored default for new tables.
#pragma once
#include "tab_dialog.h"
#include "model/deploy_table_settings.h"
#include "platform/win_types.h"

class DEPLOY_TABLE;
class VANTO_DOC;

class DEPLOY_TABLE_DIALOG : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(DEPLOY_TABLE_DIALOG)
public:
    static constexpr UINT IDD = 159;
    static constexpr int TOOL_ID = 349;
    enum PAGE { PAGE_TABLE, PAGE_COLUMN_STYLE, PAGE_COLUMN_TEXT, PAGE_ROW_STYLE, PAGE_ROW_TEXT, PAGE_COUNT };

    DEPLOY_TABLE_DIALOG();

    void CreatePages() override;
    void Apply() override;
    DEPLOY_TABLE *GetTable() const { return table; }

    LABEL_ATTRIBUTE_CHANGES columnSet;
    LABEL_ATTRIBUTE_CHANGES rowSet;
    LABEL_ATTRIBUTE_CHANGES borderSet;
    LOGFONT columnFont{};
    LOGFONT rowFont{};
    int32_t verticalPadding = 0;
    int32_t horizontalPadding = 0;
    int32_t associate = 0;

protected:
    LRESULT OnRefreshFromSelection(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    void Load(DEPLOY_TABLE &shown, VANTO_DOC &document);
    void RefreshPages();
    // Every page's controls into its values.
    void ReadPages();

    DEPLOY_TABLE *table = nullptr; // the table shown; none while no table is current
    LOGFONT loadedColumnFont{};    // the fonts as loaded: an untouched font keeps its index
    LOGFONT loadedRowFont{};
};
