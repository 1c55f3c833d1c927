/*
 * Moves the export options through the wizard pages and back. LoadOptions spreads a copy of the
 * options over the page objects before the sheet opens, the pages then change only their own
 * members, and CommitOptions gathers these again on Finish. CreatedFolders is the other shared
 * state: page 1 adds to it, cancelling deletes what it names, and committing empties it so that
 * the folders stay.
 */
#include "html_wizard.h"
#include "document/html_page_writer.h"
#include "document/vanto_doc.h"
#include "platform/ui/app.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include <filesystem>

namespace {

constexpr UINT IDS_CANNOT_REMOVE = 4550;

} // namespace

KV_IMPLEMENT_DYNCREATE(HTML_WIZARD, PropertySheet)

KV_BEGIN_MESSAGE_MAP(HTML_WIZARD, PropertySheet)
    MapCommand(IDHELP, &HTML_WIZARD::OnHelp),
KV_END_MESSAGE_MAP()

HTML_WIZARD::HTML_WIZARD(Window *parent)
    : PropertySheet("", parent), page1(this, &Options), page2(this, &Options), page3(this, &Options),
      page4(this, &Options), pageData(this, &Options), page5(this, &Options)
{
    // Options is declared after the pages, so their constructors receive the address of an object
    // not yet built. They may store it but must not read through it.
    SetWizardMode();
    SetSheetFlags(PSH_HASHELP);
    // This order gives the pages their sheet indices, 0 for page1 up to 5 for page5. Skipping
    // forward and back steps through these indices.
    for (PropertyPage *page : std::initializer_list<PropertyPage *>{&page1, &page2, &page3, &page4, &pageData, &page5})
        AddPage(page);
}

void HTML_WIZARD::LoadOptions(const HTML_OPTIONS &options)
{
    // Assigned in place, so the pointers the pages hold to Options stay valid.
    Options = options;
    page1.destination = Options.DestinationFolder;
    // Kept apart from destination so that page 1 can restore it when the folder box is left blank.
    page1.startFolder = Options.DestinationFolder;
    page2.createImageMap = Options.CreateImageMap;
    page2.exportAttachedDiagrams = Options.ExportAttachedDiagrams;
    page2.underlineAttachedBoxes = Options.UnderlineAttachedBoxes;
    page3.usePng = Options.UsePng;
    page3.jpegQuality = Options.JpegQuality;
    page4.filePerPage = Options.FilePerPage;
    page4.thumbnails = Options.Thumbnails;
    page4.pageMapTemplate = Options.PageMapTemplate;
    pageData.includeDataSheet = Options.IncludeDataSheet;
    pageData.includeAnalysisSheet = Options.IncludeAnalysisSheet;
    pageData.includeWorkSheet = Options.IncludeWorkSheet;
}

bool HTML_WIZARD::IsSinglePage() const
{
    // Without a document the diagram counts as a single page, which lets page 4 be skipped.
    const VANTO_DOC *document = Options.Document;
    if (!document)
        return true;
    const auto &pages = document->model.pageBreaks;
    return pages.pagesAcross == 1 && pages.pagesDown == 1;
}

// Only page 2 and the worksheets page need their controls read here: pages 3 and 4 update their
// members in their click handlers. A page never shown has no window and keeps the values it was
// loaded with.
void HTML_WIZARD::CommitOptions()
{
    // A page left with Back took no values from its controls.
    for (PropertyPage *page : std::initializer_list<PropertyPage *>{&page2, &pageData})
        if (page->GetSafeHwnd())
            page->UpdateData(TRUE);
    // The same test as page 4's Applies, repeated because OnSkipped runs only when the sheet
    // actually tries to activate that page.
    if (Options.HasAttachedDiagrams == 0 && IsSinglePage())
        page4.filePerPage = 0;
    Options.DestinationFolder = page1.destination;
    Options.ExportAttachedDiagrams = page2.exportAttachedDiagrams;
    Options.UnderlineAttachedBoxes = page2.underlineAttachedBoxes;
    Options.CreateImageMap = page2.createImageMap;
    Options.UsePng = page3.usePng;
    Options.FilePerPage = page4.filePerPage;
    Options.Thumbnails = page4.thumbnails;
    Options.PageMapTemplate = page4.pageMapTemplate;
    Options.JpegQuality = page3.jpegQuality;
    Options.IncludeDataSheet = pageData.includeDataSheet;
    Options.IncludeAnalysisSheet = pageData.includeAnalysisSheet;
    Options.IncludeWorkSheet = pageData.includeWorkSheet;
    // From here on a later RemoveCreatedFolders finds nothing to delete.
    CreatedFolders.clear();
    if (HTML_OUTPUT *output = HTML_OUTPUT::Current())
        HTML_PAGE_WRITER::CheckTemplates(*output);
}

