/*
 * Loads the cursors into two arrays of handles and hands them out by index. Both cursor lists end
 * in a sentinel; the constructor counts them to size the table, and Load() walks them again in the
 * same order, so a new list entry needs no other change. Get() and GetTracker() load on first use.
 * The arrow must stay first in the system list, since entry 0 stands in for a bad index or a
 * missing resource.
 */
#include "cursor_table.h"
#include "platform/ui/cursors.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/resources.h"

namespace {

// System cursors in table order, ended by 0.
constexpr UINT SYSTEM_CURSORS[] = {IDC_ARROW,    IDC_IBEAM,    IDC_WAIT,   IDC_CROSS,  IDC_UPARROW, IDC_SIZEALL,
                                   IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_NO,      0};
// The program's cursor resources in table order (entry = resource - 90), ended by -1.
constexpr int PROGRAM_CURSORS[] = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110,
                                   111, 112, 113, 114, 115, 116, 117, 118, 119, -1};
// Runs parallel to TRACKER_FALLBACKS: the same index must mean the same grip in both.
constexpr UINT TRACKER_CURSORS[CURSOR_TABLE::TRACKER_COUNT] = {
    AFX_IDC_TRACKNWSE, AFX_IDC_TRACKNESW, AFX_IDC_TRACKNWSE, AFX_IDC_TRACKNESW, AFX_IDC_TRACKNS,
    AFX_IDC_TRACKWE,   AFX_IDC_TRACKNS,   AFX_IDC_TRACKWE,   AFX_IDC_MOVE4WAY,  AFX_IDC_TRACK4WAY};
// The system's cursors standing in for tracker cursors a resource set lacks.
constexpr UINT TRACKER_FALLBACKS[CURSOR_TABLE::TRACKER_COUNT] = {
    IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENS,
    IDC_SIZEWE,   IDC_SIZENS,   IDC_SIZEWE,   IDC_SIZEALL,  IDC_SIZEALL};

int SystemCount()
{
    int n = 0;
    while (SYSTEM_CURSORS[n] != 0)
        ++n;
    return n;
}

int ProgramCount()
{
    int n = 0;
    while (PROGRAM_CURSORS[n] != -1)
        ++n;
    return n;
}

} // namespace

// 11 system and 19 program cursors make 30 entries, null until Load() fills them.
CURSOR_TABLE::CURSOR_TABLE() : count(SystemCount() + ProgramCount())
{
    cursors = std::make_unique<HCURSOR[]>(static_cast<size_t>(count));
}

CURSOR_TABLE &CURSOR_TABLE::Program()
{
    static CURSOR_TABLE table;
    return table;
}

// May be called again; it refills the same slots from the current resource set.
void CURSOR_TABLE::Load()
{
    loaded = true;
    for (int i = 0; i < TRACKER_COUNT; ++i) {
        HCURSOR tracker = LoadCursor(GetResourceHandle(), TRACKER_CURSORS[i]);
        trackers[static_cast<size_t>(i)] = tracker ? tracker : LoadCursor(nullptr, TRACKER_FALLBACKS[i]);
    }
    int n = 0;
    for (int i = 0; SYSTEM_CURSORS[i] != 0; ++i)
        cursors[static_cast<size_t>(n++)] = LoadCursor(nullptr, SYSTEM_CURSORS[i]);
    // n runs on from the system cursors, so resource 101 lands in entry 11. cursors[0] is already
    // loaded by then.
    for (int i = 0; PROGRAM_CURSORS[i] != -1; ++i) {
        // A resource set without the cursor (a test's) shows the arrow.
        HCURSOR cursor = LoadCursor(GetResourceHandle(), static_cast<UINT>(PROGRAM_CURSORS[i]));
        cursors[static_cast<size_t>(n++)] = cursor ? cursor : cursors[0];
    }
}

HCURSOR CURSOR_TABLE::Get(int n)
{
    if (!loaded)
        Load();
    if (n < 0 || n >= count)
        n = 0;
    return cursors[static_cast<size_t>(n)];
}

HCURSOR CURSOR_TABLE::GetTracker(int n)
{
    if (!loaded)
        Load();
    return n >= 0 && n < TRACKER_COUNT ? trackers[static_cast<size_t>(n)] : nullptr;
}
