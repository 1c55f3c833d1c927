// The compiled resource format that the resource compiler (tools/rc) writes
// and the layer reads. All numbers are little-endian; a text is a uint16
// length followed by that many Windows-1252 bytes.
//
// File: "KVRS" (4), version (uint16), entry count (uint32), then the
// directory: per entry type (uint16), id (uint16), offset (uint32) and size
// (uint32) of its payload, sorted by type and id. Payloads by type:
//   RT_STRING       the string's bytes, no terminator
//   RT_MENU         items: count (uint16); per item flags (uint16, MF_ values),
//                   command id (uint16), text; a popup (MF_POPUP) is followed
//                   by its own items
//   RT_ACCELERATOR  count (uint16); per entry flags (uint8, F values),
//                   key (uint16), command (uint16)
//   RT_DIALOG       style, extended style (uint32 each), x, y, cx, cy (int16),
//                   help id (uint32), caption, menu id (uint16), class name,
//                   font point size (uint16, 0 for none), weight (uint16),
//                   italic (uint8), charset (uint8), face; control count
//                   (uint16); per control style, extended style, help id
//                   (uint32 each), x, y, cx, cy (int16), id (int32), class
//                   name, text, image id (uint16, 0 unless the text names an
//                   image resource by number)
//   RT_TOOLBAR      version (uint16, 1), button width, height, count (uint16
//                   each), command ids (uint16 each, 0 a separator)
//   RT_BITMAP, RT_ICON, RT_CURSOR   the image file's bytes (PNG or SVG); a
//                   cursor's hot spot is the PNG text "hotspot" ("x,y"),
//                   else its centre
//   RT_VERSION      file version, product version (4 uint16 each), flags
//                   mask, flags, OS, type, subtype (uint32 each); string
//                   block count (uint16); per block its name, pair count
//                   (uint16) and key/value texts; translation count (uint16)
//                   and the translations (uint16 each)
// The resource compiler reads this file too, so it holds only constexpr values.
#pragma once
#include "../win_types.h"

constexpr UINT RT_CURSOR = 1, RT_BITMAP = 2, RT_ICON = 3, RT_MENU = 4, RT_DIALOG = 5, RT_STRING = 6,
               RT_ACCELERATOR = 9, RT_VERSION = 16, RT_TOOLBAR = 241;
constexpr UINT RESOURCE_FORMAT_VERSION = 1;

// Version block values.
constexpr DWORD VS_FFI_FILEFLAGSMASK = 0x3F, VS_FF_DEBUG = 0x1, VS_FF_PRERELEASE = 0x2, VS_FF_PATCHED = 0x4,
                VS_FF_PRIVATEBUILD = 0x8, VS_FF_INFOINFERRED = 0x10, VS_FF_SPECIALBUILD = 0x20;
constexpr DWORD VOS_UNKNOWN = 0x0, VOS__WINDOWS32 = 0x4, VOS_NT = 0x40000, VOS_NT_WINDOWS32 = 0x40004;
constexpr DWORD VFT_UNKNOWN = 0x0, VFT_APP = 0x1, VFT_DLL = 0x2, VFT2_UNKNOWN = 0x0;
