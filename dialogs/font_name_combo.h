// The face-name list of the font controls: an owner-drawn, sorted combo
// box of every installed face (a face in several scripts once per script,
// named "face (script)"), TrueType faces marked with a glyph. Choosing an
// item copies its face name and character set into the bound LOGFONT.
#pragma once
#include "platform/gdi/bitmap.h"
#include "platform/ui/controls.h"
#include <memory>
#include <string>
#include <vector>

struct FONT_FACE_ENTRY {
    std::string face;
    std::string script;
    BYTE charset = 0;
    BYTE pitchAndFamily = 0;
    int32_t flags = 0; // TRUETYPE_FACE for a TrueType face
};

class FONT_NAME_COMBO : public ComboBox {
    KV_DECLARE_DYNAMIC(FONT_NAME_COMBO)
public:
    static constexpr int32_t TRUETYPE_FACE = 0x200;
    static constexpr UINT IDB_TRUETYPE = 2000; // the glyph is its 16 x 15 cell at x 16
    static constexpr int ITEM_HEIGHT = 15;

    void SetFontRecord(LOGFONT *record) { font = record; }
    // Lists the faces anew and selects the record's face.
    void Fill();
    // What the combo shows goes into the record: its selected item after a
    // selection change, else the text of its field (leaving the combo).
    void Choose(bool fromSelection);
    // The record's face and character set become the selection.
    void SelectRecordFace();
    const FONT_FACE_ENTRY *GetEntry(int index) const;

    void DrawItem(DRAWITEMSTRUCT *item) override;
    void MeasureItem(MEASUREITEMSTRUCT *item) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result) override;
    BOOL PreTranslateMessage(MSG *msg) override;

private:
    void Enumerate();
    void AddEntries();

    LOGFONT *font = nullptr;
    std::vector<std::unique_ptr<FONT_FACE_ENTRY>> entries;
    Bitmap glyph;
};
