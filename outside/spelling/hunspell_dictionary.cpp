/*
 * Loads a Hunspell .aff/.dic pair and answers spelling questions for callers that hold their words
 * in Windows-1252. Open builds the object and settles the iconv name of its encoding; Check and
 * Suggest then send each word through ToDictionary, and Suggest converts the answers back.
 * FindSystemDictionary stands apart: it only looks for a pair on disk and gives a path from which
 * Open can be called.
 */
#include "hunspell_dictionary.h"
#include "ansi_text.h"
#include <cstdlib>
#include <hunspell.hxx>
#include <sys/stat.h>

namespace {

bool IsFile(const std::string &path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Hunspell's names for encodings that iconv spells otherwise.
std::string IconvName(std::string name)
{
    // The prefix is ten characters long: "microsoft-cp1251" becomes "cp1251".
    if (name.rfind("microsoft-", 0) == 0)
        name = name.substr(10);
    if (name.empty())
        name = "ISO8859-1";
    return name;
}

// The typographic apostrophe as the dictionaries write it.
std::string PlainApostrophes(std::string word)
{
    // This works on Windows-1252 bytes, where 0x92 is the right single quote, so it has to run
    // before the conversion.
    for (char &c : word)
        if (static_cast<unsigned char>(c) == 0x92)
            c = '\'';
    return word;
}

} // namespace

HunspellDictionary::~HunspellDictionary() = default;

std::unique_ptr<HunspellDictionary> HunspellDictionary::Open(const std::string &affPath, const std::string &dicPath)
{
    if (!IsFile(affPath) || !IsFile(dicPath))
        return nullptr;
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<HunspellDictionary> dictionary(new HunspellDictionary);
    dictionary->hunspell = std::make_unique<Hunspell>(affPath.c_str(), dicPath.c_str());
    dictionary->affPath = affPath;
    dictionary->encoding = IconvName(dictionary->hunspell->get_dic_encoding());
    // Trying one plain letter makes an unusable encoding fail at opening, not later at each word.
    if (!ansi_text::Convert("a", "CP1252", dictionary->encoding.c_str()))
        return nullptr;
    return dictionary;
}

std::string HunspellDictionary::ToDictionary(const std::string &ansiWord, bool &ok) const
{
    auto converted = ansi_text::Convert(PlainApostrophes(ansiWord), "CP1252", encoding.c_str());
    ok = converted.has_value();
    return ok ? *converted : std::string();
}

bool HunspellDictionary::Check(const std::string &ansiWord) const
{
    bool ok = false;
    const std::string word = ToDictionary(ansiWord, ok);
    return ok && hunspell->spell(word);
}

std::vector<std::string> HunspellDictionary::Suggest(const std::string &ansiWord) const
{
    bool ok = false;
    const std::string word = ToDictionary(ansiWord, ok);
    std::vector<std::string> out;
    if (!ok)
        return out;
    // Suggestions that do not convert are dropped; the rest keep Hunspell's order.
    for (const std::string &suggestion : hunspell->suggest(word))
        if (auto ansi = ansi_text::Convert(suggestion, encoding.c_str(), "CP1252"))
            out.push_back(*ansi);
    return out;
}

std::string FindSystemDictionary(const std::string &language)
{
    std::vector<std::string> folders;
    if (const char *extra = std::getenv("KV_HUNSPELL_PATH")) {
        std::string list = extra;
        // Empty parts are passed over: "a::b" gives "a" and "b". The last part sets start to size
        // + 1, which ends the loop.
        for (size_t start = 0; start <= list.size();) {
            size_t end = list.find(':', start);
            if (end == std::string::npos)
                end = list.size();
            if (end > start)
                folders.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    // Added last, so a pair in a folder from the environment wins over the system's.
    folders.push_back("/usr/share/hunspell");
    for (const std::string &folder : folders) {
        const std::string stem = folder + "/" + language;
        if (IsFile(stem + ".aff") && IsFile(stem + ".dic"))
            return stem + ".aff";
    }
    return {};
}
