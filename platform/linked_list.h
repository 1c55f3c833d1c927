// The intrusive doubly-linked list that holds every collection of the
// system, with its built-in cursor, and the link its elements carry.
//
// Elements derive from LIST_LINK (as their first base), so an element is
// reached from its link by static_cast. The list never owns its elements;
// lists that own them delete them in their own destructors.
#pragma once

class LINKED_LIST;

class LIST_LINK {
public:
    LIST_LINK() = default;
    // A copy of an element starts outside every list.
    LIST_LINK(const LIST_LINK &) {}
    LIST_LINK &operator=(const LIST_LINK &) { return *this; }

    LIST_LINK *GetNext() const { return next; }
    LIST_LINK *GetPrev() const { return prev; }
    // The list the element was last added to; kept after it is unlinked,
    // so that an item removed from its list still finds its diagram.
    LINKED_LIST *GetOwner() const { return owner; }
    bool IsLinked() const { return linked; }

    LIST_LINK *First();                     // first link of this chain
    LIST_LINK *Last();                      // last link of this chain
    LIST_LINK *AppendChain(LIST_LINK *link); // returns the former last link
    LIST_LINK *InsertAfter(LIST_LINK *link); // returns the inserted link
    // Takes the element out of its list (telling the list first); returns
    // the former next link. Nothing happens for an element in no list.
    LIST_LINK *Unlink();
    // Unlinks the element and forgets its list, for a copy that must never
    // reach the list or its diagram again.
    void ForgetOwner()
    {
        Unlink();
        owner = nullptr;
    }

protected:
    // Elements are deleted through their own class; a linked element being
    // destroyed leaves its list first.
    ~LIST_LINK() { Unlink(); }

private:
    friend class LINKED_LIST;
    LIST_LINK *next = nullptr;
    LIST_LINK *prev = nullptr;
    LINKED_LIST *owner = nullptr;
    bool linked = false;
};

class LINKED_LIST {
public:
    LINKED_LIST() = default;
    LINKED_LIST(const LINKED_LIST &) = delete;
    LINKED_LIST &operator=(const LINKED_LIST &) = delete;
    // Ends the list: the elements still in it are left unlinked and
    // ownerless, so none of them can reach this list afterwards.
    virtual ~LINKED_LIST();
    // Which family of lists this is (0 here), for elements that ask it for
    // their list's class at every turn: a cheaper test than a dynamic cast.
    virtual int ListKind() const { return 0; }

    virtual LIST_LINK *Remove(LIST_LINK *element);     // detach, cursor to the head
    virtual LIST_LINK *MoveToHead(LIST_LINK *element);
    virtual LIST_LINK *MoveToTail(LIST_LINK *element);

    LIST_LINK *Next();
    LIST_LINK *Prev();
    LIST_LINK *GoTo(int n);
    void Seek(const LIST_LINK *element);
    void AddTail(LIST_LINK *element);
    LIST_LINK *AddHead(LIST_LINK *element);
    LIST_LINK *InsertAtCursor(LIST_LINK *element, bool before);
    LIST_LINK *Detach(LIST_LINK *element);
    int GetCount();

    LIST_LINK *GetHead() const { return head; }
    LIST_LINK *GetTail() const { return tail; }
    LIST_LINK *GetCursor() const { return cursor; }
    int GetIndex();                       // position of the cursor element
    bool IsEmpty() const { return head == nullptr; }
    bool IsChanged() const { return changed; }

protected:
    // Only a rebuild of a cached element array resets the changed flag.
    void ClearChanged() { changed = false; }
    // Leaves the cursor past the end, as a walk with it to the end does.
    void CursorPastEnd();
    // Puts the cursor on an element of this list that stands at index, for
    // lists that know their elements' positions from an array.
    void PlaceCursor(LIST_LINK *element, int index);

private:
    friend class LIST_LINK;
    template <class T> friend class CACHED_ARRAY;

    void OnUnlink(LIST_LINK *element);
    // A link was inserted after `after` by LIST_LINK::InsertAfter.
    void OnLinkedAfter(LIST_LINK *after, LIST_LINK *link);
    void Adopt(LIST_LINK *element);
    void SyncIndex();
    static void Splice(LIST_LINK *after, LIST_LINK *link);

    int cursorIndex = 0;
    LIST_LINK *cursor = nullptr;
    LIST_LINK *head = nullptr;
    LIST_LINK *tail = nullptr;
    bool changed = true;
    int count = 0;           // kept exact at every change
    bool indexKnown = true;  // false after a change before the cursor
};

// Walks a list by its links (not by its cursor), handing out elements as T.
// The next link is taken before an element is handed out, so the loop body
// may unlink or delete the element it holds.
template <class T>
class LIST_ELEMENTS {
public:
    class iterator {
    public:
        explicit iterator(LIST_LINK *link) : current(link), following(link ? link->GetNext() : nullptr) {}
        T *operator*() const { return static_cast<T *>(current); }
        iterator &operator++()
        {
            current = following;
            following = current ? current->GetNext() : nullptr;
            return *this;
        }
        bool operator!=(const iterator &other) const { return current != other.current; }

    private:
        LIST_LINK *current;
        LIST_LINK *following;
    };
    explicit LIST_ELEMENTS(const LINKED_LIST &list) : first(list.GetHead()) {}
    iterator begin() const { return iterator(first); }
    iterator end() const { return iterator(nullptr); }

private:
    LIST_LINK *first;
};

template <class T>
LIST_ELEMENTS<T> Elements(const LINKED_LIST &list)
{
    return LIST_ELEMENTS<T>(list);
}
