/*
 * Runs LINKED_LIST through a table of operations, then through longer sequences for counting,
 * lifetime, deletion during a walk and CACHED_ARRAY. Each table case builds a fresh Fixture, runs
 * its operation, and compares the returned element and the text from State, which holds order,
 * cursor and index. Elements are links themselves, so the list allocates nothing for them and the
 * tests own the nodes. State does not call GetCount, since counting a changed list moves the
 * cursor that State reports.
 */
#include "platform/cached_array.h"
#include "platform/linked_list.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Node : LIST_LINK {
    explicit Node(char n) : name(n) {}
    char name;
};

// A list of the nodes "abcde"[0..n) plus two spare nodes x and y.
struct Fixture {
    // Each AddTail makes its element the cursor, so a case starts on the last node with index n -
    // 1, or with no cursor and index 0 when n is 0. n may be at most 5, the length of the literal.
    explicit Fixture(int n)
    {
        for (int i = 0; i < n; ++i) {
            // The vector holds pointers, so its growth moves those and not the nodes; the
            // addresses linked into the list stay valid.
            nodes.push_back(std::make_unique<Node>("abcde"[i]));
            list.AddTail(nodes.back().get());
        }
    }
    Node *operator[](int i) { return nodes[i].get(); }

    // Nodes are destroyed after the list: a node outlives its list safely.
    std::vector<std::unique_ptr<Node>> nodes;
    Node x{'x'}, y{'y'};
    LINKED_LIST list;
};

// The cast holds only because every element put into a list here is a Node.
char NameOf(LIST_LINK *link) { return link ? static_cast<Node *>(link)->name : '-'; }

// "order|cursor|index": the elements head to tail, checked against the
// back links, the cursor element ('-' none) and the cursor index.
std::string State(LINKED_LIST &list)
{
    std::string order;
    LIST_LINK *last = nullptr;
    for (LIST_LINK *link = list.GetHead(); link; link = link->GetNext()) {
        // A fault returns a text without bars, which can equal no expected state, so the
        // comparison fails and names the kind of damage.
        if (link->GetPrev() != last || link->GetOwner() != &list)
            return "broken links";
        order += NameOf(link);
        last = link;
    }
    // On an empty list last is still null, so this also requires a null tail.
    if (list.GetTail() != last)
        return "broken tail";
    return order + "|" + NameOf(list.GetCursor()) + "|" + std::to_string(list.GetIndex());
}

// One row of the table: the operation gets a Fixture of the given size, with the cursor on the
// last node, and the two last fields say what must come out.
struct Case {
    const char *what;
    int size;
    std::function<LIST_LINK *(Fixture &)> op;
    char result;        // name of the returned element, '-' for null
    const char *state;  // State() afterwards
};

