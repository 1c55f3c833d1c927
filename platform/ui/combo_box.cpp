// Combo boxes: a list with an edit field (CBS_DROPDOWN, CBS_SIMPLE) or
// without one (CBS_DROPDOWNLIST); items with data; sorted insertion
// (CBS_SORT) without regard to case. Owner-drawn combo boxes have their
// owner measure and draw the items; without CBS_HASSTRINGS an item is only
// its data, and a sorted one asks the owner for the order (WM_COMPAREITEM).
#include "combo_widget.h"
#include "controls.h"
#include "keepable_text.h"
#include "window_state.h"
#include "../text_codec.h"
#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <cstring>

KV_IMPLEMENT_DYNAMIC(ComboBox, Control)

namespace {

// Typing into the field leaves no item selected (CB_GETCURSEL answers
// CB_ERR), as on the system; the typed text and the caret stay.
void ForgetSelection(QComboBox *box, QLineEdit *edit)
{
    if (box->currentIndex() < 0)
        return;
    // Setting the index to -1 empties the field, so text and caret are saved first. The caret goes
    // back last, because setText moves it to the end.
    const QString text = edit->text();
    const int caret = edit->cursorPosition();
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(-1);
    edit->setText(text);
    edit->setCursorPosition(caret);
}

} // namespace

BOOL ComboBox::Create(DWORD style, const RECT &rect, Window *parent, UINT id)
{
    return CreateEx(0, "ComboBox", nullptr, style | WS_CHILD, rect, parent, id);
}

QWidget *ComboBox::CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget)
{
    const DWORD style = static_cast<DWORD>(cs.style);
    // The low two bits are one number for the kind of box, not separate flags: CBS_SIMPLE is 1,
    // CBS_DROPDOWN 2 and CBS_DROPDOWNLIST 3. Testing the CBS_SIMPLE bit alone would also accept a
    // CBS_DROPDOWNLIST.
    auto *box = new ComboWidget(parentWidget, (style & 3) == CBS_SIMPLE);
    // This creates the edit field, so it has to come before the uses of lineEdit() below; a
    // CBS_DROPDOWNLIST has none and gets null there.
    box->setEditable((style & 3) != CBS_DROPDOWNLIST);
    box->FitHeight();
    // Otherwise Qt would add the typed text to the list when Enter is pressed.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // ItemHeight and SetHeight cast the box's delegate back to this type, so an owner-drawn box
    // must keep it.
    if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))
        box->setItemDelegate(new OwnerDrawDelegate(ODT_COMBOBOX, box));
    // Qt emits activated for a choice by the user only, and also when the same item is chosen
    // again.
    QObject::connect(box, &QComboBox::activated, box, [box]() {
        if (auto *control = dynamic_cast<ComboBox *>(WindowFromWidget(box))) {
            control->NotifyParent(CBN_SELCHANGE);
            // The parent's handler for the first notification may destroy the control, so it is
            // looked up again before the second is sent.
            if (dynamic_cast<ComboBox *>(WindowFromWidget(box)))
                control->NotifyParent(CBN_SELENDOK);
        }
    });
    RefuseUnkeepableText(box->lineEdit());
    // textEdited reports typing but not setText, so restoring the text in ForgetSelection does not
    // bring the call back here.
    if (QLineEdit *edit = box->lineEdit())
        QObject::connect(edit, &QLineEdit::textEdited, box, [box, edit]() {
            // Done before the parent hears of the edit, so that a handler asking for the selection
            // already gets CB_ERR.
            ForgetSelection(box, edit);
            if (auto *control = dynamic_cast<ComboBox *>(WindowFromWidget(box))) {
                control->NotifyParent(CBN_EDITUPDATE);
                if (dynamic_cast<ComboBox *>(WindowFromWidget(box)))
                    control->NotifyParent(CBN_EDITCHANGE);
            }
        });
    return box;
}

// Measures the text in the box's font and lets the style add its frame and arrow. A null text
// counts as empty; without a widget the width is 0.
int ComboBox::GetFittingWidth(const char *text) const
{
    auto *box = qobject_cast<QComboBox *>(Widget());
    if (!box)
        return 0;
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    const QFontMetrics metrics(box->font());
    // An edit field keeps a margin of two pixels at each side of its text.
    constexpr int FIELD_MARGINS = 4;
    const QSize contents(metrics.horizontalAdvance(AnsiToQString(text ? text : "")) + FIELD_MARGINS, metrics.height());
    return box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, box).width();
}

