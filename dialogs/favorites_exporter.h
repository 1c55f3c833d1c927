// Turns a folder of Internet shortcut files (".url", whose
// [InternetShortcut] URL= value is the address) into a bookmark listing
// that the bookmark picker reads: each folder a "<DT><H3" line named by its
// full path (the first an "<H1>" line), each shortcut a "<DT><A HREF=" line
// named by its file name without the extension.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>

class FAVORITES_EXPORTER {
public:
    static constexpr size_t MAX_ADDRESS = 256;

    // Opens the listing for writing; error is set when it cannot be.
    explicit FAVORITES_EXPORTER(const std::string &outputPath);
    // The header, the folder's listing, and closes the file.
    void Write(const std::string &folder);

    // The URL of an Internet shortcut file, "NONE" when it has none.
    static std::string ReadShortcut(const std::string &path);

    int32_t error = 0;

private:
    void ListFolder(const std::string &path);
    void Line(const std::string &text);

    std::ofstream output;
    int32_t depth = 0;
    int32_t firstFolder = 1;
};
