// The outline view's Cut, Copy, Paste and Paste as Text: they act on the
// line editor with the focus, which the frame's routing cannot reach
// itself. Cut and Copy take the editor's selected text; Paste puts a text
// of one line into the editor and makes lines of a text of several.
#include "document/vanto_doc.h"
#include "model/box.h"
#include "multi_edit_view.h"
#include "outline_item_edit.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/control_messages.h"
#include "model/command_flags.h"
#include <string_view>

// The editor with the focus, or the current one while the focus is in the
// outline; null without a line.
OUTLINE_ITEM_EDIT *MULTI_EDIT_VIEW::EditForCommand() const
{
    const Window *focus = Window::GetFocus();
    for (int i = 0; i < editsInUse; ++i)
        if (focus == edits[size_t(i)].get())
            return edits[size_t(i)]->GetLine() ? edits[size_t(i)].get() : nullptr;
    OUTLINE_ITEM_EDIT *edit = focus == this ? GetEdit(currentEdit) : nullptr;
    return edit && edit->GetLine() ? edit : nullptr;
}

// Text, not whole lines: several lines selected are no text selection.
void MULTI_EDIT_VIEW::OnUpdateCutCopy(CmdUI *cmdUI)
{
    if (HasTextSelection())
        cmdUI->Enable(TRUE);
    else if (VANTO_DOC *doc = GetDoc())
        doc->OnUpdateEditCopy(cmdUI);
    else
        cmdUI->Enable(FALSE);
}

void MULTI_EDIT_VIEW::OnUpdatePaste(CmdUI *cmdUI)
{
    if (EditForCommand() && IsClipboardFormatAvailable(CF_TEXT))
        cmdUI->Enable(TRUE);
    else if (VANTO_DOC *doc = GetDoc())
        doc->OnUpdateEditPaste(cmdUI);
    else
        cmdUI->Enable(FALSE);
}

// Part of one line's text selected: Cut and Copy take the text; otherwise
// they take the selected lines with their boxes.
bool MULTI_EDIT_VIEW::HasTextSelection() const
{
    const OUTLINE_ITEM_EDIT *edit = EditForCommand();
    return edit && edit->HasSelection() && CountSelectedLines() < 2;
}

void MULTI_EDIT_VIEW::OnEditCopy()
{
    if (HasTextSelection())
        EditForCommand()->SendMessage(WM_COPY);
    else if (VANTO_DOC *doc = GetDoc())
        doc->OnEditCopy();
}

// With part of one line's text selected, the line's editor takes the
// message and the changed text is committed as on leaving the line, with its
// undo record (the line's window may have fewer rows now); otherwise the
// document acts on the selected lines.
void MULTI_EDIT_VIEW::EditSelection(UINT message, void (VANTO_DOC::*onLines)())
{
    if (!HasTextSelection()) {
        if (VANTO_DOC *doc = GetDoc())
            (doc->*onLines)();
        return;
    }
    OUTLINE_ITEM_EDIT *edit = EditForCommand();
    edit->SendMessage(message);
    edit->Commit();
    RefreshView(edit->Index(), edit->GetSelStart());
}

void MULTI_EDIT_VIEW::OnEditCut()
{
    EditSelection(WM_CUT, &VANTO_DOC::OnEditCut);
}

// Delete clears the selected text as Cut does, without the clipboard;
// otherwise the selected lines go with their boxes.
void MULTI_EDIT_VIEW::OnEditDelete()
{
    EditSelection(WM_CLEAR, &VANTO_DOC::OnEditDelete);
}

// A piece of a diagram (ours on the clipboard, or held) goes in as lines
// with their boxes; another program's text goes into the editor or becomes
// lines (at the outline's end without a line editor).
void MULTI_EDIT_VIEW::OnEditPaste()
{
    if (VANTO_DOC *doc = GetDoc(); doc && doc->PasteFromClipboard())
        return;
    OUTLINE_ITEM_EDIT *edit = EditForCommand();
    if (!edit) {
        if (VANTO_DOC *doc = GetDoc())
            doc->PasteText(); // at the outline's end with nothing current
        return;
    }
    const std::string text = GetClipboardText();
    if (text.empty())
        return;
    if (text.find('\n') == std::string::npos)
        edit->PasteAsText();
    else
        PasteLines(text);
}