// The rows pin down how the index follows the cursor. With "abcde" and the cursor on d at 3,
// detaching b leaves d as the cursor at 2, while Remove puts the cursor on the head at 0. Going
// past the end leaves no cursor and an index equal to the count. Linking through an element counts
// too: InsertAfter on a moves the cursor c from 2 to 3.
const Case cases[] = {
    {"AddTail makes the new element the cursor", 3, [](Fixture &f) { f.list.AddTail(&f.x); return f.list.GetCursor(); }, 'x', "abcx|x|3"},
    {"AddHead on an empty list, then AddTail", 0, [](Fixture &f) { f.list.AddHead(&f.x); f.list.AddTail(&f.y); return f.list.GetHead(); }, 'x', "xy|y|1"},
    {"AddHead of null does nothing", 2, [](Fixture &f) { return f.list.AddHead(nullptr); }, '-', "ab|b|1"},
    {"GoTo 0 on an empty list", 0, [](Fixture &f) { return f.list.GoTo(0); }, '-', "|-|0"},
    {"GoTo count goes past the end", 3, [](Fixture &f) { return f.list.GoTo(3); }, '-', "abc|-|3"},
    {"GoTo far past the end stops at count", 3, [](Fixture &f) { return f.list.GoTo(9); }, '-', "abc|-|3"},
    {"GoTo a negative position clears the cursor", 3, [](Fixture &f) { return f.list.GoTo(-2); }, '-', "abc|-|2"},
    {"GoTo backwards right after an append", 5, [](Fixture &f) { return f.list.GoTo(1); }, 'b', "abcde|b|1"},
    {"GoTo forwards from the cursor", 5, [](Fixture &f) { f.list.GoTo(1); return f.list.GoTo(3); }, 'd', "abcde|d|3"},
    {"Next past the end, then Next on no cursor", 2, [](Fixture &f) { f.list.Next(); return f.list.Next(); }, '-', "ab|-|2"},
    {"Prev steps back", 3, [](Fixture &f) { return f.list.Prev(); }, 'b', "abc|b|1"},
    {"Seek finds the element", 4, [](Fixture &f) { f.list.Seek(f[2]); return f.list.GetCursor(); }, 'c', "abcd|c|2"},
    {"Seek of null does nothing", 4, [](Fixture &f) { f.list.GoTo(1); f.list.Seek(nullptr); return f.list.GetCursor(); }, 'b', "abcd|b|1"},
    {"Seek of an absent element ends past the end", 2, [](Fixture &f) { f.list.Seek(&f.x); return f.list.GetCursor(); }, '-', "ab|-|2"},
    {"Remove the only element", 1, [](Fixture &f) { return f.list.Remove(f[0]); }, 'a', "|-|0"},
    {"Remove puts the cursor on the head", 4, [](Fixture &f) { return f.list.Remove(f[2]); }, 'c', "abd|a|0"},
    {"Remove the tail", 3, [](Fixture &f) { f.list.GoTo(0); return f.list.Remove(f[2]); }, 'c', "ab|a|0"},
    {"Detach the head moves head and cursor on", 3, [](Fixture &f) { return f.list.Detach(f[0]); }, 'a', "bc|b|0"},
    {"Detach the tail moves tail and cursor back", 4, [](Fixture &f) { f.list.GoTo(0); return f.list.Detach(f[3]); }, 'd', "abc|c|2"},
    // A cursor left on a detached element would lead out of the list.
    {"Detach the cursor element in the middle clears the cursor", 4, [](Fixture &f) { f.list.GoTo(1); return f.list.Detach(f[1]); }, 'b', "acd|-|0"},
    {"Detach before the cursor keeps the cursor and its position", 5, [](Fixture &f) { f.list.GoTo(3); return f.list.Detach(f[1]); }, 'b', "acde|d|2"},
    {"GoTo after a detach before the cursor", 5, [](Fixture &f) { f.list.GoTo(3); f.list.Detach(f[1]); return f.list.GoTo(1); }, 'c', "acde|c|1"},
    {"InsertAtCursor before the head", 3, [](Fixture &f) { f.list.GoTo(0); return f.list.InsertAtCursor(&f.x, true); }, 'x', "xabc|x|0"},
    {"InsertAtCursor before a middle element", 3, [](Fixture &f) { f.list.GoTo(2); return f.list.InsertAtCursor(&f.x, true); }, 'x', "abxc|x|2"},
    {"InsertAtCursor after a middle element", 3, [](Fixture &f) { f.list.GoTo(1); return f.list.InsertAtCursor(&f.x, false); }, 'x', "abxc|x|2"},
    {"InsertAtCursor with no cursor appends", 2, [](Fixture &f) { f.list.GoTo(5); return f.list.InsertAtCursor(&f.x, false); }, 'x', "abx|x|2"},
    {"InsertAtCursor after the tail, then AddTail", 2, [](Fixture &f) { f.list.InsertAtCursor(&f.x, false); f.list.AddTail(&f.y); return f.list.GetTail(); }, 'y', "abxy|y|3"},
    {"InsertAtCursor of an element already in the list moves it", 4, [](Fixture &f) { return f.list.InsertAtCursor(f[1], false); }, 'b', "acdb|b|3"},
    {"InsertAtCursor of null", 2, [](Fixture &f) { return f.list.InsertAtCursor(nullptr, true); }, '-', "ab|b|1"},
    {"MoveToTail of the only element", 1, [](Fixture &f) { return f.list.MoveToTail(f[0]); }, 'a', "a|a|0"},
    {"MoveToTail", 4, [](Fixture &f) { return f.list.MoveToTail(f[1]); }, 'b', "acdb|b|3"},
    {"MoveToHead", 4, [](Fixture &f) { return f.list.MoveToHead(f[2]); }, 'c', "cabd|c|0"},
    {"GetCount of a changed list leaves the cursor past the end", 3, [](Fixture &f) { f.list.GoTo(1); f.list.GetCount(); return f.list.GetCursor(); }, '-', "abc|-|3"},
    {"Unlink the element itself", 3, [](Fixture &f) { return f[1]->Unlink(); }, 'c', "ac|c|1"},
    {"InsertAfter on an element of the list joins the list", 3, [](Fixture &f) { f.list.GoTo(2); return f[0]->InsertAfter(&f.x); }, 'x', "axbc|c|3"},
    {"AppendChain joins at the tail", 2, [](Fixture &f) { f[0]->AppendChain(&f.x); return f.list.GetTail(); }, 'x', "abx|b|1"},
    {"An element added to a second list leaves the first", 3, [](Fixture &f) { LINKED_LIST other; other.AddTail(f[1]); other.Remove(f[1]); return f.list.GetHead(); }, 'a', "ac|c|1"},
};

