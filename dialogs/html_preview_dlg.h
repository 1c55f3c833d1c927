// The preview of an exported diagram: a page of the export (its start
// page), shown in the program's browser window, where the address field,
// Back, Forward and Print work as in a browser.
#pragma once
#include "platform/ui/ui_types.h"
#include <string>

class HTML_PREVIEW_DLG {
public:
    explicit HTML_PREVIEW_DLG(std::string pagePath) : address(std::move(pagePath)) {}

    // Opens the address in the browser; IDOK, or IDABORT after the error
    // message when it could not be opened.
    INT_PTR DoModal();
    const std::string &GetAddress() const { return address; }

private:
    std::string address;
};
