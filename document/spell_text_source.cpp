/*
 * Walks the document's objects, holding at most one engine block open for the object at
 * objectIndex. CheckNext opens the block, lets CheckBlockWords run to the next word the user must
 * decide on, and returns with the block still open. The caller then skips or replaces that word
 * and calls CheckNext again, which writes the change back and goes on in the same block. keptText
 * links the two sides: it is the object's text as last read or written, and a difference from it
 * reveals an edit made elsewhere.
 */
#include "spell_text_source.h"
#include "spell_engine.h"
#include "vanto_doc.h"
#include "outside/spelling/ssce.h"
#include <algorithm>
#include <vector>

SPELL_TEXT_SOURCE::SPELL_TEXT_SOURCE(SPELL_ENGINE &engine, ActiveDocument activeDocument)
    : engine(engine), activeDocument(std::move(activeDocument))
{
    SSCE_SetMinSuggestDepth(SUGGEST_DEPTH);
    // Counted once, so the walk's end does not move when objects are added during the check.
    if (FIND_TARGET *context = Context())
        objectCount = context->GetObjectCount(FIND_SCOPE_ALL);
}

SPELL_TEXT_SOURCE::~SPELL_TEXT_SOURCE()
{
    // Only the engine's block is released here; the object's text is not touched.
    if (blockId >= 0)
        SSCE_CloseBlock(S16(engine.engineId), S16(blockId));
}

FIND_TARGET *SPELL_TEXT_SOURCE::Context()
{
    VANTO_DOC *document = activeDocument ? activeDocument() : nullptr;
    return document ? &document->GetFindContext() : nullptr;
}

int SPELL_TEXT_SOURCE::HasMoreWords()
{
    if (!Context() || !engine.IsOpen())
        return 0;
    return CheckNext();
}

std::string SPELL_TEXT_SOURCE::BlockText() const
{
    S32 length = 0;
    if (SSCE_GetBlockInfo(S16(engine.engineId), S16(blockId), &length, nullptr, nullptr) < 0 || length < 0)
        return {};
    // One byte more than the reported length, for the closing NUL.
    std::vector<char> buffer(size_t(length) + 1);
    if (SSCE_GetBlock(S16(engine.engineId), S16(blockId), buffer.data(), length + 1) < 0)
        return {};
    return std::string(buffer.data());
}

bool SPELL_TEXT_SOURCE::OpenObjectBlock(FIND_TARGET &context)
{
    keptText = context.GetObjectText(objectIndex, FIND_SCOPE_ALL);
    std::vector<char> copy(keptText.begin(), keptText.end());
    copy.push_back('\0');
    const S32 length = S32(keptText.size());
    // The block gets room to grow: a text of 10 bytes asks for 1000, one of 2000 bytes for 2001.
    // The final 1 asks the engine for its own copy, since the local buffer ends with this call.
    const S16 block = SSCE_OpenBlock(S16(engine.engineId), copy.data(), length, std::max<S32>(length + 1, 1000), 1);
    if (block < 0)
        return false;
    blockId = block;
    return true;
}

void SPELL_TEXT_SOURCE::WriteBack(FIND_TARGET &context, const std::string &text)
{
    // An unchanged text is not set again, so it leaves no undo step.
    if (text == keptText)
        return;
    // keptText follows only an accepted write; otherwise the next step would take the walk's own
    // change for an outside edit.
    if (context.SetObjectText(objectIndex, FIND_SCOPE_ALL, text))
        keptText = text;
}

void SPELL_TEXT_SOURCE::CloseBlock(FIND_TARGET &context)
{
    // The text must be read while the block is open, and the index may move on only after
    // WriteBack has used it.
    const std::string text = BlockText();
    SSCE_CloseBlock(S16(engine.engineId), S16(blockId));
    blockId = -1;
    WriteBack(context, text);
    ++objectIndex;
}

