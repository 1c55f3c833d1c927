/*
 * Finds an exported page on disk, hands it to a replaceable launch function and turns the outcome
 * into shell-style codes. Open gets the file from ExistingPage; a launch that succeeds gives 33,
 * one that fails 31, and a missing file 2. ShowError picks the message for such a code. The launch
 * function is shared by the whole program, so SetLaunch affects later calls from any caller.
 */
#include "html_page_opener.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "outside/browser/html_browser.h"
#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

constexpr UINT IDS_BEGIN_DOWNLOADING = 4501, IDS_FINISH_DOWNLOADING = 4502;

bool ShowInPreview(const std::string &path)
{
    return HtmlBrowser::ShowModal(path, {"HTML Preview", LoadResourceString(IDS_BEGIN_DOWNLOADING),
                                         LoadResourceString(IDS_FINISH_DOWNLOADING)});
}

HTML_PAGE_OPENER::Launch &CurrentLaunch()
{
    static HTML_PAGE_OPENER::Launch launch = ShowInPreview;
    return launch;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsFile(const std::string &path)
{
    // With an error_code a failed lookup does not throw; it counts as no file.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

void HTML_PAGE_OPENER::SetLaunch(Launch launch)
{
    // An empty std::function would throw when called, so the preview takes its place.
    CurrentLaunch() = launch ? std::move(launch) : Launch(ShowInPreview);
}

std::string HTML_PAGE_OPENER::ExistingPage(const std::string &path)
{
    // For Out/Main.HTM the candidates are Out/Main.HTM, Out/main.htm and out/main.htm, in that
    // order; the first that is a regular file wins.
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string lowerName = path.substr(0, nameStart) + Lower(path.substr(nameStart));
    for (const std::string &candidate : {path, lowerName, Lower(path)})
        if (IsFile(candidate))
            return candidate;
    return {};
}

int HTML_PAGE_OPENER::Open(const std::string &path)
{
    const std::string page = ExistingPage(path);
    if (page.empty())
        return FILE_NOT_FOUND;
    return CurrentLaunch()(page) ? DONE : NO_ASSOCIATION;
}

void HTML_PAGE_OPENER::ShowError(int code, const std::string &caption)
{
    UINT id = 315;
    switch (code) {
    case 0: id = 305; break;
    case FILE_NOT_FOUND: id = 306; break;
    case 3: id = 307; break;
    case NO_ASSOCIATION: id = 313; break;
    default: break;
    }
    ShowMessageBox(nullptr, LoadResourceString(id), caption.c_str(), MB_OK | MB_ICONERROR);
}
