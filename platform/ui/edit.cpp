// Edit boxes, single-line and multi-line. Multi-line text ends its lines
// with "\r\n" towards the program, as the system's edit control does.
#include "controls.h"
#include "input_state.h"
#include "keepable_text.h"
#include "window_state.h"
#include "../text_codec.h"
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QTextBlock>
#include <algorithm>
#include <cstring>
#include <vector>

KV_IMPLEMENT_DYNAMIC(Edit, Control)

namespace {

// The toolkit counts a line break as one character, the program as two: "a\r\nb" has 4 bytes here
// and 3 characters there. Positions taken from one form therefore do not fit the other without a
// correction.
QString ToToolkit(const std::string &text)
{
    QString q = AnsiToQString(text);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return q;
}

// The reverse of ToToolkit. A single-line text has no breaks to widen, so it is only converted to
// bytes.
std::string FromToolkit(QString text, bool multiLine)
{
    if (multiLine)
        text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return QStringToAnsi(text);
}

// A multi-line edit takes no text its program cannot keep: a paste, a drop
// or a composed text with such characters is refused whole. Typed keys are
// refused before they reach it (EventBridge::Key).
class KeepableTextArea : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // The toolkit brings both a paste and a drop through here. Data without text skips the test
    // and is left to the base class.
    void insertFromMimeData(const QMimeData *source) override
    {
        if (source && source->hasText() && !AcceptKeepableText(source->text(), WindowAtOrAbove(this)))
            return;
        QPlainTextEdit::insertFromMimeData(source);
    }
    void inputMethodEvent(QInputMethodEvent *event) override
    {
        // Only the committed text is tested; characters still being composed are not yet part of
        // the document.
        if (UnkeepableCharacters(event->commitString()).isEmpty()) {
            QPlainTextEdit::inputMethodEvent(event);
            return;
        }
        // The composition shown so far goes, the text stays as it was.
        const QString refused = event->commitString();
        // A composition may be on screen even when this event carries none. The event is sent on
        // without its commit string in both cases, as an empty preedit string is what clears the
        // composition shown.
        const QTextLayout *layout = textCursor().block().layout();
        if (!event->preeditString().isEmpty() || (layout && !layout->preeditAreaText().isEmpty())) {
            QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
            QPlainTextEdit::inputMethodEvent(&withoutCommit);
        }
        // The result is not needed, because the commit string is already known to hold characters
        // that are refused.
        AcceptKeepableText(refused, WindowAtOrAbove(this));
    }
};

// One row of a multi-line edit's text as the control shows it: the rows of
// a paragraph that wraps at the control's width.
struct Row {
    int start;  // toolkit position of its first character
    int length; // characters, without the line break
};

// A control sized while hidden gets its resize only when it is shown; its
// text would still wrap at the width it last had on screen. The resizes of
// the control and then of its text area are delivered now, so that the
// rows follow the width the program gave it.
void ApplyPendingResize(QWidget *widget)
{
    if (!widget->testAttribute(Qt::WA_PendingResizeEvent))
        return;
    // Cleared before the event goes out, so that the toolkit does not deliver the same resize
    // again when the control is shown.
    widget->setAttribute(Qt::WA_PendingResizeEvent, false);
    QResizeEvent resize(widget->size(), QSize(-1, -1));
    QCoreApplication::sendEvent(widget, &resize);
}

