// Opens an attachment's target, as the shell's "open" would, without a
// shell: a web address or a document goes to the desktop's default program
// for its type (xdg-open with the target as its one argument); a program is
// started only when the user confirms it in a question that shows the whole
// command, with its parameters as separate arguments; any other local file
// (which the desktop's program for it might run: a .jar, a .desktop entry)
// opens only when the user confirms it too. A relative target is found in
// the diagram's own folder. Answers like ShellExecute: above 32 when done
// (or declined), else the error code (2: no such file).
#pragma once
#include <functional>
#include <string>
#include <vector>

class ATTACHMENT_LAUNCHER {
public:
    static constexpr int DONE = 33;
    static constexpr int FILE_NOT_FOUND = 2;
    static constexpr int NO_ASSOCIATION = 31;

    // Starts a process from an argument list; false when it could not start.
    using Spawn = std::function<bool(const std::vector<std::string> &arguments)>;
    // Asks the question; true when the user answers Yes.
    using Confirm = std::function<bool(const std::string &question)>;

    // folder: the diagram's folder, against which a relative target is
    // found; empty for a diagram never saved, which has none.
    static int Open(const std::string &target, const std::string &parameters, const std::string &folder);
    // Whether Open can do anything with the target: a file path, or a web
    // address (with a scheme of http, https, ftp, mailto or file, or none
    // for a "www." address). A script or other scheme ("javascript:",
    // "data:") opens nothing and is not offered.
    static bool CanOpen(const std::string &target);
    // The parameters as arguments: split at blanks, double quotes group.
    static std::vector<std::string> SplitParameters(const std::string &parameters);
    // Whether a local file of this name is a document the desktop opens in
    // a viewer or an editor (by its extension), never a program.
    static bool IsDocumentName(const std::string &path);

    // Replaced by tests; empty restores the defaults.
    static void SetSpawn(Spawn spawn);
    static void SetConfirm(Confirm confirm);
};
