/*
 * Runs the start-up screen and leaves the user's decision in public members for the caller to read
 * after the dialog ends. Each way of starting sets choice, and a path where one is needed, after
 * UpdateData has fetched the check box. The tips file stays open from constructor to destructor,
 * so its file position serves as the bookmark between tips and, through the registry, between
 * runs. The recent list and recentPaths are filled together and share their indexes. The tip area
 * is painted by the dialog itself in place of its panel control.
 */
#include "welcome_dlg.h"
#include "settings/app_settings.h"
#include "platform/folders.h"
#include "platform/win_math.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/font.h"
#include "platform/gdi/stock_objects.h"
#include "platform/ui/bitmap_resource.h"
#include "platform/ui/paint_dc.h"
#include "platform/ui/resources.h"
#include <cstring>

namespace {

// The value names of the four recent files are consecutive strings, 357 to 360, reached as
// IDS_FILE1 + k.
constexpr UINT IDS_RECENT_FILE_LIST = 356, IDS_FILE1 = 357;
constexpr UINT IDS_BLANK_FLOW_CHART = 361, IDS_BLANK_ORG_CHART = 362, IDS_BLANK = 363;
constexpr UINT IDS_TIPS_ABSENT = 364, IDS_TIPS_CORRUPTED = 365, IDS_DID_YOU_KNOW = 366;
constexpr UINT IDS_HEADING_FONT = 367, IDS_TIP_FONT = 368, IDS_TIPS_POSITION = 372;
constexpr UINT IDS_PROPERTIES = 1770, IDS_FLAGS = 1780;
constexpr UINT IDB_TIP = 1271;
// The order is that of the buttons, not of the numbers: button 1262 takes picture 1254 and button
// 1263 takes 1253.
constexpr UINT PICTURES[] = {1251, 1252, 1254, 1253, 1255}; // buttons 1260 to 1264
constexpr UINT IDB_RECENT = 1256, IDB_NO_RECENT = 1257;
// Posted when the recent list closes, after the choice it closed with.
constexpr UINT WMU_RECENT_CLOSED = WM_USER + 1267;

// A line that holds no tip: it starts with a tab, a line end, a blank or ';'.
bool IsTipLine(const char *line)
{
    return line[0] != '\t' && line[0] != '\n' && line[0] != '\r' && line[0] != ' ' && line[0] != ';' && line[0] != 0;
}

LOGFONT MakeFont(LONG height, LONG weight, BYTE family, const std::string &face)
{
    LOGFONT font;
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfPitchAndFamily = family;
    std::strncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return font;
}

} // namespace

KV_BEGIN_MESSAGE_MAP(WELCOME_DLG, Dialog)
    MapCommand(IDC_FLOW_CHART, &WELCOME_DLG::OnFlowChart),
    MapCommand(IDC_ORG_CHART, &WELCOME_DLG::OnOrgChart),
    MapCommand(IDC_TEMPLATE, &WELCOME_DLG::OnTemplate),
    MapCommand(IDC_BLANK_PAGE, &WELCOME_DLG::OnBlankPage),
    MapCommand(IDC_BROWSE, &WELCOME_DLG::OnBrowse),
    MapCommand(IDC_RECENT, &WELCOME_DLG::OnRecent),
    MapCommand(IDC_NEXT_TIP, &WELCOME_DLG::OnNextTip),
    MapControl(STN_CLICKED, IDC_FIRST_LABEL, &WELCOME_DLG::OnFlowChart),
    MapControl(STN_CLICKED, IDC_FIRST_LABEL + 1, &WELCOME_DLG::OnOrgChart),
    MapControl(STN_CLICKED, IDC_FIRST_LABEL + 2, &WELCOME_DLG::OnTemplate),
    MapControl(STN_CLICKED, IDC_FIRST_LABEL + 3, &WELCOME_DLG::OnBlankPage),
    MapControl(STN_CLICKED, IDC_FIRST_LABEL + 4, &WELCOME_DLG::OnBrowse),
    MapControl(STN_CLICKED, IDC_FIRST_LABEL + 5, &WELCOME_DLG::OnRecent),
    MapControl(CBN_DROPDOWN, IDC_RECENT_LIST, &WELCOME_DLG::OnRecentDropped),
    MapControl(CBN_SELENDOK, IDC_RECENT_LIST, &WELCOME_DLG::OnRecentChosen),
    MapControl(CBN_CLOSEUP, IDC_RECENT_LIST, &WELCOME_DLG::OnRecentCloseUp),
    MapMessage(WMU_RECENT_CLOSED, &WELCOME_DLG::OnRecentClosed),
    MapWm<WM_PAINT>(&WELCOME_DLG::OnPaint),
