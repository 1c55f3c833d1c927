/*
 * Supplies the starting values of the preferences and picks the set in use. The constructors take
 * names and fonts from the system and the string table, with fixed fallbacks where a string cannot
 * be loaded. GetProgramPreferences returns the current APP_SETTINGS' set, or a local default set
 * if there is none.
 */
#include "preferences.h"
#include "app_settings.h"
#include "platform/config_files.h"
#include "platform/folders.h"
#include "platform/gdi/stock_objects.h"
#include "platform/ui/resources.h"
#include <algorithm>
#include <cstring>

namespace {

constexpr UINT IDS_DEFAULT_FONT_FACE = 1723;
constexpr UINT IDS_DEFAULT_USER_NAME = 1724;
constexpr UINT IDS_DEFAULT_EMAIL = 1726;

void PutInt16(std::array<uint8_t, SPREADSHEET_SETTING::SIZE> &bytes, size_t offset, int16_t value)
{
    bytes[offset] = static_cast<uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

std::string StringOr(UINT id, const char *fallback)
{
    std::string text;
    return LoadResourceString(id, text) ? text : fallback;
}

} // namespace

SPREADSHEET_SETTING::SPREADSHEET_SETTING()
{
    SetFaceName("Arial");
    PutInt16(bytes, 64, 10);
    PutInt16(bytes, 94, 1);
    PutInt16(bytes, 96, 1); // int32 1: its high half stays 0
    PutInt16(bytes, 100, 1);
}

std::string SPREADSHEET_SETTING::FaceName() const
{
    const auto *first = reinterpret_cast<const char *>(bytes.data());
    // The length is limited to 63, so a record without a terminator cannot make the read run on
    // into the other fields.
    return std::string(first, ::strnlen(first, FACE_NAME_SIZE - 1));
}

void SPREADSHEET_SETTING::SetFaceName(std::string_view face)
{
    const size_t length = std::min(face.size(), FACE_NAME_SIZE - 1);
    std::fill(bytes.begin(), bytes.begin() + FACE_NAME_SIZE, 0);
    std::copy_n(face.begin(), length, bytes.begin());
}

DATA_DIALOG_PREFS::DATA_DIALOG_PREFS() : notesFont(DefaultSettingsFont()), dataFont(DefaultSettingsFont()) {}

PREFERENCES::PREFERENCES()
{
    // Headers and footers show who printed from the start: the account's
    // name, and no company until the user gives one.
    general.userName = GetAccountFullName();
    if (general.userName.empty())
        general.userName = StringOr(IDS_DEFAULT_USER_NAME, "UserName");
    general.eMail = StringOr(IDS_DEFAULT_EMAIL, "");
}

BYTE SystemCharSet()
{
    LOGFONT system{};
    // GetObject returns the number of bytes it copied, so anything but a full LOGFONT counts as
    // failure and gives ANSI_CHARSET.
    if (GetObject(GetStockObject(SYSTEM_FONT), sizeof system, &system) == sizeof system)
        return system.lfCharSet;
    return ANSI_CHARSET;
}

LOGFONT DefaultSettingsFont()
{
    // Zeroed first, so the face name stays terminated when strncpy copies its full 31 characters.
    LOGFONT font{};
    const std::string face = StringOr(IDS_DEFAULT_FONT_FACE, "Arial");
    std::strncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = SystemCharSet();
    font.lfQuality = 1;
    return font;
}

PREFERENCES &GetProgramPreferences()
{
    if (APP_SETTINGS *settings = APP_SETTINGS::Current())
        return settings->GetPreferences();
    // Built at the first call without current settings and shared by later ones. Changes made to
    // it are not carried over when settings become current, so references should not be kept
    // across that moment.
    static PREFERENCES defaults;
    return defaults;
}

void DIRECTORY_PREFS::SetViewerDefaults(const std::string &programFolder)
{
    folders[0] = programFolder;
    folders[2] = JoinPath(programFolder, "shapes");
}
