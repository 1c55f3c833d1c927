/*
 * Hosts the connections page in a tool window and decides whether the page or a line of status
 * text is seen. Start-up creates the page, lets it load and set up its grid, and then goes through
 * Refresh, as later selection messages do. Refresh passes the news to the page and then recomputes
 * title and visibility from the document, which is looked up anew each time and may be absent.
 * Settings changes and edit commands are only forwarded. The page pointer is null if creation
 * failed, so each use tests it.
 */
#include "connections_dlg.h"
#include "boxinfo_page.h"
#include "boxinfo_conns_page.h"
#include "boxinfo_dlg.h"
#include "dialog_ids.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "platform/ui/resources.h"
#include <cstdio>

KV_IMPLEMENT_DYNAMIC(CONNECTIONS_DLG, TOOL_DIALOG)

KV_BEGIN_MESSAGE_MAP(CONNECTIONS_DLG, TOOL_DIALOG)
    MapMessage(WMU_REFRESH_FROM_SELECTION, &CONNECTIONS_DLG::OnRefreshFromSelection),
    MapMessage(WMU_SETTINGS_CHANGED, &CONNECTIONS_DLG::OnSettingsChanged),
    MapMessage(WMU_GET_TOOL_ID, &CONNECTIONS_DLG::OnGetToolIdMessage),
    MapCommandRange(33282, 33309, &CONNECTIONS_DLG::OnPageCommand),
    MapWm<WM_SIZE>(&CONNECTIONS_DLG::OnSize),
    MapWm<WM_ACTIVATE>(&CONNECTIONS_DLG::OnActivate),
KV_END_MESSAGE_MAP()

namespace {

constexpr UINT IDS_ANALYSIS = 1404, IDS_NOT_SELECTED = 1358, IDS_MULTIPLE = 1368, IDS_TITLE_LINE = 1344;
constexpr int COMMAND_FLAG_TOOL_ACTIVE = 56;

} // namespace

CONNECTIONS_DLG::CONNECTIONS_DLG() : TOOL_DIALOG(1) {}

// Defined here, where the page's class is complete; the header only declares it, and deleting
// through the unique_ptr needs the full type.
CONNECTIONS_DLG::~CONNECTIONS_DLG()
{
    page.reset();
}

BOOL CONNECTIONS_DLG::OnInitDialog()
{
    TOOL_DIALOG::OnInitDialog();
    page = std::make_unique<BOXINFO_CONNS_PAGE>(this);
    if (!page->Create(BOXINFO_CONNS_PAGE::IDD, this)) {
        page.reset();
    } else {
        page->SendMessage(WMU_PAGE_LOAD_BOOK);
        page->SendMessage(WMU_PAGE_SETUP_GRID);
    }
    RECT client{};
    GetClientRect(&client);
    Layout(client.right, client.bottom);
    Refresh();
    initialising = 0;
    if (page)
        page->SetFocus();
    // FALSE tells the dialog manager that the focus has been set already.
    return FALSE;
}

void CONNECTIONS_DLG::Refresh(LPARAM item)
{
    VANTO_DOC *document = BOXINFO_PAGE::Document();
    if (page)
        page->SendMessage(document ? WMU_PAGE_SHOW_BOX : WMU_PAGE_EMPTY, 0, document ? item : 0);
    UpdateTitleAndStatus();
}

