// The document's text walker: it numbers the objects of the diagram that
// carry text within a scope (titles, box texts, box notes, connection-line
// texts, then the free objects and drawing-tool lines; All joins them in
// that order), reads and replaces their texts (each replacement is one undo
// step and refreshes the object's outline line) and shows a part of a text
// to the user. Find and replace and the spell check reach the diagram's
// texts only through it; each document owns one.
#pragma once
#include "find_target.h"
#include <cstdint>

class DIAGRAM_ITEM;
class OBJ_LIST;
class VANTO_DOC;

class DOC_FIND_CONTEXT : public FIND_TARGET {
public:
    explicit DOC_FIND_CONTEXT(VANTO_DOC *owner) : document(owner) {}

    int GetObjectCount(int scope) override;
    std::string GetObjectText(int i, int scope) override;
    int SetObjectText(int i, int scope, const std::string &text) override;
    // The object becomes the current one; with the preference "On Diagram"
    // the range is selected where the user edits the text, with "In
    // Outline" only the views are updated.
    void SelectObjectText(int i, int scope, int start, int length) override;
    void ShowChangedObject(int scope, void *object) override;
    // "Kestrova has finished searching the document." (with "The search item
    // was not found." unless the found flag is set); resets the flag.
    void EndOfSearch() override;
    void EndOfReplaceAll(int replaced);
    void EndTextEditing() override;
    // Closes the Box Information window (through the installed display).
    void CloseBoxInformation() override;

    // While a batch runs (Replace All, which records one snapshot before
    // it), replacements record no undo steps of their own.
    void SetBatch(bool on) { batch = on; }

    // What the last operation located (see FIND_SCOPE); a drawing-tool line
    // goes into lastLine. SelectObjectText leaves all four null.
    DIAGRAM_ITEM *lastTitle = nullptr;
    DIAGRAM_ITEM *lastBox = nullptr;
    DIAGRAM_ITEM *lastLine = nullptr;
    DIAGRAM_ITEM *lastFreeObject = nullptr;
    int16_t resultPreference = 0; // "Spell Check && Find Result" at the last select

private:
    void ShowEnd(const std::string &message);
    struct LOCATED {
        int scope = -1; // the single scope the object belongs to; -1 none
        DIAGRAM_ITEM *item = nullptr;
        OBJ_LIST *list = nullptr;
    };
    LOCATED Locate(int i, int scope);
    LOCATED LocateIn(int i, int scope);
    int CountOf(int scope);
    void Remember(const LOCATED &found);
    void RecordUndo(const LOCATED &found);

    VANTO_DOC *document;
    bool batch = false;
};
