// The spelling engine's user word list: the input is a word-list file,
// opened as a session's user lexicon. The file's own text is checked as a
// block against it, with the changes it asks for made as the program makes
// them; then a word is added, which writes the file again. That file, read
// and written once more, must come out the same bytes.
#include "fuzz_support.h"
#include "outside/spelling/spell_block.h"
#include "outside/spelling/spell_session.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

std::string ReadBack(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void CheckBlock(SpellSession &session, std::string text)
{
    SpellBlock block(std::move(text), nullptr, 0);
    const SpellOptions options;
    while (block.FindWord()) {
        std::string other;
        const S16 result = session.CheckWord(block.Word(), block.PreviousWord(), options, other);
        if (result == SSCE_AUTO_CHANGE_WORD_RSLT && other.empty())
            block.Delete();
        else if (result == SSCE_AUTO_CHANGE_WORD_RSLT)
            block.Replace(other);
        else
            block.SkipWord();
    }
}

// Adds a word to the list at path in a session of its own; the file written.
std::string AddWord(const std::string &path)
{
    SpellSession session;
    const S16 lexicon = session.OpenLex(path);
    if (lexicon < 0 || session.AddToLex(lexicon, "kvfuzz", SSCE_AUTO_CHANGE_ACTION, "Kestrova") != 0) {
        std::fprintf(stderr, "a word list this engine wrote does not take a word\n");
        std::abort();
    }
    return ReadBack(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::string path = kvfuzz::WriteFile("user.tlx", data, size);
    {
        SpellSession session;
        const S16 lexicon = session.OpenLex(path);
        if (lexicon < 0)
            return 0; // refused as damaged
        CheckBlock(session, text);
        if (session.AddToLex(lexicon, "kvfuzz", SSCE_AUTO_CHANGE_ACTION, "Kestrova") != 0)
            return 0;
    }
    const std::string written = ReadBack(path);
    if (AddWord(path) != written) {
        std::fprintf(stderr, "a word list written again differs from the one read\n");
        std::abort();
    }
    return 0;
}
