// Font enumeration: the faces installed, once per script each supports,
// as the system's EnumFontFamiliesEx reports them. A face's scripts come
// from the toolkit's writing systems, each standing for the character set
// a LOGFONT stores; scalable faces count as TrueType, the others as raster
// fonts.
#pragma once
#include "ui_types.h"

class DeviceContext;

constexpr DWORD RASTER_FONTTYPE = 0x1, DEVICE_FONTTYPE = 0x2, TRUETYPE_FONTTYPE = 0x4;
constexpr BYTE SHIFTJIS_CHARSET = 128, HANGUL_CHARSET = 129, GB2312_CHARSET = 134, CHINESEBIG5_CHARSET = 136,
               GREEK_CHARSET = 161, TURKISH_CHARSET = 162, VIETNAMESE_CHARSET = 163, HEBREW_CHARSET = 177,
               ARABIC_CHARSET = 178, BALTIC_CHARSET = 186, RUSSIAN_CHARSET = 204, THAI_CHARSET = 222,
               EASTEUROPE_CHARSET = 238, MAC_CHARSET = 77, OEM_CHARSET = 255;

struct ENUMLOGFONTEX {
    LOGFONT elfLogFont;
    char elfFullName[64] = {};
    char elfStyle[32] = {};
    char elfScript[32] = {}; // "Western", "Cyrillic", ...
};

// Answers nonzero to go on, 0 to stop. metrics is null here.
using FONTENUMPROC = int (*)(const ENUMLOGFONTEX *font, const void *metrics, DWORD fontType, LPARAM data);

// Every face (lfFaceName empty) or the one named, in every character set
// (DEFAULT_CHARSET) or the one given; the last answer of the callback.
int EnumFontFamiliesEx(DeviceContext *dc, const LOGFONT *logFont, FONTENUMPROC proc, LPARAM data, DWORD flags = 0);
