// The command line as the framework reads it: switches (after '-' or '/')
// and a file name, giving the shell command the start-up carries out.
//
// Switches, compared without regard to case: Embedding and Automation
// (started by another program; no splash), p (print the file), pt (print
// the file to the printer, driver and port that follow), dde, Register and
// Regserver (register the program with the desktop and end), Unregister
// and Unregserver (remove that registration and end). Since absolute paths
// begin with '/' here, an argument that begins with '/' is a switch only
// when it holds no further '/' and names no existing file; one that begins
// with '-' only when it is one of these switches (file names may begin
// with '-').
#pragma once
#include "../win_types.h"
#include <string>
#include <vector>

class CommandLineInfo {
public:
    enum ShellCommand { FileNew = 0, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, AppRegister, FileNothing = -1 };

    virtual ~CommandLineInfo() = default;
    // One argument: a switch without its '-' or '/', or a parameter.
    virtual void ParseParam(const char *param, BOOL flag, BOOL last);

    BOOL showSplash = TRUE;
    BOOL runEmbedded = FALSE;
    BOOL runAutomated = FALSE;
    ShellCommand shellCommand = FileNew;
    std::string fileName;
    std::string printerName;
    std::string driverName;
    std::string portName;

protected:
    void ParseParamFlag(const char *param);
    void ParseParamNotFlag(const char *param);
    void ParseLast(BOOL last);
};

// Parses the arguments that follow the program's name.
void ParseCommandLine(CommandLineInfo &info, const std::vector<std::string> &arguments);
