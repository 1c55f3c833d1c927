// The item text parser and the outline typed by the user: the input is
// lines of text (two blanks a level). Each line is parsed and every answer
// and composed text asked for; then the lines are committed into an
// outline as the line editor commits them, which makes the box tree, goto
// connections and labels, and the diagram is laid out and painted.
#include "diagram_drawing.h"
#include "fuzz_support.h"
#include "common/outline_text.h"
#include "document/vanto_doc.h"
#include "model/delimited_text.h"
#include "model/item_text_parser.h"
#include <string>

namespace {

void AskEverything(std::string_view text)
{
    ITEM_TEXT_PARSER parser;
    parser.Parse(text);
    parser.GetBoxTypeFromMarker();
    parser.StartsWithAmpersand();
    parser.StartsWithExclamationMark();
    parser.GetShapeDirective();
    parser.GetAttachDirective();
    parser.GetDisplayText();
    int start = 0, end = 0;
    parser.GetCoreTextRange(start, end);
    for (const char *marker : {ITEM_TEXT_PARSER::IF_MARKER, ITEM_TEXT_PARSER::STOP_MARKER,
                               ITEM_TEXT_PARSER::ASSISTANT_MARKER, ITEM_TEXT_PARSER::PERIOD_MARKER}) {
        parser.AddMarker(marker, true);
        parser.AddMarker(marker, false);
        parser.RemoveMarker(marker, true);
        parser.RemoveMarker(marker, false);
    }
    parser.RejoinConnectionText("(Yes)");
    parser.PrefixParenthesized(text);
    parser.PrefixExclamationMark();
    parser.SuffixExclamationMark();
    parser.PrefixAmpersand();
    parser.WithBackslash();
    parser.WithColon();
    parser.WithQuestionMark();
    parser.WithSemicolon();
    parser.WithPeriod();
    parser.StripExclamationMarks();
    parser.StripAmpersand();
    DELIMITED_TEXT spans(text);
    spans.FindSpans("(", ")");
    spans.SpanContents(1, 1);
    spans.FindSpans("/*", "*/");
    spans.RemoveSpans(2, 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kvfuzz::LoadProgramShapesOnce();
    const std::string text(reinterpret_cast<const char *>(data), size);
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        AskEverything(std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
    {
        VANTO_DOC document;
        DIAGRAM_MODEL &model = document.model;
        model.fonts.AddDefaultFonts();
        kvtest::FillOutline(model.outline, "Title\n" + text);
        model.outline.SyncGotoLines();
        model.outline.BuildTree();
        kvfuzz::RebuildAndDraw(model);
    }
    kvfuzz::ResetDiagramState();
    return 0;
}