// Asks the owner for the heights once, at the first insertion or height request rather than at
// creation. Boxes that are not owner-drawn are left alone.
void ComboBox::EnsureMeasured()
{
    auto *box = static_cast<ComboWidget *>(Widget());
    if (!OwnerDrawn() || !box || box->measured)
        return;
    // Set before the owner is asked: a handler that sends the box a height message from there
    // comes back to this method, which must then return at once.
    box->measured = true;
    const int preset = box->fontMetrics().height();
    // Item -1 stands for the field itself, as opposed to the items of the list.
    box->fieldHeight = MeasureOwnerItem(this, ODT_COMBOBOX, static_cast<UINT>(-1), 0, preset);
    box->FitHeight();
    // With a fixed height, item 0 speaks for the whole list. With variable heights InsertItem
    // measures each item as it arrives.
    if (!VariableHeight())
        SetHeight(0, MeasureOwnerItem(this, ODT_COMBOBOX, 0, 0, preset));
}

// A new item: a text, or for owner-drawn lists without strings the item
// data itself. Sorted lists place it by text or by the owner's comparison.
int ComboBox::InsertItem(int index, bool append, LPARAM value)
{
    auto *box = qobject_cast<QComboBox *>(Widget());
    EnsureMeasured();
    const bool hasStrings = HasStrings();
    // In a list with strings, value is a pointer to the text and the item's data starts at 0.
    // Without strings, value is the data and the text stays empty.
    const DWORD_PTR data = hasStrings ? 0 : static_cast<DWORD_PTR>(value);
    const QString text = hasStrings ? AnsiToQString(value ? reinterpret_cast<const char *>(value) : "") : QString();
    int at = box->count();
    // An explicit index ignores CBS_SORT and is cut to the end of the list: with 3 items, index 9
    // inserts at 3. A negative index also means the end.
    if (!append && index >= 0)
        at = std::min(index, box->count());
    else if (append && (GetStyle() & CBS_SORT))
        at = SortedPosition(box->count(), [&](int i) {
            return hasStrings ? box->itemText(i).compare(text, Qt::CaseInsensitive) > 0
                              : OwnerSortsAfter(this, ODT_COMBOBOX, i,
                                                static_cast<DWORD_PTR>(box->itemData(i, ITEM_DATA_ROLE).toULongLong()), data);
        });
    // Qt makes the first item put into an empty box current, so the earlier state is noted here
    // and restored below.
    const int current = box->currentIndex();
    // insertItem stores the data under Qt::UserRole, the role that itemData reads when none is
    // named.
    box->insertItem(at, text, QVariant(qulonglong(data)));
    if (current < 0)
        box->setCurrentIndex(-1); // adding selects nothing
    // Measured only after the insertion, since the height is stored on the item itself and the
    // owner is given its final index.
    if (VariableHeight())
        box->setItemData(at, MeasureOwnerItem(this, ODT_COMBOBOX, static_cast<UINT>(at), data,
                                              box->fontMetrics().height()), ITEM_HEIGHT_ROLE);
    return at;
}

// The first index from start + 1 (wrapping) whose text matches (a prefix,
// or the whole text without regard to case), or whose data is the value
// for lists without strings; CB_ERR for none.
int ComboBox::Find(int start, LPARAM value, bool exact) const
{
    auto *box = qobject_cast<QComboBox *>(Widget());
    const bool hasStrings = HasStrings();
    const int count = box->count();
    // With strings, value is a pointer to the text looked for, and a null one finds nothing.
    // Without strings, 0 is a value like any other.
    if (count == 0 || (hasStrings && !value))
        return CB_ERR;
    const QString wanted = hasStrings ? AnsiToQString(reinterpret_cast<const char *>(value)) : QString();
    // The start item is looked at last: with 5 items and start 3 the order is 4, 0, 1, 2, 3. For
    // start 4, first is 5 and the remainder below brings it back to 0. A start outside the list
    // begins at 0.
    const int first = start < 0 || start >= count ? 0 : start + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        // Data is compared for equality whether exact is set or not.
        if (!hasStrings) {
            if (box->itemData(i, ITEM_DATA_ROLE).toULongLong() == static_cast<qulonglong>(value))
                return i;
            continue;
        }
        const QString item = box->itemText(i);
        if (exact ? item.compare(wanted, Qt::CaseInsensitive) == 0 : item.startsWith(wanted, Qt::CaseInsensitive))
            return i;
    }
    return CB_ERR;
}