// While the line editor holds typing no commit has taken, Undo takes it
// back there; otherwise the document's last step.
void MULTI_EDIT_VIEW::OnEditUndo()
{
    if (OUTLINE_ITEM_EDIT *edit = EditForCommand(); edit && edit->HasUncommittedTyping())
        edit->SendMessage(EM_UNDO);
    else if (VANTO_DOC *doc = GetDoc())
        doc->OnEditUndo();
}

// Without uncommitted typing in the line (none, or all of it taken back)
// the outline holds no typed change the undo steps do not know.
void MULTI_EDIT_VIEW::OnUpdateEditUndo(CmdUI *cmdUI)
{
    VANTO_DOC *doc = GetDoc();
    OUTLINE_ITEM_EDIT *edit = EditForCommand();
    if (edit && edit->HasUncommittedTyping()) {
        cmdUI->Enable(TRUE);
        return;
    }
    if (!doc) {
        cmdUI->Enable(FALSE);
        return;
    }
    if (!edit || !edit->GetModify() || edit->GetText() == edit->GetLine()->GetText())
        doc->model.commandFlags.Set(COMMAND_FLAGS::TEXT_CHANGED, 0);
    doc->OnUpdateEditUndo(cmdUI);
}

void MULTI_EDIT_VIEW::OnPasteAsText()
{
    if (OUTLINE_ITEM_EDIT *edit = EditForCommand())
        edit->PasteAsText();
}

namespace {

// One line of pasted text: its leading tabs give its level under the
// current line; white space around it goes.
struct PastedLine {
    int tabs = 0;
    std::string text;
};

PastedLine ParsePastedLine(std::string_view row)
{
    PastedLine pasted;
    while (size_t(pasted.tabs) < row.size() && row[size_t(pasted.tabs)] == '\t')
        ++pasted.tabs;
    const size_t first = row.find_first_not_of(" \t");
    const size_t last = row.find_last_not_of(" \t\r");
    if (first != std::string_view::npos && last != std::string_view::npos && last >= first)
        pasted.text = std::string(row.substr(first, last - first + 1));
    return pasted;
}

} // namespace

// Each line of the text becomes an outline line after the current one (after
// the lines folded under it), at the current line's level plus its leading
// tabs, with a box as its text asks; under a Tree box the boxes are Tree
// boxes. The first new line becomes current and the diagram is rebuilt.
void MULTI_EDIT_VIEW::PasteLines(const std::string &text)
{
    VANTO_DOC *doc = GetDoc();
    OUTLINE_ITEM_EDIT *edit = EditForCommand();
    if (!doc || !edit)
        return;
    CommitFocusedEdit();
    doc->SaveUndoFull();
    OUTLINE_LIST &outline = doc->model.outline;
    OUTLINE_ITEM *current = edit->GetLine();
    const int base = current->level;
    const BOX *currentBox = current->GetBox();
    const bool treeChildren = currentBox && currentBox->attributes.constructType == BOX_TREE;
    OUTLINE_ITEM *after = current;
    while (after->NextLine() && !after->NextLine()->visible)
        after = after->NextLine();
    OUTLINE_ITEM *first = nullptr;
    const std::string all = text.back() == '\n' ? text : text + "\n";
    for (size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
        const PastedLine pasted = ParsePastedLine(std::string_view(all).substr(start, end - start));
        outline.Seek(after);
        OUTLINE_ITEM *line = outline.NewLineAtCursor(false);
        line->level = base + pasted.tabs;
        line->SetTextFromEdit(pasted.text.c_str());
        if (BOX *box = line->GetBox(); box && treeChildren)
            box->attributes.constructType = BOX_TREE;
        after = line;
        if (!first)
            first = line;
    }
    outline.needsRebuild = 1;
    MakeCurrent(first, 0);
    outline.NumberItems();
    ScrollToLine(first->lineNumber, TRUE);
    RefreshView(currentEdit, 0);
}
