#include "html_preview_dlg.h"
#include "html_page_opener.h"
#include "document/html_output.h"
#include "platform/ui/window_styles.h"
#include <algorithm>
#include <cctype>

namespace {

constexpr const char *PAGE_SUFFIX = "_page";

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string FileName(const std::string &path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path with the extension of its file name replaced, in lower case.
std::string WithLowerExtension(const std::string &path, const std::string &extension)
{
    std::string result = path;
    const size_t dot = result.find_last_of('.');
    const size_t slash = result.find_last_of("/\\");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        result.erase(dot);
    std::string lower = extension;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result + lower;
}

} // namespace

HTML_PREVIEW_DLG::HTML_PREVIEW_DLG(const std::string &documentPath, const HTML_OPTIONS &options, Window *)
{
    if (options.FilePerPage) {
        std::string name = FileName(documentPath);
        const size_t kvm = Upper(name).find(".KVM");
        if (kvm != std::string::npos)
            name.erase(kvm);
        address = options.PageMapTemplate != 0 ? name + ".HTML" : name + PAGE_SUFFIX + "1.HTML";
    } else {
        address = WithLowerExtension(documentPath, ".HTML");
    }
    address = options.JoinDestination(address);
}

INT_PTR HTML_PREVIEW_DLG::DoModal()
{
    const int result = HTML_PAGE_OPENER::Open(address);
    if (result > 32)
        return IDOK;
    HTML_PAGE_OPENER::ShowError(result, address);
    return IDABORT;
}
