// The Qt font a context realises from its selected LOGFONT at the current
// mapping, kept until either changes. Drawing layer only.
#pragma once
#include "../win_types.h"
#include <QFont>
#include <QFontMetrics>
#include <QRawFont>
#include <optional>

struct TextCache {
    LOGFONT logFont;
    int requested = 0; // |lfHeight| in device pixels
    int emPixels = 0; // device pixels
    QFont font; // measures: full hinting, whole-pixel advances
    std::optional<QFontMetrics> metrics;
    QRawFont glyphs; // draws on printers and vector surfaces: the same face without antialiasing
    QRawFont smoothGlyphs; // draws on screen devices: the same face, antialiased
};
