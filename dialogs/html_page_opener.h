// Opens a page of an HTML export in the program's preview window (the
// browser) and reports a failure as the shell's open would. The export writes its files under lower-cased names while the
// names it shows keep their case, so a page missing under the name given
// is looked for under its lower-cased file name, then its lower-cased path.
#pragma once
#include <functional>
#include <string>

class HTML_PAGE_OPENER {
public:
    static constexpr int DONE = 33;
    static constexpr int FILE_NOT_FOUND = 2;
    static constexpr int NO_ASSOCIATION = 31;

    // Shows a local file; false when it could not be shown.
    using Launch = std::function<bool(const std::string &path)>;

    // Answers like ShellExecute: above 32 when done, else the error code.
    static int Open(const std::string &path);
    // The existing file the path names, trying the lower-cased forms; empty
    // when none exists.
    static std::string ExistingPage(const std::string &path);
    // The message box of a failed open (messages 305 to 315 by code).
    static void ShowError(int code, const std::string &caption);

    // Replaced by tests; empty restores the preview window.
    static void SetLaunch(Launch launch);
};