LRESULT ComboBox::ItemHeight(int index) const
{
    auto *box = static_cast<ComboWidget *>(Widget());
    // The heights may not have been asked for yet. The cast is needed because this query is const
    // while measuring stores its results.
    const_cast<ComboBox *>(this)->EnsureMeasured();
    // Plain boxes give one height, the font's plus 2, for the field and for any index.
    if (!OwnerDrawn())
        return box->fontMetrics().height() + 2;
    if (index < 0)
        return box->fieldHeight;
    if (!VariableHeight())
        return static_cast<OwnerDrawDelegate *>(box->itemDelegate())->FixedHeight();
    // Only lists of variable height look at the index, so only they can answer CB_ERR for one past
    // the end.
    return index < box->count() ? box->itemData(index, ITEM_HEIGHT_ROLE).toInt() : CB_ERR;
}

// Index -1 sets the field's height. In a fixed-height list any other index changes the height of
// all items. Callers check OwnerDrawn() first, because the delegate is cast without a test.
void ComboBox::SetHeight(int index, int height)
{
    auto *box = static_cast<ComboWidget *>(Widget());
    if (index < 0) {
        box->fieldHeight = height;
        box->FitHeight();
    }
    else if (!VariableHeight())
        static_cast<OwnerDrawDelegate *>(box->itemDelegate())->SetFixedHeight(height);
    else if (index < box->count())
        box->setItemData(index, height, ITEM_HEIGHT_ROLE);
    // Lays the list out again at once, so that an open one takes on the new heights.
    if (box->view())
        box->view()->doItemsLayout();
}

// With an edit field the text is simply put there. Without one, the item with the same text,
// regardless of case, is selected; if there is none, findText gives -1 and the selection is
// cleared.
void ComboBox::ApplyText(const std::string &text)
{
    auto *box = qobject_cast<QComboBox *>(Widget());
    if (!box)
        return;
    if (box->isEditable())
        box->setEditText(AnsiToQString(text));
    else
        box->setCurrentIndex(box->findText(AnsiToQString(text), Qt::MatchFixedString));
}

std::string ComboBox::ReadText() const
{
    auto *box = qobject_cast<QComboBox *>(Widget());
    return box ? QStringToAnsi(box->currentText()) : std::string();
}

// This and the following members only pack their arguments into a message; the work is done by the
// matching case in DefWindowProc, so a message sent directly has the same effect.
int ComboBox::AddString(const char *text)
{
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

int ComboBox::InsertString(int index, const char *text)
{
    return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}

int ComboBox::DeleteString(UINT index)
{
    return static_cast<int>(SendMessage(CB_DELETESTRING, index));
}

void ComboBox::ResetContent()
{
    SendMessage(CB_RESETCONTENT);
}

// SendMessage is not const, hence the cast here and in the other queries.
int ComboBox::GetCount() const
{
    return static_cast<int>(const_cast<ComboBox *>(this)->SendMessage(CB_GETCOUNT));
}

int ComboBox::GetCurSel() const
{
    return static_cast<int>(const_cast<ComboBox *>(this)->SendMessage(CB_GETCURSEL));
}

int ComboBox::SetCurSel(int index)
{
    return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
}

// No size is passed: the buffer must hold GetLBTextLen() characters and a terminator.
int ComboBox::GetLBText(int index, char *buffer) const
{
    return static_cast<int>(const_cast<ComboBox *>(this)->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index),
                                                                        reinterpret_cast<LPARAM>(buffer)));
}

