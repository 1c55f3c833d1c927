// The system's ANSI code page is always Windows-1252 here: one byte per
// character and no lead bytes. Texts keep those bytes; text_codec.h converts
// them at the Qt boundary.
#pragma once
#include "win_types.h"

constexpr UINT CP_ACP = 0;
constexpr UINT ANSI_CODE_PAGE = 1252;
constexpr UINT MAX_LEADBYTES = 12;
constexpr UINT MAX_DEFAULTCHAR = 2;

struct CPINFO {
    UINT MaxCharSize = 1;
    BYTE DefaultChar[MAX_DEFAULTCHAR] = {'?', 0};
    BYTE LeadByte[MAX_LEADBYTES] = {};
};

inline UINT GetACP() { return ANSI_CODE_PAGE; }

// Fills the information of the ANSI code page (CP_ACP or 1252); FALSE for any other.
inline BOOL GetCPInfo(UINT codePage, CPINFO *info)
{
    if (!info || (codePage != CP_ACP && codePage != ANSI_CODE_PAGE))
        return FALSE;
    *info = CPINFO{};
    return TRUE;
}

// The most bytes one character of the ANSI code page takes.
inline UINT GetMaxCharSize() { return 1; }

inline BOOL IsDBCSLeadByte(BYTE) { return FALSE; }
