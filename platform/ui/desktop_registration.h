// The program's place on the Linux desktop, by the freedesktop conventions:
// a desktop entry naming the program and the file types it opens, a
// shared-mime-info package describing those types, and icons, all under a
// data folder ($XDG_DATA_HOME for the user, <prefix>/share when installed).
// This stands in for registering the shell's file types.
#pragma once
#include <string>
#include <utility>
#include <vector>

struct DESKTOP_FILE_TYPE {
    std::string mimeType;  // "application/x-kestrova-diagram"
    std::string comment;   // "Kestrova Diagram"
    std::vector<std::string> globs; // "*.kvm"
    std::string iconSvg;   // the icon of its files, empty for the program's
};

struct DESKTOP_PROGRAM {
    std::string id;      // the desktop entry's and the icon's name
    std::string name;    // "Dorvin"
    std::string comment;
    std::string exec;    // the program's absolute path, or its name on PATH
    std::string iconSvg; // the program's icon
    std::vector<DESKTOP_FILE_TYPE> types;
};

// The files that make the registration, as (path under the data folder, contents).
std::vector<std::pair<std::string, std::string>> DesktopFiles(const DESKTOP_PROGRAM &program);
// Writes the files under dataHome and, when something changed, updates the
// desktop and MIME databases with their tools where they are installed.
// False when a file could not be written.
bool RegisterDesktopFiles(const DESKTOP_PROGRAM &program, const std::string &dataHome);
// Removes exactly the files RegisterDesktopFiles writes, then updates the databases.
void UnregisterDesktopFiles(const DESKTOP_PROGRAM &program, const std::string &dataHome);

// True when path is the running executable (links resolved): only the
// program itself registers, not a test program that runs its start-up.
bool IsRunningProgram(const std::string &path);
// An icon resource of the program (SVG text), empty when it has none.
std::string IconResourceText(unsigned id);