// Lists the rows of all paragraphs in document order, so their starts ascend, which RowOf relies
// on. The control is resized before its viewport, because its own resize is what sets the
// viewport's size.
std::vector<Row> Rows(QPlainTextEdit *area)
{
    ApplyPendingResize(area);
    ApplyPendingResize(area->viewport());
    std::vector<Row> rows;
    QAbstractTextDocumentLayout *layout = area->document()->documentLayout();
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block); // lays the paragraph out at the current width
        const QTextLayout *lines = block.layout();
        const int count = lines ? lines->lineCount() : 0;
        // A paragraph without laid-out lines still counts as one row. The block's length includes
        // its separator, hence the minus one.
        if (count == 0)
            rows.push_back({block.position(), block.length() - 1});
        for (int i = 0; i < count; ++i) {
            // The line's start is relative to its paragraph: in a paragraph at position 10, a line
            // starting at 6 gives a row at 16.
            const QTextLine line = lines->lineAt(i);
            rows.push_back({block.position() + line.textStart(), line.textLength()});
        }
    }
    // Callers use the row that RowOf returns as an index without a test, so the list must have at
    // least one entry.
    if (rows.empty())
        rows.push_back({0, 0});
    return rows;
}

// The row that holds the position; a position where a row wraps belongs to
// the row it starts.
int RowOf(const std::vector<Row> &rows, int position)
{
    // With rows starting at 0, 10 and 16, position 10 gives row 1, position 15 also row 1, and
    // position 99 the last row, 2. A negative position gives row 0.
    int row = 0;
    while (row + 1 < int(rows.size()) && rows[size_t(row) + 1].start <= position)
        ++row;
    return row;
}

} // namespace

BOOL Edit::Create(DWORD style, const RECT &rect, Window *parent, UINT id)
{
    return CreateEx(0, "Edit", nullptr, style | WS_CHILD, rect, parent, id);
}

// Builds a text area or a line edit, depending on ES_MULTILINE. The signal handlers look the Edit
// up from the widget at each call instead of keeping a pointer to it, so a signal that comes while
// no Edit belongs to the widget is ignored.
QWidget *Edit::CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget)
{
    const DWORD style = static_cast<DWORD>(cs.style);
    multiLine = style & ES_MULTILINE;
    // ES_RIGHT is tested first and wins when ES_CENTER is set too.
    const Qt::Alignment alignment = (style & ES_RIGHT) ? Qt::AlignRight : (style & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
    if (multiLine) {
        auto *text = new KeepableTextArea(parentWidget);
        text->setReadOnly(style & ES_READONLY);
        // As the system's control: a frame only with WS_BORDER, scroll bars
        // only with WS_VSCROLL and WS_HSCROLL.
        if (!(style & WS_BORDER)) {
            text->setFrameShape(QFrame::NoFrame);
            text->document()->setDocumentMargin(0);
        }
        if (!(style & WS_VSCROLL))
            text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (!(style & WS_HSCROLL))
            text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // With ES_AUTOHSCROLL each paragraph stays one row; otherwise it wraps, and the row
        // messages in DefWindowProc count the wrapped rows.
        text->setLineWrapMode((style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        // A Tab key that the toolkit handles moves the focus. A tab enters the text through
        // ApplyChar instead.
        text->setTabChangesFocus(true);
        // The mouse arrives on the text area inside the frame.
        State().input = text->viewport();
        QObject::connect(text, &QPlainTextEdit::textChanged, text, [text]() {
            if (auto *control = dynamic_cast<Edit *>(WindowFromWidget(text)))
                control->UserEdited();
        });
        return text;
    }
    auto *line = new QLineEdit(parentWidget);
    line->setAlignment(alignment | Qt::AlignVCenter);
    line->setReadOnly(style & ES_READONLY);
    line->setFrame(style & WS_BORDER);
    if (style & ES_PASSWORD)
        line->setEchoMode(QLineEdit::Password);
    // The star lets the text become empty again. The line edit is the validator's parent and
    // deletes it.
    if (style & ES_NUMBER)
        line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), line));
    RefuseUnkeepableText(line);
    line->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    QObject::connect(line, &QLineEdit::textChanged, line, [line]() {
        if (auto *control = dynamic_cast<Edit *>(WindowFromWidget(line)))
            control->UserEdited();
    });
    // The toolkit does not emit textEdited for setText, so text from ApplyText keeps its case and
    // the setText below does not lead back here. The style is read at each edit, so a later change
    // of the case bits takes effect.
    QObject::connect(line, &QLineEdit::textEdited, line, [line](const QString &text) {
        auto *control = dynamic_cast<Edit *>(WindowFromWidget(line));
        if (!control)
            return;
        const DWORD style = control->GetStyle();
        if (style & (ES_UPPERCASE | ES_LOWERCASE)) {
            const QString cased = (style & ES_UPPERCASE) ? text.toUpper() : text.toLower();
            if (cased != text) {
                // setText moves the cursor to the end. Without restoring it, a letter typed in the
                // middle would send the next one to the end of the text.
                const int cursor = line->cursorPosition();
                line->setText(cased);
                line->setCursorPosition(cursor);
            }
        }
    });
    return line;
}

