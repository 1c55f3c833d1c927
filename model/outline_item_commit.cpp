// Committing an edited outline line: the text is parsed and the line made
// into the box, goto connection, label or comment it now reads as.
#include "settings/outline_prefs.h"
#include "diagram_model.h"
#include "model/box.h"
#include "model/box_text_fitter.h"
#include "model/box_node.h"
#include "model/document_box_defaults.h"
#include "model/document_link.h"
#include "model/item_text_parser.h"
#include "outline_item.h"
#include "outline_list.h"
#include <string>

namespace {

constexpr int MAX_SHAPE_NUMBER = 0xFFFF; // the attributes keep 16 bits
constexpr int MAX_COLOR_INDEX = 63;      // the last palette entry

bool IsHeadType(int type)
{
    return type == BOX_IF || type == BOX_CASE || type == BOX_LOOP || type == BOX_TREE;
}

void SetFlag(BOX *box, int bit, bool on)
{
    ITEM_ATTRIBUTES::SetBit(box->attributes.flagWord, bit, on);
}

// A Stop marker at the end or in front makes a Stop, as on a new line.
bool ReadsAsStop(ITEM_TEXT_PARSER &parser)
{
    return parser.GetBoxTypeFromMarker() == BOX_STOP || parser.StartsWithExclamationMark();
}

// The look a new line at this level gives the box, as CreateBoxForLine
// chooses it.
int NewLineStyleKind(const BOX &box, int level)
{
    const bool start = box.attributes.constructType == BOX_FLOW_STEP && level == 0;
    return start ? STYLE_START : BoxStyleKind(box);
}

// An edit that adds or removes the Stop marker makes the box what a new
// line with the text would make: a Stop (or a step again) with that
// line's construct type, and that line's look when the role's look
// differs. A look chosen by the user stays where the role keeps its look
// (a branch child looks like a choice, Stop or not).
void SetStop(BOX *box, bool stop, int level)
{
    if (box->attributes.IsStop() == stop)
        return;
    const int before = NewLineStyleKind(*box, level);
    SetFlag(box, 3, stop);
    uint8_t &type = box->attributes.constructType;
    if (stop && type == BOX_FLOW_STEP)
        type = BOX_STOP;
    else if (!stop && type == BOX_STOP)
        type = BOX_FLOW_STEP;
    if (const int after = NewLineStyleKind(*box, level); after != before)
        ApplyDocumentBoxDefaults(box, after, box->GetDiagram());
}

} // namespace

int OUTLINE_ITEM::SetTextFromEdit(const char *newText)
{
    const std::string edited = newText ? newText : "";
    if (edited == GetText())
        return 0;
    // Every line is saved, a comment that asks for no rebuild too.
    if (DIAGRAM_MODEL *diagram = GetDiagram(); diagram && diagram->document)
        diagram->document->SetModified();
    // A box sized by its text alone follows the text, smaller too.
    const bool sizedByText = lineType == OUTLINE_BOX && BoxIsSizedByItsText(GetBox());
    SetText(edited.c_str());
    if (lineType == OUTLINE_TITLE)
        return 0;
    ITEM_TEXT_PARSER parser;
    parser.Parse(edited);
    parser.GetBoxTypeFromMarker();
    parser.StartsWithAmpersand();
    parser.StartsWithExclamationMark();
    const bool macros = GetOutlinePrefs().activateKeyboardMacros;
    const bool wasText = lineType == OUTLINE_TEXT;
    int request = 0;
    if (wasText) {
        request = CommitTextLine(parser, macros);
    } else if (lineType == OUTLINE_BOX && GetBox() && parser.GetLineClass() == LINE_CLASS_PLAIN) {
        request = CommitBoxLine(parser, macros, sizedByText);
    } else {
        UnlinkObject();
        SetText(edited.c_str());
        ApplyParsedLine(parser);
    }
    if (!wasText)
        if (OUTLINE_LIST *outline = GetOutline())
            outline->needsRebuild = 1;
    return request;
}

