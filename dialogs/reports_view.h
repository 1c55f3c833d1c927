// The read-only text view of a report file: the export log in the HTML
// completion dialog. The text can be selected, scrolled and printed (with
// the print dialog) but not typed into; nothing is ever marked modified.
// It deletes itself when its window is destroyed.
#pragma once
#include "edit_view.h"
#include <string>

class REPORTS_VIEW : public EDIT_VIEW {
    KV_DECLARE_DYNCREATE(REPORTS_VIEW)
public:
    REPORTS_VIEW() = default;

    void SetFilePath(const std::string &path) { filePath = path; }
    const std::string &GetFilePath() const { return filePath; }
    // A bordered read-only child covering the rectangle (parent's client
    // coordinates), scrolling both ways and keeping its selection shown.
    BOOL CreateIn(Window *parent, const RECT &rect, UINT id);
    // Shows the whole file as raw text; a file that cannot be read leaves
    // the view empty and reports the file error. FALSE on that failure.
    BOOL LoadFile();

    BOOL OnPreparePrinting(PrintInfo *info) override; // with the print dialog

private:
    std::string filePath;
};