// Only folders this run made are removed, and only while they are empty:
// the user may have put files into one meanwhile.
void HTML_WIZARD::RemoveCreatedFolders()
{
    // Newest first matters for nested folders: with /a made before /a/b, /a/b goes first and
    // leaves /a empty. A folder that has already disappeared also makes remove return false and is
    // reported.
    for (const std::string &folder : CreatedFolders) {
        std::error_code error;
        if (!std::filesystem::remove(folder, error) || error)
            ShowMessageBox(this, LoadResourceString(IDS_CANNOT_REMOVE) + "\n" + folder, nullptr,
                           MB_OK | MB_ICONEXCLAMATION);
    }
    CreatedFolders.clear();
}

// For page 1, when it cannot create the folder. The list is empty afterwards, so a second removal
// would do nothing.
void HTML_WIZARD::CancelWizard()
{
    RemoveCreatedFolders();
    EndDialog(IDCANCEL);
}

void HTML_WIZARD::OnCancel()
{
    // Done before the base class closes the sheet, because the message boxes use this window as
    // their parent.
    RemoveCreatedFolders();
    PropertySheet::OnCancel();
}

void HTML_WIZARD::OnHelp()
{
    App *app = GetApp();
    if (app && GetActivePage())
        app->WinHelp(GetActivePage()->GetTemplateId(), HELP_CONTEXT);
}

std::string HTML_WIZARD::SummaryText() const
{
    std::string text = "Destination Directory:\r\n    " + page1.destination;
    text += "\r\n\r\nBox Attachment Options:\r\n";
    // The two dependent choices are listed only under the image map, just as page 2 enables their
    // boxes only while it is ticked.
    if (page2.createImageMap && Options.HasAttachments) {
        text += "    Create Image Map\r\n";
        if (page2.exportAttachedDiagrams)
            text += "    Generate HTML for All Attached Diagrams\r\n";
        if (page2.underlineAttachedBoxes)
            text += "    Underline Text of Boxes with Attachments\r\n";
    } else {
        text += "    None\r\n";
    }
    text += "\r\nGraphics Files Options:\r\n";
    // Any quality other than 50 or 75 reads as High, so 100 does, and so would 90.
    if (page3.usePng)
        text += "    PNG Format\r\n";
    else
        text += std::string("    JPG Format\r\n") + (page3.jpegQuality == 50   ? "    Quality: Low\r\n"
                                                      : page3.jpegQuality == 75 ? "    Quality: Medium\r\n"
                                                                                : "    Quality: High\r\n");
    text += "\r\nMulti-Page Options:\r\n";
    // One file has no page map, so the style and template sections are left out.
    if (!page4.filePerPage)
        return text + "    All Pages in One File\r\n";
    text += "    File per Page\r\n\r\nPage Map Style:\r\n";
    text += page4.thumbnails ? "    Thumbnails\r\n" : "    Text Labels\r\n";
    text += "\r\nTemplate:\r\n";
    // The numbers are rows of page 4's template list; 0 and anything unknown read as No Map.
    switch (page4.pageMapTemplate) {
    case 1: return text + "    Vertical Frame\r\n";
    case 2: return text + "    Horizontal Frame\r\n";
    case 3: return text + "    First Page Map\r\n";
    default: return text + "    No Map\r\n";
    }
}