// A new line: its box gets the Stop flag from its markers; a new construct
// head asks for its macro.
int OUTLINE_ITEM::CommitTextLine(ITEM_TEXT_PARSER &parser, bool macros)
{
    ApplyParsedLine(parser);
    BOX *box = GetBox();
    if (!box)
        return 0;
    const int type = parser.GetBoxTypeFromMarker();
    SetFlag(box, 3, ReadsAsStop(parser));
    if (macros && !box->attributes.IsStop() && IsHeadType(type))
        return type == BOX_LOOP ? 16 : 1;
    return 0;
}

// A box line that still reads as a box keeps its box; the text may change
// its branch flag and directives, and the box grows when the new text does
// not fit (a box sized by its old text alone takes the new text's size,
// so that text leaving it shrinks it). With keyboard macros on, the Stop
// marker sets or clears the Stop as on a new line (before the directives,
// which win over the look).
// The assistant and Tree-under-Tree tests are those the command flags make
// for the line's box.
int OUTLINE_ITEM::CommitBoxLine(ITEM_TEXT_PARSER &parser, bool macros, bool sizedByText)
{
    BOX *box = GetBox();
    SetFlag(box, 10, parser.HasConnectionText() != 0);
    if (DIAGRAM_MODEL *model = box->GetDiagram())
        model->flowConnections.UpdateLineTextOfBox(box); // the line into the box takes its text
    if (macros)
        SetStop(box, ReadsAsStop(parser), level);
    ApplyDirectives(parser, box);
    if (sizedByText)
        RefitBoxToText(box);
    else
        GrowBoxToShowText(box);
    box->Invalidate();
    if (!macros)
        return 0;
    int request = 0;
    const int type = parser.GetBoxTypeFromMarker();
    if (!box->attributes.IsAssistant() && IsHeadType(type))
        request = type + 10;
    const BOX_NODE *node = box->treeNode;
    const bool treeUnderTree = node && !node->IsConstructHead() && node->IsTreeBox() && node->parent &&
                               node->parent->IsTreeBox();
    if (treeUnderTree)
        SetFlag(box, 0, parser.StartsWithAmpersand() != 0);
    return request;
}

// A trailing Assistant marker gives no box type; such a line makes a flow
// step.
void OUTLINE_ITEM::ApplyParsedLine(ITEM_TEXT_PARSER &parser)
{
    OUTLINE_LIST *outline = GetOutline();
    if (!outline)
        return;
    const int lineClass = parser.GetLineClass();
    int type = parser.StartsWithAmpersand() ? BOX_ASSISTANT : parser.GetBoxTypeFromMarker();
    if (type == BOX_LOOP)
        type = BOX_IF;
    if (type < 0)
        type = BOX_FLOW_STEP;
    if (lineClass == LINE_CLASS_PLAIN) {
        outline->CreateBoxForLine(this, type, parser.HasConnectionText());
        if (BOX *box = GetBox())
            ApplyDirectives(parser, box);
    } else if (lineClass == LINE_CLASS_GOTO || lineClass == LINE_CLASS_LABEL) {
        outline->ApplyGotoOrLabel(this, parser);
    }
    if (lineClass == LINE_CLASS_COMMENT)
        lineType = OUTLINE_COMMENT;
    else
        outline->needsRebuild = 1;
}

// Numbers beyond what the attributes hold are ignored.
void OUTLINE_ITEM::ApplyDirectives(ITEM_TEXT_PARSER &parser, BOX *box)
{
    const int shape = parser.GetShapeDirective();
    if (shape >= 0 && shape <= MAX_SHAPE_NUMBER && box->attributes.shape != shape) {
        box->attributes.shape = static_cast<uint16_t>(shape);
        box->Recalc();
    }
    const int fill = parser.GetSecondShapeNumber();
    if (fill >= 0 && fill <= MAX_COLOR_INDEX)
        box->attributes.fillColor = static_cast<uint8_t>(fill);
    const std::string attachments = parser.GetAttachDirective();
    if (!attachments.empty())
        box->SetAttachments(attachments.c_str());
}
