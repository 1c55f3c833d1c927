#include "diagram_clipboard.h"

DIAGRAM_CLIPBOARD::DIAGRAM_CLIPBOARD() = default;

DIAGRAM_CLIPBOARD::~DIAGRAM_CLIPBOARD() = default;
