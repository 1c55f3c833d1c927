// The attachment commands of a box: the default attachment, the first five
// entries, "More..." (the Attachments page of Box Information).
#pragma once
#include "platform/win_types.h"

constexpr UINT ID_LAUNCH_DEFAULT = 32901, ID_LAUNCH_FIRST = 32902, ID_LAUNCH_LAST = 32906, ID_LAUNCH_MORE = 32907;
