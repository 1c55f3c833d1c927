// The statements of resource scripts, each compiled into its payload in
// the layout of platform/ui/resource_format.h.
#pragma once
#include "rc_preprocessor.h"
#include <cstdint>

namespace rc {

struct Resource {
    uint16_t type = 0;
    uint16_t id = 0;
    std::vector<uint8_t> payload;
    std::string origin; // file:line, for duplicate reports
};

// Little-endian payload builder.
class Bytes {
public:
    void U8(uint32_t v) { data.push_back(static_cast<uint8_t>(v)); }
    void U16(uint32_t v) { U8(v & 0xFF); U8((v >> 8) & 0xFF); }
    void U32(uint32_t v) { U16(v & 0xFFFF); U16(v >> 16); }
    void Text(const std::string &text);
    std::vector<uint8_t> data;
};

class Parser {
public:
    Parser(const Preprocessor &preprocessor, const std::vector<Token> &tokens);
    // Parses every statement; throws CompileError on the first fault.
    std::vector<Resource> Parse();
    // Image files read, for the dependency list.
    const std::vector<std::string> &Files() const { return files; }

private:
    struct Style {
        uint32_t set = 0;
        uint32_t cleared = 0; // NOT terms
        uint32_t Apply(uint32_t base) const { return (base | set) & ~cleared; }
    };

    void Statement();
    void StringTable();
    void Menu(uint16_t id);
    void MenuItems(Bytes &out);
    void Accelerators(uint16_t id);
    void Dialog(uint16_t id, bool extended);
    void DialogControls(Bytes &out, bool extended);
    void Control(Bytes &out, const std::string &keyword, bool extended);
    void ToolBar(uint16_t id);
    void Image(uint16_t type, uint16_t id);
    void VersionInfo(uint16_t id);
    void SkipBlock();
    void SkipOptions();

    void Add(uint16_t type, uint16_t id, Bytes payload, const Token &at);
    int64_t Expression();
    int64_t ExpressionWithoutOr();
    uint16_t ResourceId(const Token &at, int64_t value);
    Style StyleExpression();
    std::string String(const char *what);
    std::string Text(const Token &t) const; // converted to Windows-1252
    bool StringNext() const;
    void Begin();
    bool AtEnd(); // consumes END or '}'
    bool IsKeyword(const char *word) const;
    bool Accept(const char *punct);
    void Expect(const char *punct);
    const Token &Peek(size_t ahead = 0) const;
    const Token &Next();
    [[noreturn]] void Fail(const std::string &message) const;

    const Preprocessor &preprocessor;
    const std::vector<Token> &tokens;
    size_t position = 0;
    std::vector<Resource> resources;
    std::vector<std::string> files;
};

} // namespace rc