// Every change notifies the parent, the program's own included, as the
// system's edit control does; only the user's changes mark the text modified.
void Edit::UserEdited()
{
    // ApplyText holds settingText while it changes the widget, which is how the program's own text
    // is told apart here.
    if (!settingText)
        modified = true;
    NotifyParent(EN_UPDATE);
    // The parent may have destroyed the window while handling EN_UPDATE, so EN_CHANGE goes out
    // only while there is still a handle.
    if (GetSafeHwnd())
        NotifyParent(EN_CHANGE);
}

// The toolkit emits textChanged from within the set call, so UserEdited runs while settingText is
// true: the parent is notified but the text is not marked modified. The flag is then cleared,
// since new text from the program starts unmodified.
void Edit::ApplyText(const std::string &text)
{
    settingText = true;
    if (auto *line = qobject_cast<QLineEdit *>(Widget()))
        line->setText(ToToolkit(text));
    else if (auto *area = qobject_cast<QPlainTextEdit *>(Widget()))
        area->setPlainText(ToToolkit(text));
    settingText = false;
    modified = false;
}

// Multi-line text comes back with "\r\n" breaks. Before the widget exists the result is empty.
std::string Edit::ReadText() const
{
    if (auto *line = qobject_cast<QLineEdit *>(Widget()))
        return FromToolkit(line->text(), false);
    if (auto *area = qobject_cast<QPlainTextEdit *>(Widget()))
        return FromToolkit(area->toPlainText(), true);
    return {};
}

// Like the methods that follow, this sends the edit message instead of touching the widget, so a
// window procedure that handles the message sees the call too. DefWindowProc does the work. The
// last parameter is ignored.
void Edit::SetSel(int start, int end, BOOL)
{
    SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
}

// The positions come back through the two pointers, because the message's result has only 16 bits
// for each: 70000 would read as 4464 there. The cast is needed as SendMessage is not const.
void Edit::GetSel(int &start, int &end) const
{
    DWORD s = 0, e = 0;
    const_cast<Edit *>(this)->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = static_cast<int>(s);
    end = static_cast<int>(e);
}

void Edit::ReplaceSel(const char *text, BOOL canUndo)
{
    SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
}

void Edit::LimitText(int maximum)
{
    SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maximum));
}

BOOL Edit::SetReadOnly(BOOL readOnly)
{
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly));
}

BOOL Edit::GetModify() const
{
    return static_cast<BOOL>(const_cast<Edit *>(this)->SendMessage(EM_GETMODIFY));
}

void Edit::SetModify(BOOL value)
{
    SendMessage(EM_SETMODIFY, value);
}

int Edit::GetLineCount() const
{
    return static_cast<int>(const_cast<Edit *>(this)->SendMessage(EM_GETLINECOUNT));
}

