// The preview of an exported diagram: its start page, shown in the user's
// web browser (there is no browser inside the program). The address is a
// page's path, or the page an export of a document with the given options
// starts at, in the destination folder.
#pragma once
#include "platform/ui/ui_types.h"
#include <string>

class Window;
struct HTML_OPTIONS;

class HTML_PREVIEW_DLG {
public:
    explicit HTML_PREVIEW_DLG(std::string pagePath) : address(std::move(pagePath)) {}
    HTML_PREVIEW_DLG(const std::string &documentPath, const HTML_OPTIONS &options, Window *parent = nullptr);

    // Opens the address in the browser; IDOK, or IDABORT after the error
    // message when it could not be opened.
    INT_PTR DoModal();
    const std::string &GetAddress() const { return address; }

private:
    std::string address;
};
