/*
 * Keeps a chain of links together with a list's head, tail, count and cursor. Changes made through
 * a link report to the owning list: OnUnlink runs before the link's pointers are cleared,
 * OnLinkedAfter once the new link is in place. The list's own insertions call Adopt first, which
 * takes the element out of its former list and counts it, and then join the pointers and place the
 * cursor. The cursor's index is kept up to date where that is cheap; otherwise indexKnown is
 * cleared and SyncIndex counts again when the index is needed.
 */
#include "linked_list.h"

// ---- LIST_LINK ---------------------------------------------------------

LIST_LINK *LIST_LINK::First()
{
    LIST_LINK *link = this;
    while (link->prev)
        link = link->prev;
    return link;
}

LIST_LINK *LIST_LINK::Last()
{
    LIST_LINK *link = this;
    while (link->next)
        link = link->next;
    return link;
}

// Moves only the given link, since InsertAfter unlinks it first; links that followed it stay with
// their old neighbours.
LIST_LINK *LIST_LINK::AppendChain(LIST_LINK *link)
{
    LIST_LINK *last = Last();
    last->InsertAfter(link);
    return last;
}

LIST_LINK *LIST_LINK::InsertAfter(LIST_LINK *link)
{
    if (!link || link == this)
        return link;
    link->Unlink();
    LINKED_LIST::Splice(this, link);
    // Without a list behind this link the two are merely chained, and the inserted link stays
    // marked as not linked.
    if (linked && owner)
        owner->OnLinkedAfter(this, link);
    return link;
}

LIST_LINK *LIST_LINK::Unlink()
{
    LIST_LINK *former = next;
    // The list must be told while next and prev still stand, because OnUnlink reads them to move
    // its head, tail and cursor.
    if (linked && owner)
        owner->OnUnlink(this);
    if (prev)
        prev->next = next;
    if (next)
        next->prev = prev;
    next = nullptr;
    prev = nullptr;
    linked = false;
    return former;
}

// ---- LINKED_LIST -------------------------------------------------------

LINKED_LIST::~LINKED_LIST()
{
    // Clears the links directly, without a callback for each. With linked false, an element
    // destroyed later no longer calls into this list.
    LIST_LINK *link = head;
    while (link) {
        LIST_LINK *following = link->next;
        link->next = nullptr;
        link->prev = nullptr;
        link->owner = nullptr;
        link->linked = false;
        link = following;
    }
}

// Joins pointers only; owner, count and tail are left to the caller.
void LINKED_LIST::Splice(LIST_LINK *after, LIST_LINK *link)
{
    link->prev = after;
    link->next = after->next;
    if (after->next)
        after->next->prev = link;
    after->next = link;
}

void LINKED_LIST::Adopt(LIST_LINK *element)
{
    element->Unlink();
    element->owner = this;
    element->linked = true;
    ++count;
    changed = true;
}

// Removing the head or the tail moves the cursor to the new end even if it stood elsewhere.
void LINKED_LIST::OnUnlink(LIST_LINK *element)
{
    changed = true;
    --count;
    if (element == head && element == tail) {
        head = tail = cursor = nullptr;
        cursorIndex = 0;
        indexKnown = true;
    } else if (element == head) {
        head = element->next;
        cursor = head;
        cursorIndex = 0;
        indexKnown = true;
    } else if (element == tail) {
        tail = element->prev;
        cursor = tail;
        // The count is already lowered: taking the tail from 5 elements leaves 4, with the cursor
        // at index 3.
        cursorIndex = count - 1;
        indexKnown = true;
    } else if (element == cursor) {
        // The element leaves the list: a cursor left on it would lead nowhere.
        cursor = nullptr;
        cursorIndex = 0;
        indexKnown = true;
    } else if (cursor) {
        // The removed element may have stood before the cursor, which only a walk could tell.
        indexKnown = false;
    }
}

void LINKED_LIST::OnLinkedAfter(LIST_LINK *after, LIST_LINK *link)
{
    link->owner = this;
    link->linked = true;
    ++count;
    changed = true;
    if (after == tail)
        tail = link;
    // A link inserted right after the cursor cannot shift it; one inserted elsewhere might.
    if (cursor && cursor != after)
        indexKnown = false;
}

void LINKED_LIST::SyncIndex()
{
    if (indexKnown)
        return;
    int index = 0;
    for (LIST_LINK *link = head; link && link != cursor; link = link->next)
        ++index;
    cursorIndex = index;
    indexKnown = true;
}

int LINKED_LIST::GetIndex()
{
    SyncIndex();
    return cursorIndex;
}

