// One line of a diagram's outline: its text, indent level and line type,
// and the object it stands for (a box, the diagram title or a goto
// connection). A line linked to a box or title keeps its text in that
// object and holds only the copy last read from it.
#pragma once
#include "model/diagram_item.h"
#include <cstddef>
#include <cstdint>
#include <string>

class BOX;
class BOX_NODE;
class CONNECTION_LINE;
class ITEM_TEXT_PARSER;
class OUTLINE_LIST;

enum OUTLINE_LINE_TYPE : uint8_t {
    OUTLINE_TEXT = 1,    // stands for no object: empty or not yet classified
    OUTLINE_TITLE = 2,   // the diagram title; only the first line
    OUTLINE_BOX = 3,
    OUTLINE_GOTO = 4,    // ">" and a label name; stands for a goto connection
    OUTLINE_LABEL = 5,   // "-" and a label name
    OUTLINE_COMMENT = 6, // a whole-line comment
};

class OUTLINE_ITEM : public DIAGRAM_ITEM {
public:
    // A text line at level 0, visible, without text or link.
    OUTLINE_ITEM();
    // A line for an object: a box gives a box line at its node's flow
    // level, a title the title line, a connection a goto line.
    explicit OUTLINE_ITEM(DIAGRAM_ITEM *object);
    // Takes type and level, and the text only when the other line has no
    // linked object; the copy links to nothing.
    OUTLINE_ITEM(const OUTLINE_ITEM &other);
    OUTLINE_ITEM &operator=(const OUTLINE_ITEM &) = delete;
    // Leaves its list; the linked object is left alone.
    ~OUTLINE_ITEM() override;
    // Lines come from a pool of their own (fixed_pool.h): the lines of an
    // outline lie together, in the order they were made.
    static void *operator new(size_t size);
    static void operator delete(void *block, size_t size);

    // The text, refreshed from the linked box or title; never null.
    const char *GetText() const override;
    // Stores the text in the linked box or title, else in the line.
    void SetText(const char *newText) override;
    void SetTextPtr(const char *newText) { SetText(newText); }
    // Stores the flag; a linked box whose selection differs follows it.
    void Select(int flag) override;
    void SelectAndShow(int flag);

    DIAGRAM_ITEM *GetLinked() const { return linked; }
    BOX *GetBox() const;
    CONNECTION_LINE *GetConnection() const;
    BOX_NODE *GetBoxNode() const;
    bool IsTitleLinked() const { return linked && linkedKind == ITEM_TITLE; }
    // Links the line to an object (null: none). A box has one line: the
    // line it had before loses its link.
    void Link(DIAGRAM_ITEM *object);
    // Forgets the linked object, which is going away; a box forgets the line.
    void DropLink();

    OUTLINE_ITEM *PrevLine() const { return static_cast<OUTLINE_ITEM *>(GetPrev()); }
    OUTLINE_ITEM *NextLine() const { return static_cast<OUTLINE_ITEM *>(GetNext()); }
    OUTLINE_ITEM *PrevBoxLine() const;
    OUTLINE_ITEM *NextBoxLine() const;
    // The nearest box line before whose box is not an assistant.
    OUTLINE_ITEM *PrevMainBoxLine() const;
    OUTLINE_ITEM *PrevVisibleLine() const;
    OUTLINE_ITEM *NextVisibleLine() const;
    // The outline the line belongs to, or null.
    OUTLINE_LIST *GetOutline() const;

    // No link, text line, empty text, level 0, visible.
    void Reset();
    // Deletes the linked box or connection, then resets the line, keeping
    // its level.
    void UnlinkObject();
    void UnlinkAndRemoveEdit();

    // Makes the object a parsed line stands for (see outline_item_commit.cpp).
    void ApplyParsedLine(ITEM_TEXT_PARSER &parser);
    // Commits an edited text; answers the macro request for the line
    // editor (0 none, 10 + type for a head, 1 or 16 for a new head).
    int SetTextFromEdit(const char *newText);
    // Adds delta to the level of the line and of the hidden lines after it.
    void ShiftLevelWithHidden(int delta);

    uint8_t visible = 1;
    uint8_t lineType = OUTLINE_TEXT;
    int32_t level = 0;
    int32_t lineNumber = 0; // position after numbering; the stored id after a read

private:
    void ApplyDirectives(ITEM_TEXT_PARSER &parser, BOX *box);
    int CommitTextLine(ITEM_TEXT_PARSER &parser, bool macros);
    int CommitBoxLine(ITEM_TEXT_PARSER &parser, bool macros, bool sizedByText);
    void DeleteLinkedConnection();

    // The kind of the linked object, kept at link time, so that a link is
    // classified without reading the object; beside the link and the list
    // links, so that a walk over the lines reads one cache line of each.
    uint8_t linkedKind = ITEM_NONE;
    DIAGRAM_ITEM *linked = nullptr;
    mutable std::string text;
};