KV_END_MESSAGE_MAP()

WELCOME_DLG::WELCOME_DLG(Window *parent, std::string tipsPath) : Dialog(IDD, parent)
{
    if (const APP_SETTINGS *settings = APP_SETTINGS::Current())
        if (const std::string *folder = settings->GetDirectory(DIR_DIAGRAM_TEMPLATES))
            templatesFolder = *folder;
    // An explicit path takes precedence; the program folder is used only when the path is empty.
    if (tipsPath.empty())
        tipsPath = GetProgramFolder() + "/Tips.tip";
    tipsFile = std::fopen(tipsPath.c_str(), "rb");
    if (!tipsFile) {
        tipText = LoadResourceString(IDS_TIPS_ABSENT);
        return;
    }
    // Stays 0, the start of the file, when there are no settings, no key or no saved value.
    DWORD position = 0;
    if (APP_SETTINGS *settings = APP_SETTINGS::Current()) {
        if (settings->registryKey.OpenUserKey(FlagsKey())) {
            settings->registryKey.ReadDword(LoadResourceString(IDS_TIPS_POSITION), position);
            settings->registryKey.Close();
        }
    }
    // Where long has 32 bits, a value from 2147483648 up would turn negative in the cast, so it is
    // refused first. A position past the end still seeks without error; GetNextTip then meets the
    // end of the file and goes back to the start. After a refused position the file stays open, so
    // Next Tip can still read from it.
    if (position > static_cast<DWORD>(LONG_MAX) || std::fseek(tipsFile, static_cast<long>(position), SEEK_SET) != 0)
        tipText = LoadResourceString(IDS_TIPS_CORRUPTED);
    else
        GetNextTip();
}

WELCOME_DLG::~WELCOME_DLG()
{
    // Without a tips file the saved position is left as it was.
    if (!tipsFile)
        return;
    // The last read stopped just after the tip shown, so this is where the next one is looked for.
    // ftell gives -1 on failure, and that is not stored.
    const long position = std::ftell(tipsFile);
    if (APP_SETTINGS *settings = APP_SETTINGS::Current(); settings && position >= 0) {
        if (settings->registryKey.CreateUserKey(FlagsKey())) {
            settings->registryKey.WriteDword(LoadResourceString(IDS_TIPS_POSITION), static_cast<DWORD>(position));
            settings->registryKey.Close();
        }
    }
    std::fclose(tipsFile);
}

std::string WELCOME_DLG::FlagsKey()
{
    const APP_SETTINGS *settings = APP_SETTINGS::Current();
    if (!settings)
        return {};
    return settings->KeyPath(LoadResourceString(IDS_PROPERTIES) + "\\" + LoadResourceString(IDS_FLAGS));
}

// A file of no tip line at all would be read round for ever: one pass from
// the start that finds none leaves the tip empty.
void WELCOME_DLG::GetNextTip()
{
    if (!tipsFile)
        return;
    char line[MAX_TIP_LINE + 1];
    // Set once the file has been taken back to its start. A search that begins in the middle reads
    // to the end, then once through from the top, so a single tip lying before the start position
    // is still found. Reaching the end a second time proves that there is none.
    bool rewound = false;
    for (;;) {
        if (std::fgets(line, sizeof line, tipsFile)) {
            if (IsTipLine(line)) {
                tipText = line;
                return;
            }
            continue;
        }
        if (rewound) {
            tipText.clear();
            return;
        }
        if (std::fseek(tipsFile, 0, SEEK_SET) != 0) {
            tipText = LoadResourceString(IDS_TIPS_CORRUPTED);
            return;
        }
        // The seek already clears the end-of-file state; this also drops a read error, which would
        // otherwise stay set on the stream.
        std::clearerr(tipsFile);
        rewound = true;
    }
}

