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

// Unicode of the bytes 0x80..0x9F; 0 for the five the code page leaves
// unassigned, which stand for the C1 control of the same value, as the
// system's conversion has them.
inline constexpr char16_t ANSI_HIGH_CHARACTERS[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The character a byte of the ANSI code page stands for.
constexpr char32_t AnsiCharacter(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0 && ANSI_HIGH_CHARACTERS[byte - 0x80])
        return ANSI_HIGH_CHARACTERS[byte - 0x80];
    return byte;
}

// The byte of a character in the ANSI code page; false when the code page
// cannot hold the character.
constexpr bool AnsiByte(char32_t character, char &byte)
{
    const bool unassigned = character >= 0x80 && character < 0xA0 && !ANSI_HIGH_CHARACTERS[character - 0x80];
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF) || unassigned) {
        byte = static_cast<char>(character);
        return true;
    }
    for (unsigned i = 0; i < 32; ++i)
        if (ANSI_HIGH_CHARACTERS[i] == character) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    return false;
}
