// The code page of a dBASE table's texts, as shapelib reports it: the
// language driver of the header ("LDID/1" for the DOS code page 437) or the
// text of a .cpg file beside the table. Texts in it are turned into UTF-8.
#pragma once
#include <iconv.h>
#include <string>

class TABLE_CODE_PAGE {
public:
    // reported: what shapelib gives for the table (null or empty for none).
    explicit TABLE_CODE_PAGE(const char *reported);
    ~TABLE_CODE_PAGE();
    TABLE_CODE_PAGE(const TABLE_CODE_PAGE &) = delete;
    TABLE_CODE_PAGE &operator=(const TABLE_CODE_PAGE &) = delete;

    // Whether the texts are to be converted; false when the table names no
    // code page, Windows-1252 or one that cannot be converted, and its bytes
    // are taken as Windows-1252 as they stand.
    bool Converts() const { return converter != invalid(); }
    // The text as UTF-8; a byte the code page does not define becomes "?".
    std::string ToUtf8(const std::string &text) const;

    // The converter's name of a reported code page, or "" for none or
    // Windows-1252.
    static std::string NameOf(const std::string &reported);

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t converter = invalid();
};