BOOL WELCOME_DLG::OnInitDialog()
{
    Dialog::OnInitDialog();
    // With no file there is no next tip, and the text about the missing file stays in place.
    if (!tipsFile)
        if (Window *next = GetDlgItem(IDC_NEXT_TIP))
            next->EnableWindow(FALSE);
    // The list has to be filled before SetPictures, which picks the recent button's picture by the
    // number of entries.
    FillRecentFiles();
    SetPictures();
    if (APP_SETTINGS *settings = APP_SETTINGS::Current(); settings && settings->closeSplash)
        settings->closeSplash();
    return TRUE;
}

void WELCOME_DLG::OnCancel()
{
    UpdateData(TRUE);
    Dialog::OnCancel();
}

void WELCOME_DLG::DoDataExchange(DataExchange *dx)
{
    ExchangeControl(dx, IDC_RECENT_LIST, recentList);
    ExchangeCheck(dx, IDC_DONT_DISPLAY, dontDisplay);
}

void WELCOME_DLG::FillRecentFiles()
{
    APP_SETTINGS *settings = APP_SETTINGS::Current();
    if (!settings || !settings->registryKey.OpenUserKey(settings->KeyPath(LoadResourceString(IDS_RECENT_FILE_LIST))))
        return;
    // A missing value is skipped without leaving a gap. If only the first and third exist, they
    // become entries 0 and 1 in both the list and recentPaths, so the two must always be extended
    // together.
    for (UINT k = 0; k < 4; ++k) {
        std::string path;
        if (settings->registryKey.ReadString(LoadResourceString(IDS_FILE1 + k), path)) {
            // The name tells the files apart; a path cut to the list's width would not.
            const size_t slash = path.find_last_of('/');
            recentList.AddString((slash == std::string::npos ? path : path.substr(slash + 1)).c_str());
            recentPaths.push_back(path);
        }
    }
    settings->registryKey.Close();
    recentList.SetCurSel(0);
}

void WELCOME_DLG::SetPictures()
{
    for (UINT k = 0; k < 5; ++k)
        SendDlgItemMessage(static_cast<int>(IDC_FLOW_CHART + k), BM_SETIMAGE, IMAGE_BITMAP, PICTURES[k]);
    SendDlgItemMessage(IDC_RECENT, BM_SETIMAGE, IMAGE_BITMAP, recentList.GetCount() > 0 ? IDB_RECENT : IDB_NO_RECENT);
}

// Shared ending of the three blank-document buttons. The check box is fetched before EndDialog,
// and the template's file name comes from a string resource joined to the templates folder.
void WELCOME_DLG::EndWithTemplate(int32_t chosen, UINT nameId, int result)
{
    UpdateData(TRUE);
    choice = chosen;
    templatePath = JoinPath(templatesFolder, LoadResourceString(nameId));
    EndDialog(result);
}

void WELCOME_DLG::OnFlowChart() { EndWithTemplate(1, IDS_BLANK_FLOW_CHART, IDOK); }
void WELCOME_DLG::OnOrgChart() { EndWithTemplate(2, IDS_BLANK_ORG_CHART, IDOK); }
// Ends like Close: the new document then comes from the default template.
void WELCOME_DLG::OnBlankPage() { EndWithTemplate(0, IDS_BLANK, IDCANCEL); }

void WELCOME_DLG::OnTemplate()
{
    UpdateData(TRUE);
    choice = 3;
    EndDialog(IDOK);
}

void WELCOME_DLG::OnBrowse()
{
    UpdateData(TRUE);
    choice = 4;
    EndDialog(IDOK);
}

void WELCOME_DLG::OnRecent()
{
    UpdateData(TRUE);
    // With an empty list the button does nothing and the dialog stays open.
    if (recentList.GetCount() <= 0)
        return;
    // The list's index is used directly in recentPaths, which holds only while the list keeps its
    // entries in the order they were added.
    const int selected = recentList.GetCurSel();
    if (selected >= 0 && size_t(selected) < recentPaths.size())
        recentPath = recentPaths[size_t(selected)];
    choice = 5;
    EndDialog(IDOK);
}

// A file picked in the open list is opened, as a double-click would; keys
// that move the selection in the closed list only select.
void WELCOME_DLG::OnRecentDropped()
{
    recentDropped = true;
}

void WELCOME_DLG::OnRecentChosen()
{
    if (recentDropped)
        OnRecent();
}

