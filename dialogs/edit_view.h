// A plain text view inside a dialog: an editable multi-line text with both
// scroll bars, which prints its text under a title line. Changes of the text
// mark nothing modified; they go with the window. It belongs to no document
// or frame, and deletes itself when its window is destroyed.
#pragma once
#include "platform/ui/controls.h"
#include "platform/ui/view.h"

class Font;
#include <memory>
#include <string>
#include <vector>

class EDIT_VIEW : public View {
    KV_DECLARE_DYNCREATE(EDIT_VIEW)
public:
    static constexpr UINT IDC_TEXT = 1;

    // The print title: the pattern with the active document's path, or the
    // current folder and its title with ".KVM" when it has no path.
    EDIT_VIEW();
    explicit EDIT_VIEW(std::string titlePattern);
    ~EDIT_VIEW() override;

    // A bordered child covering the rectangle (parent's client coordinates).
    BOOL CreateIn(Window *parent, const RECT &rect, UINT id);
    void SetText(const std::string &text);
    std::string GetText() const;
    const std::string &GetPrintTitle() const { return printTitle; }

    void OnDraw(DeviceContext *) override {}
    BOOL OnPreparePrinting(PrintInfo *info) override;
    void OnBeginPrinting(DeviceContext *dc, PrintInfo *info) override;
    // The title centred in the band two to four title heights below the
    // top of the first page; the text under it, page by page.
    void OnPrint(DeviceContext *dc, PrintInfo *info) override;
    void OnEndPrinting(DeviceContext *dc, PrintInfo *info) override;

protected:
    void OnSize(UINT type, int cx, int cy);
    void OnPrintDirect();
    KV_DECLARE_MESSAGE_MAP()

private:
    // The lines of the text as printed: the four title lines first.
    std::vector<std::string> printLines;
    int linesPerPage = 1;
    int lineHeight = 1;
    std::unique_ptr<Font> printFont;
    Edit edit;
    std::string printTitle;
};
