// The outline's text print view: a hidden view over the outline view that
// holds the outline as text (an edit with both scroll bars) for one print,
// preview or text export, and closes itself afterwards. It prints its text
// page by page in the outline's font, tabs aligned.
#pragma once
#include "platform/gdi/font.h"
#include "platform/ui/controls.h"
#include "platform/ui/view.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class MULTI_EDIT_VIEW;

class PRINT_VIEW : public View {
    KV_DECLARE_DYNCREATE(PRINT_VIEW)
public:
    static constexpr UINT ID = 65535;

    PRINT_VIEW();
    ~PRINT_VIEW() override;

    // A child of the outline view at 100,100 to 300,300, then hidden; FALSE
    // when it cannot be made.
    BOOL CreateHidden(MULTI_EDIT_VIEW *parent);
    // Every outline line, numbered when the outline shows line numbers.
    void FillFromOutline();
    // Every outline line as the text export writes it.
    void FillForExport();
    // Adds one line (outline_text_export.h's form); number -1 for none.
    void AppendLine(std::string_view text, int indent, int number);
    // 57607 print, 57608 print direct, 57609 print preview; the view
    // closes itself afterwards (at once when the print dialog was cancelled).
    void RunPrintCommand(UINT id);
    // Writes the export text to the path as it stands; FALSE when the file
    // cannot be written. The view closes itself.
    BOOL ExportText(const std::string &path);

    std::string GetText() const;
    void SetText(const std::string &text);

    void OnDraw(DeviceContext *) override {}
    BOOL OnPreparePrinting(PrintInfo *info) override;
    void OnBeginPrinting(DeviceContext *dc, PrintInfo *info) override;
    void OnPrint(DeviceContext *dc, PrintInfo *info) override;
    void OnEndPrinting(DeviceContext *dc, PrintInfo *info) override;
    Window *PreviewPrintTarget() override;

    int printDialogResult = 1; // of the last print preparation
    MULTI_EDIT_VIEW *outlineView = nullptr;

protected:
    void OnFilePrintCommand();
    void OnFilePreviewCommand();
    KV_DECLARE_MESSAGE_MAP()

private:
    void CloseSoon();
    void TakeOutlineFont();
    // The line with its tabs at every eighth average character width.
    void PrintTabbedLine(DeviceContext &dc, int x, int y, const std::string &line) const;

    Edit edit;
    LOGFONT textFont{};
    std::unique_ptr<Font> printFont;
    std::vector<std::string> printLines;
    int linesPerPage = 1;
    int lineHeight = 1;
    int tabWidth = 8;
};
