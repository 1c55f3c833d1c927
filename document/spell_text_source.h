// One spell check's walk over the texts of the active document, in the
// numbering of the text walker's scope All: each object's text is checked
// block by block by the spelling engine, and a text the engine or the user
// changed is written back to its object (one undo step each) when the walk
// leaves it or takes the next step. The document is asked for at every step;
// when none is active the walk ends.
#pragma once
#include <functional>
#include <string>

class FIND_TARGET;
class SPELL_ENGINE;
class VANTO_DOC;

class SPELL_TEXT_SOURCE {
public:
    static constexpr int WORD_SIZE = 64;
    static constexpr int SUGGEST_DEPTH = 20;
    // Checks per step; past them the text's block is closed and the walk
    // goes on with the next object.
    static constexpr int STEP_CHECKS = 1000;

    using ActiveDocument = std::function<VANTO_DOC *()>;

    // Sets the engine's suggestion depth; counts the objects of the
    // document active now.
    SPELL_TEXT_SOURCE(SPELL_ENGINE &engine, ActiveDocument activeDocument);
    virtual ~SPELL_TEXT_SOURCE();

    // 0 without a document or an open engine, else CheckNext.
    virtual int HasMoreWords();
    // 1 when the walk stopped at a word for the user, 0 when it ended.
    virtual int CheckNext();

    // What the user chose for the word the walk stopped at.
    void SkipWord();
    // 1 when the text changed (the document is then marked modified).
    int ReplaceWord(const std::string &replacement);
    // Records the word in a lexicon with the action and the other word.
    void AddWord(int lexicon, int action, const std::string &other);
    // Shows the word where the user edits its text.
    void SelectCurrentWord();

    const char *Word() const { return word; }
    const char *OtherWord() const { return otherWord; }
    // The engine proposed the other word as the change.
    bool Proposed() const { return proposal != 0; }
    // The walk ended because the engine failed, not because it was done.
    bool Failed() const { return failed; }

private:
    FIND_TARGET *Context();
    bool OpenObjectBlock(FIND_TARGET &context);
    std::string BlockText() const;
    // Writes a changed text back to the object.
    void WriteBack(FIND_TARGET &context, const std::string &text);
    void CloseBlock(FIND_TARGET &context);
    // 1 stop, 0 the block is done, -1 failure.
    int CheckBlockWords(VANTO_DOC &document);

    SPELL_ENGINE &engine;
    ActiveDocument activeDocument;
    std::string keptText; // the object's text as read
    int objectCount = 0;
    char word[WORD_SIZE] = {};
    char otherWord[WORD_SIZE] = {};
    int proposal = 0;     // the last stop's "proposed change" bit
    int blockId = -1;     // -1 no block open
    int objectIndex = 0;
    bool failed = false;
};