void ComboBox::GetLBText(int index, std::string &text) const
{
    const int length = GetLBTextLen(index);
    if (length < 0) {
        text.clear();
        return;
    }
    // Room for the terminator that CB_GETLBTEXT writes too: "Red" needs 4 bytes, and the resize
    // below cuts the string back to 3. A bad index gave a length of -1 and was dealt with above.
    text.assign(static_cast<size_t>(length) + 1, '\0');
    GetLBText(index, text.data());
    text.resize(static_cast<size_t>(length));
}

int ComboBox::GetLBTextLen(int index) const
{
    return static_cast<int>(const_cast<ComboBox *>(this)->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
}

int ComboBox::FindString(int start, const char *text) const
{
    return static_cast<int>(const_cast<ComboBox *>(this)->SendMessage(CB_FINDSTRING, static_cast<WPARAM>(start),
                                                                        reinterpret_cast<LPARAM>(text)));
}

int ComboBox::FindStringExact(int start, const char *text) const
{
    return static_cast<int>(const_cast<ComboBox *>(this)->SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start),
                                                                        reinterpret_cast<LPARAM>(text)));
}

int ComboBox::SelectString(int start, const char *text)
{
    return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
}

DWORD_PTR ComboBox::GetItemData(int index) const
{
    return static_cast<DWORD_PTR>(const_cast<ComboBox *>(this)->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
}

int ComboBox::SetItemData(int index, DWORD_PTR data)
{
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}

int ComboBox::SetDroppedWidth(UINT width)
{
    return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, width));
}

int ComboBox::GetDroppedWidth() const
{
    return static_cast<int>(const_cast<ComboBox *>(this)->SendMessage(CB_GETDROPPEDWIDTH));
}

// A maximum of 0 sets the limit to 32767 characters. A box without an edit field has nothing to
// limit but still answers TRUE.
BOOL ComboBox::LimitText(int maximum)
{
    return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(maximum)));
}

void ComboBox::ShowDropDown(BOOL show)
{
    SendMessage(CB_SHOWDROPDOWN, show);
}

BOOL ComboBox::GetDroppedState() const
{
    return static_cast<BOOL>(const_cast<ComboBox *>(this)->SendMessage(CB_GETDROPPEDSTATE));
}

int ComboBox::SetItemHeight(int index, UINT height)
{
    return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), static_cast<LPARAM>(height)));
}

int ComboBox::GetItemHeight(int index) const
{
    return static_cast<int>(const_cast<ComboBox *>(this)->SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(index)));
}

