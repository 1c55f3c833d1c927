/*
 * Keeps the pointer to the current AnalysisWindows, null until SetCurrent stores one, without
 * owning it.
 */
#include "analysis_windows.h"

namespace {

AnalysisWindows *g_analysisWindows = nullptr;

} // namespace

AnalysisWindows *AnalysisWindows::Current()
{
    return g_analysisWindows;
}

void AnalysisWindows::SetCurrent(AnalysisWindows *windows)
{
    g_analysisWindows = windows;
}
