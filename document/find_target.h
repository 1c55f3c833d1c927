// What a search runs over: objects that carry text, numbered within a scope,
// whose texts can be read, replaced and shown to the user. The search keeps
// its place here: the character position of the current hit, the object
// index within the scope and whether the position holds a hit. The base
// holds no objects (count 0, texts "", a replacement fails); the document's
// text walker (DOC_FIND_CONTEXT) and test doubles derive from it.
#pragma once
#include <string>

// The scopes in the order of the "Where:" list; All joins the other five
// in this order.
enum FIND_SCOPE {
    FIND_SCOPE_ALL = 0,
    FIND_SCOPE_TITLE = 1,
    FIND_SCOPE_BOX_TEXT = 2,
    FIND_SCOPE_NOTES = 3,
    FIND_SCOPE_LINE_TEXT = 4,
    FIND_SCOPE_DRAWING_OBJECTS = 5,
};
constexpr int FIND_SCOPE_COUNT = 6;

// The walk orders of the "Direction:" list.
enum FIND_DIRECTION {
    FIND_DIR_ALL = 0,
    FIND_DIR_UP = 1,
    FIND_DIR_DOWN = 2,
};

class FIND_TARGET {
public:
    virtual ~FIND_TARGET() = default;

    virtual int GetObjectCount(int /*scope*/) { return 0; }
    // The text of object i of the scope; "" for none.
    virtual std::string GetObjectText(int /*i*/, int /*scope*/) { return {}; }
    // 1 when object i took the text, 0 when there is no such object.
    virtual int SetObjectText(int /*i*/, int /*scope*/, const std::string & /*text*/) { return 0; }
    // Shows characters start .. start + length of object i to the user.
    virtual void SelectObjectText(int /*i*/, int /*scope*/, int /*start*/, int /*length*/) {}
    virtual void ShowChangedObject(int /*scope*/, void * /*object*/) {}
    // Tells the user that the search has ended (and resets the found flag).
    virtual void EndOfSearch() {}
    virtual void EndTextEditing() {}
    virtual void CloseBoxInformation() {}

    void GetSearchPosition(int &position, int &index) const
    {
        position = searchPosition;
        index = objectIndex;
    }
    // Moves the place of the search; the position then holds no hit.
    void SetSearchPosition(int position, int index)
    {
        searchPosition = position;
        objectIndex = index;
        found = 0;
    }
    int IsFound() const { return found; }
    void SetFound() { found = 1; }
    void ResetFound() { found = 0; }

private:
    int searchPosition = 0; // character index of the current hit in its object's text
    int objectIndex = 0;    // within the current scope's numbering
    int found = 0;          // 1 while the position holds a hit
};