LRESULT ComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *box = qobject_cast<QComboBox *>(Widget());
    if (!box)
        return Control::DefWindowProc(message, wParam, lParam);
    // An index of -1 was widened to a huge unsigned wParam; going back through the signed type
    // makes it -1 again. Messages whose wParam is no index just leave index and valid unused.
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    const bool valid = index >= 0 && index < box->count();
    const QSignalBlocker blocker(box); // the program's own changes notify nobody
    switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
        // For CB_ADDSTRING the index is ignored: the item goes to the end, or to its sorted place.
        return InsertItem(index, message == CB_ADDSTRING, lParam);
    case CB_DELETESTRING:
        if (!valid)
            return CB_ERR;
        box->removeItem(index);
        // The answer is the number of items left, so 0 means the list is now empty, not a failure.
        return box->count();
    case CB_RESETCONTENT:
        box->clear();
        return CB_OKAY;
    case CB_GETCOUNT:
        return box->count();
    case CB_GETCURSEL:
        return box->currentIndex() < 0 ? CB_ERR : box->currentIndex();
    case CB_SETCURSEL:
        // An invalid index clears the selection. Clearing it on purpose with -1 therefore also
        // returns CB_ERR.
        box->setCurrentIndex(valid ? index : -1);
        return valid ? index : CB_ERR;
    case CB_GETLBTEXT: {
        if (!valid || !lParam)
            return CB_ERR;
        if (!HasStrings()) { // the item's data is its text
            const DWORD_PTR data = static_cast<DWORD_PTR>(box->itemData(index, ITEM_DATA_ROLE).toULongLong());
            // Copied as raw bytes, since the caller's buffer is a character buffer and need not be
            // aligned for a DWORD_PTR. There is no terminator.
            std::memcpy(reinterpret_cast<void *>(lParam), &data, sizeof data);
            return sizeof data;
        }
        const std::string text = QStringToAnsi(box->itemText(index));
        // The terminator is copied but not counted in the result.
        std::memcpy(reinterpret_cast<char *>(lParam), text.c_str(), text.size() + 1);
        return static_cast<LRESULT>(text.size());
    }
    case CB_GETLBTEXTLEN:
        if (!valid)
            return CB_ERR;
        // The length is taken after the conversion to the program's text encoding, where it can
        // differ from the QString's length. It must agree with what CB_GETLBTEXT copies.
        return HasStrings() ? static_cast<LRESULT>(QStringToAnsi(box->itemText(index)).size()) : sizeof(DWORD_PTR);
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return Find(index, lParam, message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        // Matches a prefix, not the whole text. When nothing is found the old selection stays.
        const int found = Find(index, lParam, false);
        if (found != CB_ERR)
            box->setCurrentIndex(found);
        return found;
    }
    case CB_GETITEMDATA:
        // CB_ERR is -1, so an item whose data is -1 cannot be told from a bad index by this
        // answer.
        return valid ? static_cast<LRESULT>(box->itemData(index).toULongLong()) : CB_ERR;
    case CB_SETITEMDATA:
        if (!valid)
            return CB_ERR;
        box->setItemData(index, QVariant(qulonglong(static_cast<DWORD_PTR>(lParam))));
        return CB_OKAY;
    case CB_LIMITTEXT:
        if (box->lineEdit())
            box->lineEdit()->setMaxLength(wParam ? static_cast<int>(wParam) : 32767);
        return TRUE;
    case CB_SETEDITSEL:
        if (box->lineEdit()) {
            const int start = static_cast<SHORT>(LOWORD(lParam)), end = static_cast<SHORT>(HIWORD(lParam));
            // Qt takes a start and a length, while the message holds a start and an end: 2 and 5
            // become setSelection(2, 3). A negative end selects up to the end of the text.
            box->lineEdit()->setSelection(std::max(0, start), end < 0 ? 32767 : end - std::max(0, start));
        }
        return TRUE;
    case CB_GETEDITSEL: {
        QLineEdit *edit = box->lineEdit();
        // Without a selection, start and end are both the caret's position.
        const int start = edit ? (edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition()) : 0;
        const int end = edit ? start + static_cast<int>(edit->selectedText().size()) : 0;
        if (wParam) *reinterpret_cast<DWORD *>(wParam) = static_cast<DWORD>(start);
        if (lParam) *reinterpret_cast<DWORD *>(lParam) = static_cast<DWORD>(end);
        // The packed answer keeps 16 bits of each position; the two optional pointers above
        // receive the full values.
        return MAKELRESULT(static_cast<WORD>(start), static_cast<WORD>(end));
    }
    case CB_SHOWDROPDOWN:
        wParam ? box->showPopup() : box->hidePopup();
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return box->view() && box->view()->isVisible();
    case CB_SETDROPPEDWIDTH:
        // The width is kept apart from the view's minimum because 0 means that none was set;
        // CB_GETDROPPEDWIDTH then answers with the width of the box.
        static_cast<ComboWidget *>(box)->droppedWidth = static_cast<int>(wParam);
        if (box->view())
            box->view()->setMinimumWidth(static_cast<int>(wParam));
        return static_cast<LRESULT>(wParam);
    case CB_GETDROPPEDWIDTH: {
        const int dropped = static_cast<ComboWidget *>(box)->droppedWidth;
        return dropped ? dropped : box->width();
    }
    case CB_SETITEMHEIGHT:
        // Heights from 1 to 255 take effect, and only in owner-drawn boxes; other requests change
        // nothing, though the answer is the same.
        if (OwnerDrawn() && lParam > 0 && lParam < 256) {
            // The owner must have been asked before the height is stored, or the first measurement
            // would come later and overwrite it.
            EnsureMeasured();
            SetHeight(index, static_cast<int>(lParam));
        }
        return CB_OKAY;
    case CB_GETITEMHEIGHT:
        return ItemHeight(index);
    // Accepted without any effect.
    case CB_SETEXTENDEDUI:
        return CB_OKAY;
    default:
        return Control::DefWindowProc(message, wParam, lParam);
    }
}
