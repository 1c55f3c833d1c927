/*
 * Routes WMU_SHOW_POSITION to the frame's recording handler, on top of MdiFrame's own map.
 */
#include "editor_fixture.h"

namespace kvtest {
KV_BEGIN_MESSAGE_MAP(PositionFrame, MdiFrame)
    MapMessage(WMU_SHOW_POSITION, &PositionFrame::OnShowPosition),
KV_END_MESSAGE_MAP()
} // namespace kvtest