// A character typed into a multi-line edit: Backspace, Enter and Tab edit
// the text, the control characters of the clipboard and of undo act, any
// other control character does nothing.
bool Edit::ApplyChar(UINT character)
{
    auto *area = qobject_cast<QPlainTextEdit *>(Widget());
    // A read-only area reports the character as handled, so that nothing inserts it. Without an
    // area the result is false, and the message goes on through DefWindowProc.
    if (!area || area->isReadOnly())
        return area != nullptr;
    QTextCursor cursor = area->textCursor();
    switch (character) {
    case VK_BACK:
        if (!cursor.hasSelection())
            cursor.deletePreviousChar();
        else
            cursor.removeSelectedText();
        break;
    // The toolkit's break is a single "\n"; ReadText later hands it to the program as "\r\n".
    case VK_RETURN: cursor.insertText(QStringLiteral("\n")); break;
    case VK_TAB: cursor.insertText(QStringLiteral("\t")); break;
    // Ctrl with a letter arrives as the letter's place in the alphabet, so Ctrl+C is 3 and Ctrl+V
    // is 22. These cases return at once: setting the cursor taken above would replace the
    // selection or caret that the call has just made.
    case 1: area->selectAll(); return true;
    case 3: area->copy(); return true;
    case 22: area->paste(); return true;
    case 24: area->cut(); return true;
    case 26: area->undo(); return true;
    default:
        // What remains is a single byte from 32 to 255, which the codec turns into a toolkit
        // character.
        if (character < 32 || character > 255)
            return true;
        cursor.insertText(AnsiToQString(std::string(1, static_cast<char>(character))));
        break;
    }
    area->setTextCursor(cursor);
    return true;
}

void Edit::SetColors(COLORREF text, COLORREF background)
{
    QWidget *widget = Widget();
    if (!widget)
        return;
    // The palette is changed as a copy, so the color roles not set here keep their values.
    QPalette palette = widget->palette();
    const QColor textColor(GetRValue(text), GetGValue(text), GetBValue(text));
    const QColor backColor(GetRValue(background), GetGValue(background), GetBValue(background));
    palette.setColor(QPalette::Text, textColor);
    palette.setColor(QPalette::Base, backColor);
    palette.setColor(QPalette::Window, backColor);
    widget->setPalette(palette);
}

// The caret keys and Delete; false for any other key, which the toolkit
// then handles.
bool Edit::ApplyKey(UINT key)
{
    auto *area = qobject_cast<QPlainTextEdit *>(Widget());
    if (!area)
        return false;
    // GetKeyState reports a key that is down in the sign bit, so a negative value means held.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    // Keeping the anchor makes the movement extend the selection, as Shift does; otherwise the
    // selection collapses to the new caret.
    const auto mode = shift ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    QTextCursor cursor = area->textCursor();
    switch (key) {
    case VK_LEFT: cursor.movePosition(control ? QTextCursor::PreviousWord : QTextCursor::Left, mode); break;
    case VK_RIGHT: cursor.movePosition(control ? QTextCursor::NextWord : QTextCursor::Right, mode); break;
    case VK_UP: cursor.movePosition(QTextCursor::Up, mode); break;
    case VK_DOWN: cursor.movePosition(QTextCursor::Down, mode); break;
    // Start and end of line are those of the row as wrapped on screen, not of the whole paragraph.
    case VK_HOME: cursor.movePosition(control ? QTextCursor::Start : QTextCursor::StartOfLine, mode); break;
    case VK_END: cursor.movePosition(control ? QTextCursor::End : QTextCursor::EndOfLine, mode); break;
    case VK_DELETE:
        // Reported as handled, so the key ends here and the text stays.
        if (area->isReadOnly())
            return true;
        if (!cursor.hasSelection())
            cursor.deleteChar();
        else
            cursor.removeSelectedText();
        break;
    default: return false;
    }
    // The cursor is a copy: its movements reach the control only when it is set back.
    area->setTextCursor(cursor);
    return true;
}

