// The file dialog of Open, Save As, Save As Template and Insert Picture:
// the layer's explorer-style file dialog with three additions. When the
// user picks another file type, the name in the name field takes that
// type's extension; choosing the template type goes to the templates
// folder and choosing another type comes back; and in Save As the child
// template 208 adds "Output File per Page" (check box 210), shown only for
// the two metafile types (and the export filters after the built-in types).
// An Open dialog changes neither the name nor the folder.
#pragma once
#include "platform/ui/common_dialogs.h"
#include <cstdint>
#include <string>
#include <vector>

class PREVIEW_FILE_DIALOG : public FileDialog {
public:
    static constexpr UINT IDD_SAVE_AS_EXTRA = 208;
    static constexpr int IDC_FILE_PER_PAGE = 210;
    static constexpr UINT IDS_WMF_TYPE = 249, IDS_EMF_TYPE = 250, IDS_TEMPLATE_TYPE = 254;

    PREVIEW_FILE_DIALOG(BOOL openDialog, const char *defaultExtension, const char *fileName, DWORD dialogFlags,
                        const char *filterText, Window *parentWindow);

    // The chosen type's pattern from its second character: ".wmf" for "*.wmf".
    std::string GetTypeExtension() const;
    // The name with the chosen type's extension in place of its own (or
    // after it, when it has none), without its folder.
    std::string NameForType(const std::string &name) const;

    void OnInitDone() override;
    void OnTypeChange() override;
    void OnFolderChange() override;
    void OnChildCommand(UINT id, UINT code) override;

    int32_t outputFilePerPage = 0;         // the state of check box 210
    int32_t lastNonMetafileIndex = 1000;   // types after this one are export filters
    int32_t folderChanges = 0;             // counts the folder changes (0 to 2)
    int32_t templateFolderMode = 0;        // 1 while the templates folder is shown
    std::string startingFolder;            // the current folder when the dialog was made
    std::string shownName;                 // the name the dialog last put into the name field

    // Set to ignore the next folder change (the dialog's own navigation).
    static int32_t ignoreNextFolderChange;

private:
    // The description of a type up to and including its ")".
    static std::string TypeDescription(const std::string &text);
    bool IsMetafileType(int index) const;
    bool IsTemplateType(int index) const;
    void ShowFilePerPage(bool show);
};