TEST(LinkedList, OperationsLeaveCursorIndexAndLinksAsSpecified)
{
    for (const Case &k : cases) {
        // A new fixture for each row keeps one operation's cursor and links out of the next; it
        // must outlive result, which may point to one of its nodes.
        Fixture f(k.size);
        LIST_LINK *result = k.op(f);
        EXPECT_EQ(NameOf(result), k.result) << k.what;
        EXPECT_EQ(State(f.list), k.state) << k.what;
    }
}

TEST(LinkedList, CountFollowsEveryChange)
{
    Fixture f(3);
    EXPECT_EQ(f.list.GetCount(), 3);
    f.list.AddHead(&f.x);
    // This goes through the element and not the list, yet the count has to notice it: "xabc"
    // becomes "xabyc", which is 5.
    f[1]->InsertAfter(&f.y);
    EXPECT_EQ(f.list.GetCount(), 5);
    f.list.Remove(f[0]);
    f.list.Detach(&f.y);
    f.list.Detach(&f.y); // a second detach changes nothing
    EXPECT_EQ(f.list.GetCount(), 3);
    // The missing cursor and the index 3 come from the GetCount above, which counted a changed
    // list and stopped past its end.
    EXPECT_EQ(State(f.list), "xbc|-|3");
}

TEST(LinkedList, ElementAndListMayBeDestroyedInEitherOrder)
{
    auto list = std::make_unique<LINKED_LIST>();
    auto kept = std::make_unique<Node>('k');
    {
        Node gone('g');
        list->AddTail(kept.get());
        list->AddTail(&gone);
    } // a destroyed element leaves its list
    // The destroyed element was tail and cursor, so both have moved back to k, now at index 0.
    EXPECT_EQ(State(*list), "k|k|0");
    EXPECT_EQ(list->GetCount(), 1);

    list.reset(); // the element left behind is unlinked and ownerless
    EXPECT_FALSE(kept->IsLinked());
    EXPECT_EQ(kept->GetOwner(), nullptr);
    EXPECT_EQ(kept->Unlink(), nullptr);
}

TEST(LinkedList, RemovedElementKeepsItsOwner)
{
    Fixture f(2);
    f.list.Remove(f[0]);
    // Remove unlinks an element but leaves its owner set, so IsLinked and not GetOwner tells
    // whether it is in the list. Destroying the list, as in the test above, clears the owner as
    // well.
    EXPECT_EQ(f[0]->GetOwner(), &f.list);
    EXPECT_FALSE(f[0]->IsLinked());
}

TEST(LinkedList, ElementWalkMayDeleteTheElementItHolds)
{
    LINKED_LIST list;
    // The list does not own these nodes; the delete in the walk below frees all four.
    for (char c : std::string("abcd"))
        list.AddTail(new Node(c));
    std::string seen;
    // The body frees the node, whose destructor also takes it out of the list, so the walk must
    // not read that node to find the next one.
    for (Node *node : Elements<Node>(list)) {
        seen += node->name;
        delete node;
    }
    EXPECT_EQ(seen, "abcd");
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(CachedArray, ReusedUntilTheListChanges)
{
    Fixture f(3);
    CACHED_ARRAY<Node> array;
    Node *const *first = array.Get(f.list);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(array.Count(), 3);
    // Get has taken the change into account, so the flag is down until the list changes again.
    EXPECT_FALSE(f.list.IsChanged());
    EXPECT_EQ(first[2]->name, 'c');

    f.list.GoTo(1); // walking is no change
    // The same pointer means the array was not rebuilt. The State check after it shows that Get
    // leaves the cursor alone as well.
    EXPECT_EQ(array.Get(f.list), first);
    EXPECT_EQ(State(f.list), "abc|b|1");

    f.list.InsertAtCursor(&f.x, true);
    // The pointer is fetched again because an older one need not survive a rebuild. x went in
    // before b at index 1, giving "axbc".
    Node *const *second = array.Get(f.list);
    ASSERT_EQ(array.Count(), 4);
    EXPECT_EQ(second[1]->name, 'x');

    f.list.Remove(f[0]);
    // The result is dropped; the call lets the array catch up with the removal before Count is
    // read.
    array.Get(f.list);
    EXPECT_EQ(array.Count(), 3);

    while (LIST_LINK *head = f.list.GetHead())
        f.list.Remove(head);
    // An empty list gives null and not a pointer to an empty array, so callers must go by Count
    // before reading.
    EXPECT_EQ(array.Get(f.list), nullptr);
    EXPECT_EQ(array.Count(), 0);
}

} // namespace
