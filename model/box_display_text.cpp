// The text a box shows: the items its SHOW_ITEMS list names (line number,
// text, notes, box id, line breaks and data fields), its own text cleaned of
// the end markers the diagram hides and of comments; and a new text typed
// on the canvas.
#include "box.h"
#include "box_text_fitter.h"
#include "canvas_link.h"
#include "delimited_text.h"
#include "document_box_defaults.h"
#include "item_text_parser.h"
#include "sheet_link.h"
#include "settings/outline_prefs.h"
#include "diagram_model.h"
#include "outline_item.h"
#include <string>
#include <cctype>

namespace {

// The canvas rebuilds the diagram from the outline on this message.
constexpr UINT OUTLINE_CHANGED_MESSAGE = 2121;

enum SHOW_CODE : uint8_t {
    SHOW_LINE_NUMBER = 1,
    SHOW_TEXT = 2,
    SHOW_NOTES = 3,
    SHOW_BOX_ID = 4,
    SHOW_NEW_LINE = 5,
};

// "Show Field Names" puts the name and ": " before the value; the
// separator comes even when the sheet knows no name.
void AppendDataField(const BOX &box, int field, bool withName, std::string &out)
{
    DIAGRAM_MODEL *diagram = box.GetDiagram();
    if (!diagram || !diagram->sheet)
        return;
    std::string piece;
    if (withName) {
        if (diagram->sheet->GetDataFieldName(field, piece))
            out += piece;
        out += ": ";
    }
    piece.clear();
    if (diagram->sheet->GetDataFieldValue(field, box, piece))
        out += piece;
}

// The markers of the switches that are set, in the order of the switches;
// the & sign is handled apart, at the front of the text.
std::string HiddenEndMarkers(const MARKER_DISPLAY &d)
{
    std::string markers;
    if (d.hidePeriods)
        markers += ITEM_TEXT_PARSER::PERIOD_MARKER;
    if (d.hideQuestionMarks)
        markers += ITEM_TEXT_PARSER::IF_MARKER;
    if (d.hideColons)
        markers += ITEM_TEXT_PARSER::CASE_MARKER;
    if (d.hideExclamationMarks)
        markers += ITEM_TEXT_PARSER::STOP_MARKER;
    if (d.hideBackslashes)
        markers += ITEM_TEXT_PARSER::TREE_MARKER;
    if (d.hideSemicolons)
        markers += ITEM_TEXT_PARSER::LOOP_MARKER;
    return markers;
}

} // namespace

std::string BOX::GetDisplayText() const
{
    std::string out;
    for (const uint8_t code : showItems.codes) {
        switch (code) {
        case SHOW_LINE_NUMBER:
            if (outlineLine)
                out += std::to_string(outlineLine->lineNumber);
            break;
        case SHOW_TEXT: {
            std::string own = GetText() ? GetText() : "";
            StripMarkers(own);
            StripComments(own);
            out += own;
            break;
        }
        case SHOW_NOTES:
            out += GetNotes() ? GetNotes() : "";
            break;
        case SHOW_BOX_ID:
            out += std::to_string(boxId);
            break;
        case SHOW_NEW_LINE:
            out += GetOutlinePrefs().newTextLine;
            break;
        default:
            if (code >= SHOW_ITEMS::FIRST_FIELD_CODE)
                AppendDataField(*this, code - SHOW_ITEMS::FIRST_FIELD_CODE, showItems.flag != 0, out);
        }
    }
    return out;
}

// One character at most goes at each end; the exclamation marks go once
// more through the parser, which takes one from each end.
void BOX::StripMarkers(std::string &text) const
{
    const DIAGRAM_MODEL *diagram = GetDiagram();
    if (kind != ITEM_BOX || text.empty() || !diagram)
        return;
    const MARKER_DISPLAY &d = diagram->markerDisplay;
    const std::string markers = HiddenEndMarkers(d);
    if (!markers.empty()) {
        const std::string last = DELIMITED_TEXT::LastChar(text);
        if (mbtext::Find(markers, last) >= 0)
            text.erase(text.size() - last.size());
    }
    if (d.hideAmpersands) {
        const std::string first = DELIMITED_TEXT::FirstChar(text);
        if (mbtext::Find(ITEM_TEXT_PARSER::ASSISTANT_MARKER, first) >= 0)
            text.erase(0, first.size());
    }
    if (d.hideExclamationMarks) {
        ITEM_TEXT_PARSER parser;
        parser.Parse(text);
        text = parser.StripExclamationMarks();
    }
}

// A span starts only at its opening character: a text without the
// opening's first byte has none, and the span walk is spared.
void BOX::StripComments(std::string &text)
{
    const OUTLINE_PREFS &prefs = GetOutlinePrefs();
    auto mayOpen = [&text](const std::string &opening) { return text.find(opening.front()) != std::string::npos; };
    if (!prefs.commentStart.empty() && !prefs.commentEnd.empty() && mayOpen(prefs.commentStart)) {
        DELIMITED_TEXT comments(text);
        comments.FindSpans(prefs.commentStart, prefs.commentEnd);
        text = comments.RemoveSpans(int(prefs.commentStart.size()), int(prefs.commentEnd.size()));
    }
    if (!prefs.textSelectStart.empty() && !prefs.textSelEnd.empty() && mayOpen(prefs.textSelectStart)) {
        DELIMITED_TEXT selected(text);
        selected.FindSpans(prefs.textSelectStart, prefs.textSelEnd);
        text = selected.SpanContents(int(prefs.textSelectStart.size()), int(prefs.textSelEnd.size()));
    }
}

// The blank after the branch text stays: the text is shown and edited
// without it, and "(Express)Book" would read as one word in the outline.
void BOX::SetTextParsed(const char *newText)
{
    ITEM_TEXT_PARSER parser;
    const std::string old = GetText() ? GetText() : "";
    parser.Parse(old);
    std::string edited = newText ? newText : "";
    if (parser.HasConnectionText() && !edited.empty() && !std::isspace(static_cast<unsigned char>(edited.front()))) {
        const std::string branch = "(" + parser.GetConnectionText() + ")";
        const size_t at = old.find(branch);
        if (at != std::string::npos && at + branch.size() < old.size() &&
            std::isspace(static_cast<unsigned char>(old[at + branch.size()])))
            edited.insert(0, 1, old[at + branch.size()]);
    }
    const std::string stored = parser.RejoinConnectionText(edited);
    SetText(stored.empty() ? nullptr : stored.c_str());
    DIAGRAM_MODEL *diagram = GetDiagram();
    if (diagram)
        diagram->outline.SelectObjectLine(this);
    if (FitTitleBoxHeight(this) == 1 && diagram && diagram->canvas)
        diagram->canvas->PostMessage(OUTLINE_CHANGED_MESSAGE, 0, 0);
}

void BOX::NotifyConnectionList()
{
    if (DIAGRAM_MODEL *diagram = GetDiagram())
        diagram->flowConnections.UpdateLineTextOfBox(this);
}

void BOX::ApplyTypePreset(int type)
{
    attributes.ApplyConstructPreset(type);
    ApplyDocumentBoxDefaults(this, STYLE_DERIVED, GetDiagram());
}
