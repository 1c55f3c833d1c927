/*
 * Runs the wizard's pages: each shows its members in controls, takes changes back and decides
 * whether the document needs it at all. The base class handles the moves between pages, and
 * derived OnSetActive methods call it first and stop if it returns FALSE, since the page is then
 * being skipped. Check boxes and the folder text travel through DoDataExchange, while radio
 * buttons and the template list are set on activation and read in their handlers. Page 1 guards
 * the way out with its folder check, and Finish ends in the wizard's CommitOptions.
 */
#include "html_wizard_pages.h"
#include "html_wizard.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/paint_dc.h"
#include "platform/ui/resources.h"
#include <filesystem>

namespace {

constexpr UINT IDS_CREATE_FOLDER = 4503, IDS_CANNOT_CREATE = 4504, IDS_BLANK_FOLDER = 4505,
               IDS_SELECT_FOLDER = 4506;
constexpr COLORREF PREVIEW_MASK = RGB(192, 192, 192);
constexpr int PREVIEW_WIDTH = 125;
// The index is the value of pageMapTemplate. It must agree with the switch in SummaryText and with
// the order of the images in the preview bitmap.
const char *const TEMPLATE_NAMES[] = {"No Page Map", "Page Map in Vertical  Frame", "Page Map in Horizontal  Frame",
                                      "Page Map on Initial Page Only"};

// Replaces the first %s by plain text search, so percent signs in a path are harmless: "Create
// %s?" with "/out" gives "Create /out?". A pattern without %s comes back unchanged.
std::string Formatted(UINT id, const std::string &value)
{
    std::string pattern = LoadResourceString(id);
    const size_t mark = pattern.find("%s");
    return mark == std::string::npos ? pattern : pattern.replace(mark, 2, value);
}

// Strips spaces and tabs at both ends and keeps inner ones: in "  /out dir " the first kept
// position is 2 and the last 9, giving the 8 characters "/out dir". Blank text must return early,
// as there is no first position to count from.
std::string Trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The error_code form keeps a file system error from throwing in the middle of a dialog. An empty
// path counts as not existing.
bool Exists(const std::string &path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}

// Symbolic links are followed, so a link to a folder counts as a folder.
bool IsFolder(const std::string &path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

} // namespace

// --- The pages' common part

KV_IMPLEMENT_DYNAMIC(HTML_WIZARD_PAGE_BASE, PropertyPage)

HTML_WIZARD_PAGE_BASE::HTML_WIZARD_PAGE_BASE(UINT templateId, HTML_WIZARD *wizard, HTML_OPTIONS *options)
    : PropertyPage(templateId), wizard(wizard), options(options)
{
}

// A page that does not apply passes the sheet on in the direction it came;
// one that does shows its caption as the sheet's title.
BOOL HTML_WIZARD_PAGE_BASE::OnSetActive()
{
    PropertySheet *sheet = GetSheet();
    if (!Applies()) {
        // OnSkipped must come before UpdateData(FALSE): it changes members, and the controls have
        // to show the new values or the next exchange would bring the old ones back.
        OnSkipped();
        UpdateData(FALSE); // leaving the page takes the controls' values
        if (sheet)
            sheet->SetActivePage(sheet->GetActiveIndex() + 1);
        return FALSE;
    }
    if (sheet) {
        std::string caption;
        GetWindowText(caption);
        sheet->SetTitle(caption.c_str());
        // WizardButtons is virtual, so the first page can drop Back and the summary page can offer
        // Finish.
        sheet->SetWizardButtons(WizardButtons());
    }
    return TRUE;
}

// Back passes over the pages that do not apply, as Next does.
LRESULT HTML_WIZARD_PAGE_BASE::OnWizardBack()
{
    PropertySheet *sheet = GetSheet();
    if (!sheet)
        return 0;
    // Searches down from the page before the current one and names the first that applies by its
    // template number. From the summary page at index 5, with the worksheets page (4) and page 4
    // (3) not applying, it stops at index 2 and returns 211.
    for (int index = sheet->GetActiveIndex() - 1; index >= 0; --index) {
        auto *page = dynamic_cast<HTML_WIZARD_PAGE_BASE *>(sheet->GetPage(index));
        if (page && page->Applies())
            return static_cast<LRESULT>(page->GetTemplateId());
    }
    return 0;
}

BOOL HTML_WIZARD_PAGE_BASE::OnWizardFinish()
{
    // Pages made by their default constructors have no wizard and commit nothing.
    if (wizard)
        wizard->CommitOptions();
    return TRUE;
}

// --- Page 1: the destination folder

KV_IMPLEMENT_DYNCREATE(HTML_WIZARD_PAGE1, HTML_WIZARD_PAGE_BASE)

KV_BEGIN_MESSAGE_MAP(HTML_WIZARD_PAGE1, HTML_WIZARD_PAGE_BASE)
    MapCommand(HTML_WIZARD_PAGE1::IDC_BROWSE, &HTML_WIZARD_PAGE1::OnBrowse),
KV_END_MESSAGE_MAP()

HTML_WIZARD_PAGE1::HTML_WIZARD_PAGE1(HTML_WIZARD *wizard, HTML_OPTIONS *options)
    : HTML_WIZARD_PAGE_BASE(IDD, wizard, options)
{
}

void HTML_WIZARD_PAGE1::DoDataExchange(DataExchange *dx)
{
    ExchangeText(dx, IDC_FOLDER, destination);
}

// Returning TRUE consumes the key, so Enter in the folder box does not press the default button.
// Other messages return FALSE.
BOOL HTML_WIZARD_PAGE1::PreTranslateMessage(MSG *msg)
{
    return msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN;
}

void HTML_WIZARD_PAGE1::OnBrowse()
{
    // Reads the box first so that the picker opens at the text just typed. If the picker is
    // cancelled, that text stays as the destination.
    UpdateData(TRUE);
    FolderDialog picker(LoadResourceString(IDS_SELECT_FOLDER).c_str(), destination.c_str(), this);
    if (picker.DoModal() != IDOK || picker.GetFolderPath().empty())
        return;
    destination = picker.GetFolderPath();
    SetDlgItemText(IDC_FOLDER, destination.c_str());
}

// The folder is used as the export's destination and may be created: it
// must be a full path of printable characters, naming a folder, not a file.
bool HTML_WIZARD_PAGE1::IsUsablePath()
{
    // The caller must have ruled out empty text, because front() needs a character. The loop uses
    // unsigned char so that bytes from 0x80 up, as in UTF-8 names, pass; as negative signed values
    // they would fail the test against 0x20.
    bool printable = true;
    for (unsigned char c : destination)
        printable = printable && c >= 0x20 && c != 0x7F;
    if (!printable || destination.front() != '/') {
        ShowMessageBox(this, Formatted(HTML_WIZARD::IDS_FOLDER_NOT_FULL, destination), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // A path that does not exist passes here; CheckFolder then offers to create it.
    if (Exists(destination) && !IsFolder(destination)) {
        ShowMessageBox(this, Formatted(HTML_WIZARD::IDS_NOT_A_FOLDER, destination), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

// Works in a fixed order: trim, handle blank text, check the form of the path, then create the
// folder if needed. Only NEXT lets the caller go on; STAY leaves the user on the page, and
// CANCELLED means the wizard is already ending.
HTML_WIZARD_PAGE1::CHECK HTML_WIZARD_PAGE1::CheckFolder(bool forNext)
{
    if (const std::string trimmed = Trimmed(destination); trimmed != destination) {
        destination = trimmed;
        SetDlgItemText(IDC_FOLDER, destination.c_str());
    }
    if (destination.empty()) {
        ShowMessageBox(this, LoadResourceString(IDS_BLANK_FOLDER), nullptr, MB_OK | MB_ICONINFORMATION);
        destination = startFolder;
        SetDlgItemText(IDC_FOLDER, destination.c_str());
        // Blank text brings the start folder back. Next moves on with it, while Finish stays so
        // that the user sees the restored folder before exporting.
        return forNext ? CHECK::NEXT : CHECK::STAY;
    }
    if (!IsUsablePath())
        return CHECK::STAY;
    if (Exists(destination))
        return CHECK::NEXT;
    if (ShowMessageBox(this, Formatted(IDS_CREATE_FOLDER, destination), nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return CHECK::STAY;
    std::error_code error;
    // Creates only the last part of the path: /a/b fails when /a is missing. A failure ends the
    // whole wizard, which also removes folders created earlier in the run.
    if (!std::filesystem::create_directory(destination, error) || error) {
        ShowMessageBox(this, LoadResourceString(IDS_CANNOT_CREATE), nullptr, MB_OK | MB_ICONEXCLAMATION);
        if (wizard)
            wizard->CancelWizard();
        return CHECK::CANCELLED;
    }
    // Noted only after it was really created, so that cancelling never removes a folder that was
    // there before.
    if (wizard)
        wizard->NoteCreatedFolder(destination);
    return CHECK::NEXT;
}

LRESULT HTML_WIZARD_PAGE1::OnWizardNext()
{
    // Zero lets the sheet advance and -1 keeps it on this page.
    return CheckFolder(true) == CHECK::NEXT ? 0 : -1;
}

BOOL HTML_WIZARD_PAGE1::OnWizardFinish()
{
    // The check comes before the commit, because committing copies the destination and forgets the
    // created folders.
    if (CheckFolder(false) != CHECK::NEXT)
        return FALSE;
    return HTML_WIZARD_PAGE_BASE::OnWizardFinish();
}

// --- Page 2: image maps and attachments

KV_IMPLEMENT_DYNCREATE(HTML_WIZARD_PAGE2, HTML_WIZARD_PAGE_BASE)

KV_BEGIN_MESSAGE_MAP(HTML_WIZARD_PAGE2, HTML_WIZARD_PAGE_BASE)
    MapCommand(HTML_WIZARD_PAGE2::IDC_IMAGE_MAP, &HTML_WIZARD_PAGE2::OnImageMap),
KV_END_MESSAGE_MAP()

HTML_WIZARD_PAGE2::HTML_WIZARD_PAGE2(HTML_WIZARD *wizard, HTML_OPTIONS *options)
    : HTML_WIZARD_PAGE_BASE(IDD, wizard, options)
{
}

bool HTML_WIZARD_PAGE2::Applies() const
{
    // Without options the page is shown rather than skipped.
    return !options || options->HasAttachments != 0;
}

BOOL HTML_WIZARD_PAGE2::OnSetActive()
{
    if (!HTML_WIZARD_PAGE_BASE::OnSetActive())
        return FALSE;
    // Reads the tick of the image map box, so it runs only after the base class has accepted the
    // page.
    EnableOptions();
    return TRUE;
}

void HTML_WIZARD_PAGE2::DoDataExchange(DataExchange *dx)
{
    ExchangeCheck(dx, IDC_IMAGE_MAP, createImageMap);
    ExchangeCheck(dx, IDC_ATTACHED, exportAttachedDiagrams);
    ExchangeCheck(dx, IDC_UNDERLINE, underlineAttachedBoxes);
}

void HTML_WIZARD_PAGE2::OnImageMap()
{
    createImageMap = IsDlgButtonChecked(IDC_IMAGE_MAP) ? 1 : 0;
    EnableOptions();
}

// Disabling leaves the ticks as they are, so the two choices return when the image map is turned
// on again.
void HTML_WIZARD_PAGE2::EnableOptions()
{
    const BOOL on = IsDlgButtonChecked(IDC_IMAGE_MAP) ? TRUE : FALSE;
    for (int id : {IDC_ATTACHED, IDC_UNDERLINE})
        if (Window *control = GetDlgItem(id))
            control->EnableWindow(on);
}

// --- Page 3: the images' format

KV_IMPLEMENT_DYNCREATE(HTML_WIZARD_PAGE3, HTML_WIZARD_PAGE_BASE)

KV_BEGIN_MESSAGE_MAP(HTML_WIZARD_PAGE3, HTML_WIZARD_PAGE_BASE)
    MapCommandRange(HTML_WIZARD_PAGE3::IDC_PNG, HTML_WIZARD_PAGE3::IDC_JPG, &HTML_WIZARD_PAGE3::OnFormat),
    MapCommandRange(HTML_WIZARD_PAGE3::IDC_LOW, HTML_WIZARD_PAGE3::IDC_HIGH, &HTML_WIZARD_PAGE3::OnQuality),
KV_END_MESSAGE_MAP()

HTML_WIZARD_PAGE3::HTML_WIZARD_PAGE3(HTML_WIZARD *wizard, HTML_OPTIONS *options)
    : HTML_WIZARD_PAGE_BASE(IDD, wizard, options)
{
}

BOOL HTML_WIZARD_PAGE3::OnSetActive()
{
    if (!HTML_WIZARD_PAGE_BASE::OnSetActive())
        return FALSE;
    CheckRadioButton(IDC_PNG, IDC_JPG, usePng ? IDC_PNG : IDC_JPG);
    // Maps the stored quality to its button: 75 gives IDC_MEDIUM. A value such as 60 gives 0,
    // which is none of the three buttons, and jpegQuality keeps it until the user picks one.
    const int quality = jpegQuality == 50 ? IDC_LOW : jpegQuality == 75 ? IDC_MEDIUM : jpegQuality == 100 ? IDC_HIGH : 0;
    CheckRadioButton(IDC_LOW, IDC_HIGH, quality);
    EnableQuality();
    return TRUE;
}

void HTML_WIZARD_PAGE3::OnFormat(UINT id)
{
    usePng = id == IDC_PNG ? 1 : 0;
    EnableQuality();
}

void HTML_WIZARD_PAGE3::OnQuality(UINT id)
{
    // The message map sends only ids from IDC_LOW to IDC_HIGH here, so the last case is IDC_HIGH.
    jpegQuality = id == IDC_LOW ? 50 : id == IDC_MEDIUM ? 75 : 100;
}

// The quality applies to JPG only. Choosing PNG greys the buttons but keeps jpegQuality for a
// change back.
void HTML_WIZARD_PAGE3::EnableQuality()
{
    for (int id : {IDC_LOW, IDC_MEDIUM, IDC_HIGH})
        if (Window *control = GetDlgItem(id))
            control->EnableWindow(usePng ? FALSE : TRUE);
}

// --- Page 4: pages and page maps

KV_IMPLEMENT_DYNCREATE(HTML_WIZARD_PAGE4, HTML_WIZARD_PAGE_BASE)

KV_BEGIN_MESSAGE_MAP(HTML_WIZARD_PAGE4, HTML_WIZARD_PAGE_BASE)
    MapCommandRange(HTML_WIZARD_PAGE4::IDC_ONE_FILE, HTML_WIZARD_PAGE4::IDC_FILE_PER_PAGE, &HTML_WIZARD_PAGE4::OnLayout),
    MapCommandRange(HTML_WIZARD_PAGE4::IDC_THUMBNAILS, HTML_WIZARD_PAGE4::IDC_TEXT_LABELS, &HTML_WIZARD_PAGE4::OnMapStyle),
    MapControl(CBN_SELCHANGE, HTML_WIZARD_PAGE4::IDC_TEMPLATE, &HTML_WIZARD_PAGE4::OnTemplateChange),
    MapWm<WM_PAINT>(&HTML_WIZARD_PAGE4::OnPaint),
KV_END_MESSAGE_MAP()

HTML_WIZARD_PAGE4::HTML_WIZARD_PAGE4(HTML_WIZARD *wizard, HTML_OPTIONS *options)
    : HTML_WIZARD_PAGE_BASE(IDD, wizard, options)
{
}

// Passed over for a diagram of one page when no attached diagram could
// need the multi-page choices.
bool HTML_WIZARD_PAGE4::Applies() const
{
    // The order protects the calls: the wizard is tested before IsSinglePage is asked. Without
    // attached diagrams, a diagram 1 by 1 is skipped and one 2 by 1 is shown.
    return !options || options->HasAttachedDiagrams != 0 || !wizard || !wizard->IsSinglePage();
}

BOOL HTML_WIZARD_PAGE4::OnInitDialog()
{
    HTML_WIZARD_PAGE_BASE::OnInitDialog();
    // Names are added in index order, and the selected row is later stored as pageMapTemplate, so
    // the list must not sort them.
    if (auto *list = dynamic_cast<ComboBox *>(GetDlgItem(IDC_TEMPLATE)))
        for (const char *name : TEMPLATE_NAMES)
            list->AddString(name);
    previews.Create(IDB_TEMPLATES, PREVIEW_WIDTH, 0, PREVIEW_MASK);
    return TRUE;
}

BOOL HTML_WIZARD_PAGE4::OnSetActive()
{
    if (!HTML_WIZARD_PAGE_BASE::OnSetActive())
        return FALSE;
    // The members hold the truth for these controls, so every activation sets them again, and the
    // preview is redrawn to match.
    CheckRadioButton(IDC_ONE_FILE, IDC_FILE_PER_PAGE, filePerPage ? IDC_FILE_PER_PAGE : IDC_ONE_FILE);
    CheckRadioButton(IDC_THUMBNAILS, IDC_TEXT_LABELS, thumbnails ? IDC_THUMBNAILS : IDC_TEXT_LABELS);
    if (auto *list = dynamic_cast<ComboBox *>(GetDlgItem(IDC_TEMPLATE)))
        list->SetCurSel(pageMapTemplate);
    EnableMapChoices();
    Invalidate(TRUE);
    return TRUE;
}

void HTML_WIZARD_PAGE4::OnLayout(UINT id)
{
    filePerPage = id == IDC_FILE_PER_PAGE ? 1 : 0;
    EnableMapChoices();
}

void HTML_WIZARD_PAGE4::OnMapStyle(UINT id)
{
    thumbnails = id == IDC_THUMBNAILS ? 1 : 0;
}

void HTML_WIZARD_PAGE4::OnTemplateChange()
{
    // A negative row means no selection; the previous template is then kept.
    if (auto *list = dynamic_cast<ComboBox *>(GetDlgItem(IDC_TEMPLATE)); list && list->GetCurSel() >= 0)
        pageMapTemplate = list->GetCurSel();
    Invalidate(TRUE);
}

// Template and map style matter only with a file per page. Their values survive while the controls
// are disabled.
void HTML_WIZARD_PAGE4::EnableMapChoices()
{
    for (int id : {IDC_TEMPLATE, IDC_THUMBNAILS, IDC_TEXT_LABELS})
        if (Window *control = GetDlgItem(id))
            control->EnableWindow(filePerPage ? TRUE : FALSE);
}

// The preview of the chosen template in the place of the hidden control 160.
void HTML_WIZARD_PAGE4::OnPaint()
{
    // Must be constructed even when nothing is drawn: it validates the window, and without that
    // WM_PAINT would keep coming.
    PaintDC dc(this);
    Window *place = GetDlgItem(IDC_PREVIEW);
    // The image count also covers a preview bitmap that did not load, which leaves no valid index.
    if (!place || pageMapTemplate < 0 || pageMapTemplate >= previews.GetImageCount())
        return;
    RECT rect;
    place->GetWindowRect(&rect);
    // The control's rectangle is in screen coordinates, while drawing needs those of this page.
    ScreenToClient(&rect);
    previews.Draw(&dc, pageMapTemplate, POINT{rect.left, rect.top}, ILD_TRANSPARENT);
}

// --- The worksheets page

KV_IMPLEMENT_DYNCREATE(HTML_WIZARD_PAGEDATA, HTML_WIZARD_PAGE_BASE)

HTML_WIZARD_PAGEDATA::HTML_WIZARD_PAGEDATA(HTML_WIZARD *wizard, HTML_OPTIONS *options)
    : HTML_WIZARD_PAGE_BASE(IDD, wizard, options)
{
}

bool HTML_WIZARD_PAGEDATA::Applies() const
{
    return !options || options->HasWorksheets != 0;
}

// The control numbers repeat those of page 2, which works because each page is a dialog window of
// its own.
void HTML_WIZARD_PAGEDATA::DoDataExchange(DataExchange *dx)
{
    ExchangeCheck(dx, IDC_DATA, includeDataSheet);
    ExchangeCheck(dx, IDC_ANALYSIS, includeAnalysisSheet);
    ExchangeCheck(dx, IDC_WORK, includeWorkSheet);
}

// --- The summary page

KV_IMPLEMENT_DYNCREATE(HTML_WIZARD_PAGE5, HTML_WIZARD_PAGE_BASE)

HTML_WIZARD_PAGE5::HTML_WIZARD_PAGE5(HTML_WIZARD *wizard, HTML_OPTIONS *options)
    : HTML_WIZARD_PAGE_BASE(IDD, wizard, options)
{
}

BOOL HTML_WIZARD_PAGE5::OnSetActive()
{
    if (!HTML_WIZARD_PAGE_BASE::OnSetActive())
        return FALSE;
    // Rebuilt at each activation, so choices changed after going Back appear in the text.
    if (wizard)
        SetDlgItemText(IDC_SUMMARY, wizard->SummaryText().c_str());
    return TRUE;
}
