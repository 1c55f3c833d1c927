// The array of element pointers that a list read by index keeps beside it,
// rebuilt on first use after the list changed.
#pragma once
#include "linked_list.h"
#include <vector>

template <class T>
class CACHED_ARRAY {
public:
    // The elements in list order, or null for an empty list. Take it again
    // after any change of the list; it stays valid until the next change.
    T *const *Get(LINKED_LIST &list)
    {
        if (!list.changed && built)
            return elements.empty() ? nullptr : elements.data();
        elements.clear();
        const int n = list.GetCount();
        built = true;
        if (n == 0)
            return nullptr;
        elements.reserve(n);
        for (LIST_LINK *link = list.GoTo(0); link; link = list.Next())
            elements.push_back(static_cast<T *>(link));
        list.ClearChanged();
        return elements.data();
    }
    // Number of elements in the array last returned.
    int Count() const { return static_cast<int>(elements.size()); }
    void Free()
    {
        elements.clear();
        elements.shrink_to_fit();
        built = false;
    }

private:
    std::vector<T *> elements;
    bool built = false;
};
