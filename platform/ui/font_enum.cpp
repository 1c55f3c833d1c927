/*
 * Walks the toolkit's font families and, within each, the table of scripts, calling the caller's
 * function once for each pair that passes the face and character set filters. Each call gets a
 * record built anew on the stack, so the callback must copy what it wants to keep. A zero answer
 * ends both loops at once.
 */
#include "font_enum.h"
#include "../text_codec.h"
#include <QFontDatabase>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <cstring>

namespace {

struct Script {
    QFontDatabase::WritingSystem system;
    BYTE charset;
    const char *name;
};

// The writing systems that have a character set of their own; Latin is
// the Western set.
constexpr Script SCRIPTS[] = {
    {QFontDatabase::Latin, ANSI_CHARSET, "Western"},
    {QFontDatabase::Greek, GREEK_CHARSET, "Greek"},
    {QFontDatabase::Cyrillic, RUSSIAN_CHARSET, "Cyrillic"},
    {QFontDatabase::Hebrew, HEBREW_CHARSET, "Hebrew"},
    {QFontDatabase::Arabic, ARABIC_CHARSET, "Arabic"},
    {QFontDatabase::Thai, THAI_CHARSET, "Thai"},
    {QFontDatabase::Vietnamese, VIETNAMESE_CHARSET, "Vietnamese"},
    {QFontDatabase::SimplifiedChinese, GB2312_CHARSET, "CHINESE_GB2312"},
    {QFontDatabase::TraditionalChinese, CHINESEBIG5_CHARSET, "CHINESE_BIG5"},
    {QFontDatabase::Japanese, SHIFTJIS_CHARSET, "Japanese"},
    {QFontDatabase::Korean, HANGUL_CHARSET, "Hangul"},
    {QFontDatabase::Symbol, SYMBOL_CHARSET, "Symbol"},
};

void CopyText(char *target, size_t size, const std::string &text)
{
    // Cuts by bytes and keeps room for the terminator: 40 bytes into a 32-byte field leave 31. A
    // size of 0 would wrap around, so it must be at least 1.
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

// One face in one script; the callback's answer.
int Report(const std::string &face, const QString &family, const Script &script, FONTENUMPROC proc, LPARAM data)
{
    ENUMLOGFONTEX font;
    CopyText(font.elfLogFont.lfFaceName, LF_FACESIZE, face);
    font.elfLogFont.lfCharSet = script.charset;
    font.elfLogFont.lfWeight = FW_NORMAL;
    // Asks by the toolkit's own family name, since the face may have been converted and cut.
    font.elfLogFont.lfPitchAndFamily = QFontDatabase::isFixedPitch(family) ? FIXED_PITCH : VARIABLE_PITCH;
    CopyText(font.elfFullName, sizeof font.elfFullName, face);
    CopyText(font.elfStyle, sizeof font.elfStyle, "Regular");
    CopyText(font.elfScript, sizeof font.elfScript, script.name);
    const DWORD type = QFontDatabase::isScalable(family) ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
    return proc(&font, nullptr, type, data);
}

} // namespace

int EnumFontFamiliesEx(DeviceContext *, const LOGFONT *logFont, FONTENUMPROC proc, LPARAM data, DWORD)
{
    if (!logFont || !proc)
        return 0;
    // The bound stops the read when the name fills the field without a terminator.
    const std::string wanted(logFont->lfFaceName, strnlen(logFont->lfFaceName, LF_FACESIZE));
    int answer = 1;
    for (const QString &family : QFontDatabase::families()) {
        // Cut as in the record, so a name reported earlier matches when passed back. The
        // comparison is case-sensitive.
        const std::string face = QStringToAnsi(family).substr(0, LF_FACESIZE - 1);
        if (!wanted.empty() && face != wanted)
            continue;
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
        for (const Script &script : SCRIPTS) {
            if (!systems.contains(script.system))
                continue;
            // GREEK_CHARSET passes only the Greek row; TURKISH_CHARSET has no row, so nothing is
            // reported.
            if (logFont->lfCharSet != DEFAULT_CHARSET && logFont->lfCharSet != script.charset)
                continue;
            answer = Report(face, family, script, proc, data);
            if (!answer)
                return 0;
        }
    }
    // Still 1 when nothing matched.
    return answer;
}