// Analysis mode comes first, then several boxes or none, and only then a single box. The status
// text stays empty just in the last case, and that emptiness is what shows the page.
void CONNECTIONS_DLG::UpdateTitleAndStatus()
{
    VANTO_DOC *document = BOXINFO_PAGE::Document();
    BOX *box = BOXINFO_PAGE::PageBox(0);
    const int selected = document ? BOXINFO_DLG::SelectedBoxCount(*document) : 0;
    const bool analysis = document && document->analysisMode;
    std::string title, status;
    if (analysis) {
        title = status = LoadResourceString(IDS_ANALYSIS);
    } else if (!box || selected > 1) {
        title = status = LoadResourceString(selected > 1 ? IDS_MULTIPLE : IDS_NOT_SELECTED);
    } else {
        // A box without text gives null, from which a std::string must not be built.
        std::string text = box->GetText() ? box->GetText() : "";
        box->StripMarkers(text);
        char buffer[512];
        // The format is a string resource, so its placeholders must match these two arguments in
        // order and type. A long text is cut to 511 characters.
        std::snprintf(buffer, sizeof buffer, LoadResourceString(IDS_TITLE_LINE).c_str(),
                      BOXINFO_DLG::OutlineNumber(*document, *box), text.c_str());
        title = buffer;
    }
    SetWindowText(title.c_str());
    const bool showPage = status.empty();
    if (page)
        page->ShowWindow(showPage ? SW_SHOW : SW_HIDE);
    if (Window *text = GetDlgItem(IDC_STATUS)) {
        text->SetWindowText(("\n\n\n" + status).c_str());
        text->ShowWindow(showPage ? SW_HIDE : SW_SHOW);
    }
}

void CONNECTIONS_DLG::OnCancel()
{
    if (page)
        page->SendMessage(WMU_PAGE_LEAVE);
    TOOL_DIALOG::OnCancel();
}

LRESULT CONNECTIONS_DLG::OnRefreshFromSelection(WPARAM, LPARAM lParam)
{
    Refresh(lParam);
    return 0;
}

LRESULT CONNECTIONS_DLG::OnSettingsChanged(WPARAM wParam, LPARAM lParam)
{
    return page ? page->SendMessage(WMU_SETTINGS_CHANGED, wParam, lParam) : 0;
}

LRESULT CONNECTIONS_DLG::OnGetToolIdMessage(WPARAM, LPARAM lParam)
{
    if (lParam)
        *reinterpret_cast<int *>(lParam) = TOOL_ID;
    return TOOL_ID;
}

// The message map sends the whole range 33282 to 33309 here; an id without a route does nothing.
void CONNECTIONS_DLG::OnPageCommand(UINT id)
{
    struct ROUTE {
        UINT command, message;
    };
    static constexpr ROUTE ROUTES[] = {{33308, 1168}, {33309, 1169}, {33282, WMU_PAGE_CUT},
                                       {33283, WMU_PAGE_COPY}, {33284, WMU_PAGE_PASTE}, {33298, WMU_PAGE_ERASE_CELLS}};
    for (const ROUTE &route : ROUTES)
        if (route.command == id && page)
            page->SendMessage(route.message);
}

// The page above Close and Help, which stand right-aligned along the bottom.
void CONNECTIONS_DLG::Layout(int width, int height)
{
    Window *close = GetDlgItem(IDCANCEL);
    if (!close)
        return;
    RECT button{};
    close->GetClientRect(&button);
    const int w = button.right, b = button.bottom;
    // Keeps two button heights and 5 pixels free: a height of 300 with buttons of 23 leaves the
    // page 249, and the buttons start at 270.
    const int pageHeight = height - 2 * b - 5;
    if (page)
        page->MoveWindow(0, 0, width, pageHeight);
    if (Window *status = GetDlgItem(IDC_STATUS))
        status->MoveWindow(10, 10, width - 20, pageHeight - 10);
    const int order[] = {IDCANCEL, IDC_HELP_BUTTON};
    // k counts places from the right edge. With width 400 and buttons of 75, Close (k = 2) starts
    // at 236 and Help (k = 1) at 318, with 7 pixels between them and after Help.
    for (int k = 2; k >= 1; --k)
        if (Window *each = GetDlgItem(order[2 - k]))
            each->MoveWindow(width - k * (w + 7), height - b - 7, w, b);
}

void CONNECTIONS_DLG::OnSize(UINT, int cx, int cy)
{
    Layout(cx, cy);
}

// The document's model carries a flag that is set while this window is active and cleared when it
// is not.
void CONNECTIONS_DLG::OnActivate(UINT state, Window *, BOOL)
{
    if (VANTO_DOC *document = BOXINFO_PAGE::Document())
        document->model.commandFlags.Set(COMMAND_FLAG_TOOL_ACTIVE, state != WA_INACTIVE ? 1 : 0);
}
