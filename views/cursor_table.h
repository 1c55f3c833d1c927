// The cursors of the canvas and the other views: the ten grip cursors of a
// rectangle tracker, then a table of eleven system cursors (0 to 10) and the
// program's cursor resources 101 to 119 (entries 11 to 29). One table
// serves the whole program: the application loads it at start, and the
// canvas takes its cursors from it.
#pragma once
#include "platform/ui/ui_types.h"
#include <array>
#include <memory>

class CURSOR_TABLE {
public:
    static constexpr int TRACKER_COUNT = 10;

    CURSOR_TABLE(); // counts both lists and makes the table
    // The running program's table.
    static CURSOR_TABLE &Program();
    // Loads every entry from the system and the current resource set.
    void Load();
    // Entry n; the arrow (entry 0) for n at or past the end. A table not
    // loaded yet loads first.
    HCURSOR Get(int n);
    int GetCount() const { return count; }
    // The tracker cursor of a grip: 0 to 7 the resize cursors, 8 the
    // four-way move cursor, 9 the four-way track cursor; the system's
    // sizing cursors where the resources have none. Null out of range.
    HCURSOR GetTracker(int n);

private:
    std::array<HCURSOR, TRACKER_COUNT> trackers{};
    std::unique_ptr<HCURSOR[]> cursors;
    int count = 0;
    bool loaded = false;
};
