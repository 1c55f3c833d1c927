// The program's way into the browser: shows a page in the modal preview
// window. No Qt here.
#pragma once
#include <string>

namespace HtmlBrowser {

// The status texts of loading and loaded; the title of the window.
struct Texts {
    std::string title;
    std::string loading;
    std::string loaded;
};

// Shows the local page (or address) modally until closed; false when the
// window could not be shown.
bool ShowModal(const std::string &address, const Texts &texts);

} // namespace HtmlBrowser
