// Test programs whose diagrams are laid out on rebuild install the layout
// engine before any test runs, as the program does at start.
#include "layout/layout_engine.h"

namespace {

const bool layoutInstalled = (InstallLayoutEngine(), true);

} // namespace
