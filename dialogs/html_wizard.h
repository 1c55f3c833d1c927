// The HTML wizard: a modal wizard sheet over a copy of the export options.
// Its pages are skipped where they do not apply to the document. Finish
// copies the pages' values into the copy, which the caller then takes over;
// Cancel removes the folders the wizard created during this run.
#pragma once
#include "html_wizard_pages.h"
#include "document/html_output.h"
#include <string>
#include <vector>

class HTML_WIZARD : public PropertySheet {
    KV_DECLARE_DYNCREATE(HTML_WIZARD)
public:
    static constexpr UINT IDS_FOLDER_NOT_FULL = 4591, IDS_NOT_A_FOLDER = 4592;

    explicit HTML_WIZARD(Window *parent = nullptr);

    // Copies the options and gives each page its values from them.
    void LoadOptions(const HTML_OPTIONS &options);
    // Finish: the pages' values into Options, CreatedFolders forgotten (the
    // folders stay), the page templates checked.
    void CommitOptions();
    // Removes the folders of this run, newest first, saying which could not go.
    void RemoveCreatedFolders();
    // Ends the wizard as Cancel does.
    void CancelWizard();
    // The diagram is one page across and one page down.
    bool IsSinglePage() const;
    // The summary page's text, from the pages' current values.
    std::string SummaryText() const;
    void NoteCreatedFolder(const std::string &folder) { CreatedFolders.insert(CreatedFolders.begin(), folder); }

    void OnCancel() override;
    // The help of the page shown, at its template number.
    void OnHelp();

    HTML_WIZARD_PAGE1 page1;
    HTML_WIZARD_PAGE2 page2;
    HTML_WIZARD_PAGE3 page3;
    HTML_WIZARD_PAGE4 page4;
    HTML_WIZARD_PAGEDATA pageData;
    HTML_WIZARD_PAGE5 page5;

    std::vector<std::string> CreatedFolders; // newest first
    HTML_OPTIONS Options;

protected:
    KV_DECLARE_MESSAGE_MAP()
};
