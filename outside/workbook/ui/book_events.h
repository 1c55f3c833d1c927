// The events the spreadsheet control raises to its container, by their
// dispatch ids, and the sink that receives them.
#pragma once
#include <string>

enum BookEventId : int {
    BOOK_EVENT_CLICK = 1,           // row, col
    BOOK_EVENT_DBL_CLICK = 2,       // row, col
    BOOK_EVENT_SEL_CHANGE = 3,
    BOOK_EVENT_START_EDIT = 5,      // text (may be changed), cancel
    BOOK_EVENT_END_EDIT = 6,        // text (may be changed), cancel
    BOOK_EVENT_RIGHT_CLICK = 12,    // row, col
    BOOK_EVENT_OBJECT_CLICK = 14,   // objectId, text: the object's name (a check box was toggled)
    BOOK_EVENT_OBJECT_CHANGE = 15,  // objectId: the user is about to move, size or delete it (cancel refuses)
    BOOK_EVENT_KEY_DOWN = -602,     // key (virtual-key code), shift; cancel takes the key (also Enter while editing)
    BOOK_EVENT_KEY_UP = -604,
    BOOK_EVENT_MOUSE_DOWN = -605,   // button, shift, x, y
    BOOK_EVENT_MOUSE_UP = -607,
};

// Shift states of key and mouse events.
enum : int { BOOK_SHIFT = 1, BOOK_CTRL = 2, BOOK_ALT = 4 };
// Buttons of mouse events.
enum : int { BOOK_BUTTON_LEFT = 1, BOOK_BUTTON_RIGHT = 2, BOOK_BUTTON_MIDDLE = 4 };

struct BookEvent {
    int id = 0;
    int row = 0;
    int col = 0;
    std::string text;   // an edit's text, Windows-1252
    bool cancel = false;
    int key = 0;
    int shift = 0;
    int button = 0;
    int x = 0;          // client coordinates of mouse events
    int y = 0;
    int objectId = 0;
};

class BookControl;

class BookEventSink {
public:
    virtual ~BookEventSink() = default;
    // An edit's start and end are refused by setting cancel; the end may also
    // change the text that is stored.
    virtual void OnBookEvent(BookControl &control, BookEvent &event) = 0;
};