void WELCOME_DLG::OnRecentCloseUp()
{
    // Posted rather than cleared here, so that a CBN_SELENDOK sent during the same close still
    // finds recentDropped set, whichever of the two notifications comes first.
    PostMessage(WMU_RECENT_CLOSED);
}

LRESULT WELCOME_DLG::OnRecentClosed(WPARAM, LPARAM)
{
    recentDropped = false;
    return 0;
}

// Enter on the recent list opens the file it shows.
BOOL WELCOME_DLG::PreTranslateMessage(MSG *msg)
{
    // The handle is tested first because messages can pass through here before the list is
    // attached to its control. Returning TRUE consumes the key, so Enter does not go on to the
    // dialog's default button.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && recentList.GetSafeHwnd() &&
        Window::GetFocus() == &recentList) {
        OnRecent();
        return TRUE;
    }
    return Dialog::PreTranslateMessage(msg);
}

void WELCOME_DLG::OnNextTip()
{
    GetNextTip();
    UpdateData(FALSE);
    // Only the tip area is marked for repainting; OnPaint then draws the new tipText.
    const RECT panel = TipPanel();
    InvalidateRect(&panel);
}

// GetWindowRect answers in screen coordinates, while painting and invalidating need client ones.
// Without the control the rectangle is empty.
RECT WELCOME_DLG::TipPanel() const
{
    RECT rect{};
    if (Window *frame = GetDlgItem(IDC_TIP_PANEL)) {
        frame->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

void WELCOME_DLG::OnPaint()
{
    PaintDC dc(this);
    const RECT panel = TipPanel();
    // The panel control only marks the place. It is hidden at the first paint so that it does not
    // draw over the tip, and its rectangle can still be read afterwards.
    if (!panelHidden) {
        if (Window *frame = GetDlgItem(IDC_TIP_PANEL))
            frame->ShowWindow(SW_HIDE);
        panelHidden = 1;
    }
    PaintTip(dc, panel);
}

void WELCOME_DLG::PaintTip(DeviceContext &dc, const RECT &panel)
{
    RECT textRect{};
    if (Window *text = GetDlgItem(IDC_TIP_TEXT)) {
        text->GetWindowRect(&textRect);
        ScreenToClient(&textRect);
        // Negative amounts shrink the rectangle, giving the tip a margin of 10 on each side.
        InflateRect(&textRect, -10, -10);
    }
    dc.FillRect(&panel, static_cast<Brush *>(GetStockObject(WHITE_BRUSH)));
    Bitmap picture;
    // Zeroed so that the heading below can use the width and height even if the picture fails to
    // load.
    BITMAP info{};
    if (LoadBitmap(&picture, IDB_TIP) && picture.GetBitmap(&info)) {
        DeviceContext memory;
        memory.CreateCompatibleDC(&dc);
        Bitmap *old = memory.SelectObject(&picture);
        dc.BitBlt(panel.left + 5, panel.top + 5, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
        // The old bitmap goes back before picture is destroyed, as a GDI object must not be
        // deleted while selected into a device context.
        memory.SelectObject(old);
    }
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkColor(RGB(255, 255, 255));
    // The heading starts to the right of the picture and is as tall as it. With a picture 40 wide
    // it begins 50 from the panel's left edge: 5 before the picture and 5 after.
    RECT heading{panel.left + info.bmWidth + 10, panel.top, panel.right, panel.top + info.bmHeight};
    Font headingFont;
    const LOGFONT headingLook = MakeFont(24, FW_BOLD, FF_SWISS, LoadResourceString(IDS_HEADING_FONT));
    headingFont.CreateFontIndirect(&headingLook);
    Font *oldFont = dc.SelectObject(&headingFont);
    dc.DrawText(LoadResourceString(IDS_DID_YOU_KNOW), &heading, DT_SINGLELINE | DT_VCENTER);
    Font tipFont;
    const LOGFONT tipLook = MakeFont(14, FW_NORMAL, 0, LoadResourceString(IDS_TIP_FONT));
    tipFont.CreateFontIndirect(&tipLook);
    dc.SelectObject(&tipFont);
    dc.DrawText(tipText, &textRect, DT_WORDBREAK);
    // Both fonts are local, so the original is selected again before they are destroyed.
    dc.SelectObject(oldFont);
}
