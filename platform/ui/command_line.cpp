/*
 * Sorts program arguments into switches and parameters and records them in a CommandLineInfo.
 * ParseCommandLine classifies each argument with IsSwitch, strips the switch character and calls
 * the virtual ParseParam, which stores the value and then runs ParseLast. The final command is
 * settled only at the last argument, so an empty argument list leaves the defaults untouched.
 */
#include "command_line.h"
#include <strings.h>
#include <sys/stat.h>

namespace {

bool Is(const char *param, const char *name)
{
    return strcasecmp(param, name) == 0;
}

constexpr const char *SWITCHES[] = {"pt",         "p",           "Unregister", "Unregserver", "Register",
                                     "Regserver",  "dde",         "Embedding",  "Automation"};

bool IsKnownSwitch(const char *name)
{
    for (const char *known : SWITCHES)
        if (Is(name, known))
            return true;
    return false;
}

// After '-' only the switches above: any other word (a file named
// "-odd name.txt") is a file name. After '/' a word naming no existing file
// and holding no further '/'.
bool IsSwitch(const std::string &argument)
{
    // An empty argument or a lone '-' or '/' counts as a file name.
    if (argument.size() < 2)
        return false;
    if (argument[0] == '-')
        return IsKnownSwitch(argument.c_str() + 1);
    if (argument[0] != '/' || argument.find('/', 1) != std::string::npos)
        return false;
    struct stat info {};
    // So "/p" is a switch unless a file of that name lies in the root folder.
    return ::stat(argument.c_str(), &info) != 0;
}

} // namespace

void CommandLineInfo::ParseParam(const char *param, BOOL flag, BOOL last)
{
    if (flag)
        ParseParamFlag(param);
    else
        ParseParamNotFlag(param);
    ParseLast(last);
}

void CommandLineInfo::ParseParamFlag(const char *param)
{
    if (Is(param, "pt")) {
        shellCommand = FilePrintTo;
    } else if (Is(param, "p")) {
        shellCommand = FilePrint;
    } else if (Is(param, "Unregister") || Is(param, "Unregserver")) {
        shellCommand = AppUnregister;
    } else if (Is(param, "Register") || Is(param, "Regserver")) {
        shellCommand = AppRegister;
    } else if (Is(param, "dde")) {
        shellCommand = FileDDE;
    } else if (Is(param, "Embedding")) {
        runEmbedded = TRUE;
        showSplash = FALSE;
    } else if (Is(param, "Automation")) {
        runAutomated = TRUE;
        showSplash = FALSE;
    }
}

void CommandLineInfo::ParseParamNotFlag(const char *param)
{
    // Parameters fill the fields in order, and the last three only once pt has been seen: "/pt
    // a.txt Laser" gives the file a.txt and the printer Laser. Surplus parameters are dropped.
    if (fileName.empty())
        fileName = param;
    else if (shellCommand == FilePrintTo && printerName.empty())
        printerName = param;
    else if (shellCommand == FilePrintTo && driverName.empty())
        driverName = param;
    else if (shellCommand == FilePrintTo && portName.empty())
        portName = param;
}

void CommandLineInfo::ParseLast(BOOL last)
{
    if (!last)
        return;
    // Only the default command turns into FileOpen, so "/p a.txt" stays FilePrint.
    if (shellCommand == FileNew && !fileName.empty())
        shellCommand = FileOpen;
    // Overwrites any earlier value of showSplash, including one set before parsing.
    showSplash = !runEmbedded && !runAutomated;
}

void ParseCommandLine(CommandLineInfo &info, const std::vector<std::string> &arguments)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        const BOOL last = i + 1 == arguments.size();
        if (IsSwitch(argument))
            info.ParseParam(argument.c_str() + 1, TRUE, last);
        else
            info.ParseParam(argument.c_str(), FALSE, last);
    }
}
