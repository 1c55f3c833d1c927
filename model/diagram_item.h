// The root of every object of a diagram: the list link, the item kind, the
// selected flag and the drawing layer, with the virtual operations through
// which lists, the canvas and the document treat all items alike. Items that
// do not draw, hit-test or carry text answer with the base values.
#pragma once
#include "item_kind.h"
#include "platform/linked_list.h"
#include "platform/win_types.h"
#include <cstdint>

class DeviceContext;
class DIAGRAM_MODEL;
class OBJ_LIST;

// How many glue links name an item. A copy of an item is named by none.
struct GLUE_REF_COUNT {
    GLUE_REF_COUNT() = default;
    GLUE_REF_COUNT(const GLUE_REF_COUNT &) {}
    GLUE_REF_COUNT &operator=(const GLUE_REF_COUNT &) { return *this; }
    int value = 0;
};

class DIAGRAM_ITEM : public LIST_LINK {
public:
    explicit DIAGRAM_ITEM(uint8_t itemKind = ITEM_NONE) : kind(itemKind) {}
    // Removes the glue links that refer to the item, then leaves its list.
    virtual ~DIAGRAM_ITEM();

    virtual void Recalc() {}
    virtual void Draw(DeviceContext &) {}
    virtual POINT GetCenter() const { return {}; }
    virtual const char *GetText() const { return nullptr; } // null for none
    // 10000 inside, a grip 0 to 7, or -1.
    virtual int HitTestGrip(POINT) const { return -1; }
    virtual bool HasText() const;
    virtual void BeginTrack() {}
    virtual bool Touches(const DIAGRAM_ITEM *) const { return false; }
    virtual bool IntersectsRect(const RECT &) const { return false; }
    virtual bool HitTest(POINT) const { return false; }
    virtual bool IsSized() const { return false; }
    virtual void OnWalkStep() {}
    virtual void Invalidate() {}
    virtual void RedrawNow() {}
    virtual void OffsetBy(int, int) {}
    virtual void Select(int flag);
    virtual void SetText(const char *) {}
    virtual void SetTextParsed(const char *) {}
    virtual void SetRect(const RECT &) {}
    virtual void TrackTo(int, int, int, int) {}

    // The item's text with its connection text (the leading part in
    // parentheses) replaced by newText (an empty one leaves "()"); the
    // leading comment and the rest of the text stay.
    void ReplaceText(const char *newText);

    // The list the item belongs to (null outside every list) and its diagram.
    OBJ_LIST *GetList() const;
    DIAGRAM_MODEL *GetDiagram() const;

    // Drawing colours for a palette index. While printing with colour
    // printing off they give black lines and texts and white fills.
    COLORREF FrameColor(int index) const; // mark frames, shadows, object frames
    COLORREF PenColor(int index) const;   // box outlines and frames
    COLORREF FillColor(int index) const;
    COLORREF TextColor(int index) const;  // black for an item in no list
    // True while drawing goes to paper with colour printing off.
    bool IsPrintingWithoutColor() const;

    uint8_t kind;      // ITEM_KIND
    uint8_t selected = 0;
    uint8_t layer = 0; // 0 to 10
    // Kept by the glue links; an item that none names is destroyed
    // without a walk of the diagram's glue links.
    GLUE_REF_COUNT glueRefs;
};
