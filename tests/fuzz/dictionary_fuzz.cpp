// The data dictionary: the input is a dictionary file ("dba01.inf"). Every
// lookup is asked for the names the file itself holds (data sources from
// its section names, items from its keys) and for a few fixed ones; the
// profile text the file parses into must write out and parse to the same
// text again.
#include "fuzz_support.h"
#include "platform/profile.h"
#include "querywizard/dictionary.h"
#include "querywizard/message_box.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr size_t MAX_NAMES = 5;

struct Names {
    std::vector<std::string> sources{"Shop", ""};
    std::vector<std::string> tables{"Customers", ""};
    std::vector<std::string> items{"Name", "Customers"};
};

void AddOnce(std::vector<std::string> &list, std::string name)
{
    if (list.size() < MAX_NAMES)
        list.push_back(std::move(name));
}

// "[DSN=_<source>_<table>...]" section names and "<key>=" lines.
Names NamesIn(std::string_view text)
{
    Names names;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.substr(0, 6) == "[DSN=_") {
            std::string_view inner = line.substr(6, line.find(']') == std::string_view::npos ? line.npos : line.find(']') - 6);
            const size_t cut = inner.find('_');
            AddOnce(names.sources, std::string(inner.substr(0, cut)));
            if (cut != std::string_view::npos)
                AddOnce(names.tables, std::string(inner.substr(cut + 1)));
        } else if (const size_t equals = line.find('='); equals != std::string_view::npos) {
            AddOnce(names.items, std::string(line.substr(0, equals)));
        }
    }
    return names;
}

void CheckProfileRoundTrip(std::string_view text)
{
    IniFile ini;
    ini.Parse(text);
    const std::string written = ini.Format();
    IniFile again;
    again.Parse(written);
    if (again.Format() != written) {
        std::fprintf(stderr, "a profile's own text parses otherwise\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SetMessageHandler([](std::string_view, std::string_view, QwBoxIcon) {});
    const std::string path = kvfuzz::WriteFile("dba01.inf", data, size);
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const Names names = NamesIn(text);
    for (const std::string &source : names.sources) {
        if (IsDataSourceListed(path, source) != DICTIONARY_FOUND)
            continue;
        for (const std::string &table : names.tables) {
            int enabled = 1;
            std::string alias, variable;
            ReadEnableFlag(path, source, false, table, table, enabled);
            AliasFromFile(path, source, false, table, table, alias);
            for (const std::string &item : names.items) {
                ReadEnableFlag(path, source, true, table, item, enabled);
                AliasFromFile(path, source, true, table, item, alias);
                ReadVariableName(path, source, table, item, variable);
            }
        }
    }
    CheckProfileRoundTrip(text);
    SetMessageHandler({});
    return 0;
}
