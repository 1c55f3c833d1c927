/*
 * Builds a scrolling view from a dialog template. Creation loads the template, derives the dialog
 * base units from its font, creates the controls with that font and sets the scroll size to the
 * template's extent in pixels. Values then pass between controls and members through UpdateData,
 * which runs the virtual DoDataExchange, first from OnInitialUpdate.
 */
#include "form_view.h"
#include "cursors.h"
#include "dialog.h"
#include "system_metrics.h"
#include "window_class.h"
#include "../gdi/font.h"

KV_IMPLEMENT_DYNAMIC(FormView, ScrollView)

KV_BEGIN_MESSAGE_MAP(FormView, ScrollView)
    MapWm<WM_CREATE>(&FormView::OnCreate),
KV_END_MESSAGE_MAP()

FormView::FormView(UINT id) : templateId(id) {}

FormView::~FormView() = default;

BOOL FormView::PreCreateWindow(CREATESTRUCT &cs)
{
    cs.lpszClass = RegisterWindowClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), GetSysColor(COLOR_BTNFACE));
    return ScrollView::PreCreateWindow(cs);
}

int FormView::OnCreate(CREATESTRUCT *cs)
{
    if (View::OnCreate(cs) == -1)
        return -1;
    DialogTemplate form;
    if (!LoadDialogTemplate(templateId, form))
        return -1;
    const LOGFONT logFont = DialogFontOf(form);
    baseUnits = ComputeDialogBaseUnits(logFont);
    font = std::make_unique<Font>();
    font->CreateFontIndirect(&logFont);
    CreateDialogControls(this, form, baseUnits, font.get());
    const RECT size = DialogUnitsToPixels(RECT{0, 0, form.cx, form.cy}, baseUnits);
    SetScrollSizes(MM_TEXT, SIZE{size.right, size.bottom});
    return 0;
}

BOOL FormView::UpdateData(BOOL saveAndValidate)
{
    DataExchange dx(this, saveAndValidate);
    // A DataExchangeFailure ends the pass where it is thrown and becomes FALSE; nothing here
    // undoes the fields exchanged before it.
    try {
        DoDataExchange(&dx);
    } catch (const DataExchangeFailure &) {
        return FALSE;
    }
    return TRUE;
}

void FormView::DoDataExchange(DataExchange *) {}

void FormView::OnInitialUpdate()
{
    UpdateData(FALSE);
    ScrollView::OnInitialUpdate();
}

void FormView::OnDraw(DeviceContext *) {}