int SPELL_TEXT_SOURCE::CheckBlockWords(VANTO_DOC &document)
{
    const S16 session = S16(engine.engineId);
    // The bound also ends a block in which the checks never reach the end.
    for (int checks = 0; checks < STEP_CHECKS; ++checks) {
        const S16 result = SSCE_CheckBlock(session, S16(blockId), word, WORD_SIZE, otherWord, WORD_SIZE);
        if (result < 0)
            return -1;
        // The result is a set of bits. These two need the user, so the position stays on the word,
        // and word and otherWord keep what the engine filled in.
        if (result & (SSCE_MISSPELLED_WORD_RSLT | SSCE_CONDITIONALLY_CHANGE_WORD_RSLT)) {
            proposal = result & SSCE_CONDITIONALLY_CHANGE_WORD_RSLT;
            return 1;
        }
        if (result & SSCE_AUTO_CHANGE_WORD_RSLT) {
            if (SSCE_ReplaceBlockWord(session, S16(blockId), otherWord) > 0)
                document.SetModified();
        } else if (result & SSCE_DELETE_WORD_RSLT) {
            char deleted[WORD_SIZE];
            SSCE_DelBlockWord(session, S16(blockId), deleted, WORD_SIZE);
        } else if (!(result & SSCE_END_OF_BLOCK_RSLT)) {
            SSCE_NextBlockWord(session, S16(blockId));
        }
        // Tested apart from the branches above, so a result carrying the end bit together with a
        // change still gets its change made.
        if (result & SSCE_END_OF_BLOCK_RSLT)
            return 0;
    }
    return 0;
}

// A failing engine ends the walk as failed, so that the user is not told
// the check is complete.
int SPELL_TEXT_SOURCE::CheckNext()
{
    while (objectIndex < objectCount) {
        VANTO_DOC *document = activeDocument ? activeDocument() : nullptr;
        if (!document)
            return 0;
        FIND_TARGET &context = document->GetFindContext();
        if (blockId < 0) {
            if (!OpenObjectBlock(context)) {
                failed = true;
                // Pulling the end back to the current object makes later calls return 0 at once,
                // while failed stays set.
                objectCount = objectIndex;
                return 0;
            }
        } else if (context.GetObjectText(objectIndex, FIND_SCOPE_ALL) != keptText) {
            // The text was edited since the word was found: the block no
            // longer stands for it, so it is checked again as it is now.
            SSCE_CloseBlock(S16(engine.engineId), S16(blockId));
            // The index is unchanged, so the next round opens a new block for the same object and
            // starts at its first word.
            blockId = -1;
            continue;
        } else {
            // Reached when the walk resumes after a stop: the user's replacement goes into the
            // object before the next words are checked.
            WriteBack(context, BlockText());
        }
        const int outcome = CheckBlockWords(*document);
        if (outcome < 0) {
            failed = true;
            objectCount = objectIndex;
            return 0;
        }
        if (outcome > 0)
            return 1;
        CloseBlock(context);
    }
    return 0;
}

void SPELL_TEXT_SOURCE::SkipWord()
{
    // Without this step the next check would stop at the same word again.
    if (blockId >= 0)
        SSCE_NextBlockWord(S16(engine.engineId), S16(blockId));
}

int SPELL_TEXT_SOURCE::ReplaceWord(const std::string &replacement)
{
    if (blockId < 0)
        return 0;
    const S16 changed = SSCE_ReplaceBlockWord(S16(engine.engineId), S16(blockId), replacement.c_str());
    if (changed > 0)
        if (VANTO_DOC *document = activeDocument ? activeDocument() : nullptr)
            document->SetModified();
    return changed > 0;
}

void SPELL_TEXT_SOURCE::AddWord(int lexicon, int action, const std::string &other)
{
    // Uses the word of the last stop; a negative lexicon id, meaning none, does nothing.
    if (lexicon >= 0)
        SSCE_AddToLex(S16(engine.engineId), S16(lexicon), word, S16(action), other.c_str());
}

void SPELL_TEXT_SOURCE::SelectCurrentWord()
{
    FIND_TARGET *context = Context();
    S32 position = 0;
    if (!context || blockId < 0 ||
        SSCE_GetBlockInfo(S16(engine.engineId), S16(blockId), nullptr, nullptr, &position) < 0)
        return;
    // The position is the block's current one, and the length is the word's size in bytes.
    context->SelectObjectText(objectIndex, FIND_SCOPE_ALL, position, int(std::string(word).size()));
}