// Carries out the edit messages on whichever widget the control has. At most one of line and area
// is set, so a case may simply try both, and before the widget exists both are null.
LRESULT Edit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *line = qobject_cast<QLineEdit *>(Widget());
    auto *area = qobject_cast<QPlainTextEdit *>(Widget());
    // When ApplyChar or ApplyKey declines, the message goes on to the switch, whose default hands
    // it to the base class.
    if (keysApplied && message == WM_CHAR && ApplyChar(static_cast<UINT>(wParam)))
        return 0;
    if (keysApplied && message == WM_KEYDOWN && ApplyKey(static_cast<UINT>(wParam)))
        return 0;
    switch (message) {
    case EM_LINEFROMCHAR: {
        if (!area)
            return 0;
        const int index = static_cast<int>(static_cast<intptr_t>(wParam));
        // A negative index asks for the row where the selection starts, or the caret's when
        // nothing is selected.
        const int position = index < 0 ? area->textCursor().selectionStart() : index;
        return RowOf(Rows(area), position);
    }
    case EM_POSFROMCHAR: {
        if (!area)
            return 0;
        QTextCursor cursor = area->textCursor();
        // The count includes the final paragraph separator, so the last valid position is one
        // less: an empty text has count 1 and position 0.
        cursor.setPosition(std::clamp(static_cast<int>(wParam), 0, area->document()->characterCount() - 1));
        // The cursor's rectangle is relative to the viewport; mapping it adds the offset of the
        // frame.
        const QPoint at = area->viewport()->mapTo(area, area->cursorRect(cursor).topLeft());
        return MAKELRESULT(static_cast<WORD>(at.x()), static_cast<WORD>(at.y()));
    }
    case WM_CONTEXTMENU:
        // The control's own menu, as the system's edit control shows it.
        PassToToolkit(this, message);
        return 0;
    case EM_SETSEL: {
        const int length = static_cast<int>(ReadText().size());
        int start = static_cast<int>(static_cast<intptr_t>(wParam));
        int end = static_cast<int>(lParam);
        // A start of -1 removes the selection, and a single-line edit keeps its caret where it
        // was. The pair 0 and -1 selects everything.
        if (start == -1) { // deselect
            start = end = line ? line->cursorPosition() : 0;
        } else if (start == 0 && end == -1) {
            end = length;
        }
        start = std::clamp(start, 0, length);
        // Any negative end means the end of the text, so 3 and -1 select from 3 on.
        end = end < 0 ? length : std::clamp(end, 0, length);
        // The line edit takes a length, not an end. It may be negative: start 5 and end 2 give -3,
        // a selection made backwards.
        if (line)
            line->setSelection(start, end - start);
        if (area) {
            QTextCursor cursor = area->textCursor();
            // The first call places the anchor and the second moves only the caret, so the caret
            // ends up at the end position.
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            area->setTextCursor(cursor);
        }
        return 0;
    }
    case EM_GETSEL: {
        int start = 0, end = 0;
        if (line) {
            // selectionStart is -1 when nothing is selected, so the caret's position stands for
            // both ends then.
            start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
            end = line->hasSelectedText() ? start + static_cast<int>(line->selectedText().size()) : start;
        } else if (area) {
            start = area->textCursor().selectionStart();
            end = area->textCursor().selectionEnd();
        }
        if (wParam)
            *reinterpret_cast<DWORD *>(wParam) = static_cast<DWORD>(start);
        if (lParam)
            *reinterpret_cast<DWORD *>(lParam) = static_cast<DWORD>(end);
        return MAKELRESULT(static_cast<WORD>(start), static_cast<WORD>(end));
    }
    case EM_REPLACESEL: {
        // A null text counts as empty and so just deletes the selection. As settingText is not
        // held here, the change marks the text modified.
        const QString text = ToToolkit(lParam ? reinterpret_cast<const char *>(lParam) : "");
        if (line)
            line->insert(text);
        else if (area)
            area->insertPlainText(text);
        return 0;
    }
    case EM_LIMITTEXT:
        // Zero asks for the largest limit, 32767. The limit applies to the single-line edit; a
        // multi-line one reports 0x7FFFFFFE below.
        if (line)
            line->setMaxLength(wParam ? static_cast<int>(wParam) : 32767);
        return 0;
    case EM_GETLIMITTEXT:
        return line ? line->maxLength() : 0x7FFFFFFE;
    case EM_SETREADONLY:
        if (line) line->setReadOnly(wParam);
        if (area) area->setReadOnly(wParam);
        // The style bit follows the widget, so that code reading the style sees the current state.
        State().style = wParam ? (State().style | ES_READONLY) : (State().style & ~ES_READONLY);
        return TRUE;
    case EM_GETMODIFY:
        return modified;
    case EM_SETMODIFY:
        modified = wParam != 0;
        return 0;
    case EM_GETLINECOUNT:
        // Counts rows as wrapped, so the number changes with the control's width. It is at least
        // 1, even for an empty text.
        return area ? static_cast<LRESULT>(Rows(area).size()) : 1;
    case EM_LINEINDEX: {
        if (!area)
            return 0;
        const std::vector<Row> rows = Rows(area);
        const int asked = static_cast<int>(static_cast<intptr_t>(wParam));
        // A negative row asks for the one where the selection starts; a row past the last gives
        // -1.
        const int row = asked < 0 ? RowOf(rows, area->textCursor().selectionStart()) : asked;
        if (row >= int(rows.size()))
            return -1;
        const int start = rows[size_t(row)].start;
        // In "ab\r\ncd" the second paragraph starts at toolkit position 3 and has block number 1,
        // which gives 4.
        return start + area->document()->findBlock(start).blockNumber(); // counts "\r\n" as two
    }
    case EM_LINELENGTH:
        if (area) {
            // wParam is a character position, not a row number; the result is the length of the
            // row that holds it.
            const std::vector<Row> rows = Rows(area);
            return rows[size_t(RowOf(rows, static_cast<int>(wParam)))].length;
        }
        return line ? line->text().size() : 0;
    case EM_GETLINE: {
        auto *buffer = reinterpret_cast<char *>(lParam);
        if (!buffer)
            return 0;
        // The caller passes the buffer's size in its first two bytes. They are read before the
        // text overwrites them, and by memcpy because a char buffer need not be aligned for a
        // WORD.
        WORD capacity = 0;
        std::memcpy(&capacity, buffer, sizeof capacity);
        QString text = line ? line->text() : QString();
        if (area) {
            const std::vector<Row> rows = Rows(area);
            text.clear();
            // wParam is unsigned, so a negative row becomes a huge one, fails this test and gives
            // an empty text.
            if (wParam < rows.size())
                text = area->document()->toPlainText().mid(rows[wParam].start, rows[wParam].length);
        }
        const std::string bytes = QStringToAnsi(text);
        // No terminator is written, so the caller must use the returned count: "hello" with a
        // capacity of 4 gives "hell" and 4.
        const size_t copied = std::min<size_t>(bytes.size(), capacity);
        std::memcpy(buffer, bytes.data(), copied);
        return static_cast<LRESULT>(copied);
    }
    case EM_CANUNDO:
        return line ? line->isUndoAvailable() : (area && area->document()->isUndoAvailable());
    case EM_UNDO:
    case WM_UNDO:
        if (line) line->undo();
        if (area) area->undo();
        return TRUE;
    case EM_EMPTYUNDOBUFFER:
        if (area)
            area->document()->clearUndoRedoStacks();
        return 0;
    case EM_SCROLLCARET:
        if (area)
            area->ensureCursorVisible();
        return TRUE;
    case EM_SETPASSWORDCHAR:
        // Only zero or non-zero matters; the toolkit chooses the masking character.
        if (line)
            line->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal);
        return 0;
    case WM_CUT:
        if (line) line->cut();
        if (area) area->cut();
        return 0;
    case WM_COPY:
        if (line) line->copy();
        if (area) area->copy();
        return 0;
    case WM_PASTE:
        if (line) line->paste();
        if (area) area->paste();
        return 0;
    case WM_CLEAR:
        if (line) line->del();
        // The temporary cursor edits the document itself, so it need not be set back.
        if (area) area->textCursor().removeSelectedText();
        return 0;
    default:
        return Control::DefWindowProc(message, wParam, lParam);
    }
}