void LINKED_LIST::CursorPastEnd()
{
    cursor = nullptr;
    cursorIndex = count;
    indexKnown = true;
}

void LINKED_LIST::PlaceCursor(LIST_LINK *element, int index)
{
    cursor = element;
    cursorIndex = index;
    indexKnown = true;
}

LIST_LINK *LINKED_LIST::Next()
{
    if (!cursor)
        return nullptr;
    cursor = cursor->next;
    // Counted even while the index is unknown; SyncIndex then replaces the value.
    ++cursorIndex;
    return cursor;
}

LIST_LINK *LINKED_LIST::Prev()
{
    if (!cursor)
        return nullptr;
    cursor = cursor->prev;
    --cursorIndex;
    return cursor;
}

// Walks from the cursor in whichever direction is needed, so going from 7 to 9 takes two steps.
// With no cursor it starts at the head. An n past the end gives null and leaves the cursor off the
// list.
LIST_LINK *LINKED_LIST::GoTo(int n)
{
    if (!cursor) {
        cursor = head;
        cursorIndex = 0;
        indexKnown = true;
    }
    SyncIndex();
    if (n == 0) {
        cursor = head;
        cursorIndex = 0;
        return head;
    }
    if (n < 0) {
        cursor = nullptr;
        return nullptr;
    }
    while (cursorIndex > n && cursor) {
        cursor = cursor->prev;
        --cursorIndex;
    }
    while (cursorIndex < n && cursor) {
        cursor = cursor->next;
        ++cursorIndex;
    }
    return cursor;
}

// An element not in the list leaves the cursor past the end; null leaves it where it was.
void LINKED_LIST::Seek(const LIST_LINK *element)
{
    if (!element)
        return;
    cursor = head;
    cursorIndex = 0;
    indexKnown = true;
    while (cursor && cursor != element) {
        cursor = cursor->next;
        ++cursorIndex;
    }
}

void LINKED_LIST::AddTail(LIST_LINK *element)
{
    if (!element)
        return;
    // Must come before tail is read: if the element is itself the tail, unlinking moves tail back,
    // and otherwise it would be spliced after itself.
    Adopt(element);
    if (tail)
        Splice(tail, element);
    else
        head = element;
    tail = element;
    cursor = element;
    cursorIndex = count - 1;
    indexKnown = true;
}

LIST_LINK *LINKED_LIST::AddHead(LIST_LINK *element)
{
    if (!element)
        return nullptr;
    Adopt(element);
    element->next = head;
    if (head)
        head->prev = element;
    else
        tail = element;
    head = element;
    cursor = element;
    cursorIndex = 0;
    indexKnown = true;
    return element;
}

LIST_LINK *LINKED_LIST::InsertAtCursor(LIST_LINK *element, bool before)
{
    if (!element)
        return nullptr;
    // Done before the cursor is tested, because unlinking the cursor element moves or clears the
    // cursor.
    element->Unlink(); // an element moved within the list leaves it first
    if (!cursor) {
        AddTail(element);
        return element;
    }
    if (before) {
        LIST_LINK *previous = cursor->prev;
        if (!previous)
            return AddHead(element);
        Adopt(element);
        Splice(previous, element);
        cursor = element; // takes the position the old cursor element had
        return element;
    }
    Adopt(element);
    Splice(cursor, element);
    // Splice does not touch tail, so an insertion after the last element has to move it here.
    if (cursor == tail)
        tail = element;
    cursor = element;
    ++cursorIndex;
    return element;
}

// An element of another list stays where it is, yet this list is marked changed all the same.
LIST_LINK *LINKED_LIST::Detach(LIST_LINK *element)
{
    if (element && element->linked && element->owner == this)
        element->Unlink();
    changed = true;
    return element;
}

LIST_LINK *LINKED_LIST::Remove(LIST_LINK *element)
{
    if (!element)
        return nullptr;
    Detach(element);
    cursor = head;
    cursorIndex = 0;
    indexKnown = true;
    return element;
}

LIST_LINK *LINKED_LIST::MoveToHead(LIST_LINK *element)
{
    if (!element)
        return nullptr;
    Detach(element);
    return AddHead(element);
}

LIST_LINK *LINKED_LIST::MoveToTail(LIST_LINK *element)
{
    if (!element)
        return nullptr;
    Detach(element);
    AddTail(element);
    return element;
}

// While the changed flag is set, each call also throws the cursor past the end. A loop that walks
// with the cursor loses its place if it asks for the count.
int LINKED_LIST::GetCount()
{
    if (changed)
        CursorPastEnd();
    return count;
}
