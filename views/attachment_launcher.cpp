#include "attachment_launcher.h"
#include "model/attachment_list.h"
#include "platform/ui/message_box.h"
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char *DESKTOP_OPENER = "xdg-open";

bool SpawnDetached(const std::vector<std::string> &arguments)
{
    if (arguments.empty())
        return false;
    QStringList rest;
    for (size_t k = 1; k < arguments.size(); ++k)
        rest << QString::fromStdString(arguments[k]);
    return QProcess::startDetached(QString::fromStdString(arguments[0]), rest);
}

bool AskToRun(const std::string &program)
{
    const std::string question = "The attachment \"" + program +
                                 "\" is a program.\nDo you want to run it?";
    return AppMessageBox(question.c_str(), MB_YESNO | MB_ICONWARNING) == IDYES;
}

ATTACHMENT_LAUNCHER::Spawn &CurrentSpawn()
{
    static ATTACHMENT_LAUNCHER::Spawn spawn = SpawnDetached;
    return spawn;
}

ATTACHMENT_LAUNCHER::Confirm &CurrentConfirm()
{
    static ATTACHMENT_LAUNCHER::Confirm confirm = AskToRun;
    return confirm;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A web address as the desktop opener takes it: one without a scheme gets one.
std::string WithScheme(const std::string &address)
{
    if (!AddressScheme(address).empty())
        return address;
    return (Lower(address).rfind("ftp.", 0) == 0 ? "ftp://" : "http://") + address;
}

// The schemes the desktop opener hands to a browser or a mail program. A
// file address may name a program or a desktop entry, so it is asked about
// as a local program is.
bool IsPlainAddressScheme(const std::string &scheme)
{
    return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "mailto";
}

std::string Trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

int Run(const std::vector<std::string> &arguments)
{
    return CurrentSpawn()(arguments) ? ATTACHMENT_LAUNCHER::DONE : ATTACHMENT_LAUNCHER::NO_ASSOCIATION;
}

// The scheme of an address ("https" of "https://x"), lower-cased; empty for
// a path, a drive letter ("c:\\x") or a host with its port ("www.x.org:80").
std::string SchemeOf(const std::string &target)
{
    const size_t colon = target.find(':');
    if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(target[0])))
        return {};
    for (size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(target[i]);
        if (!std::isalnum(c) && c != '+' && c != '-')
            return {};
    }
    return Lower(target.substr(0, colon));
}

} // namespace

void ATTACHMENT_LAUNCHER::SetSpawn(Spawn spawn)
{
    CurrentSpawn() = spawn ? std::move(spawn) : Spawn(SpawnDetached);
}

void ATTACHMENT_LAUNCHER::SetConfirm(Confirm confirm)
{
    CurrentConfirm() = confirm ? std::move(confirm) : Confirm(AskToRun);
}

std::vector<std::string> ATTACHMENT_LAUNCHER::SplitParameters(const std::string &parameters)
{
    std::vector<std::string> arguments;
    std::string current;
    bool quoted = false, any = false;
    for (char c : parameters) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any)
                arguments.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        arguments.push_back(current);
    return arguments;
}

bool ATTACHMENT_LAUNCHER::CanOpen(const std::string &givenTarget)
{
    const std::string target = Trimmed(givenTarget);
    if (target.empty())
        return false;
    const std::string scheme = SchemeOf(target);
    if (scheme.empty())
        return true;
    for (const char *known : {"http", "https", "ftp", "mailto", "file"})
        if (scheme == known)
            return true;
    return false;
}

int ATTACHMENT_LAUNCHER::Open(const std::string &givenTarget, const std::string &parameters)
{
    const std::string target = Trimmed(givenTarget);
    if (target.empty())
        return FILE_NOT_FOUND;
    if (!CanOpen(target))
        return NO_ASSOCIATION;
    if (IsWebAddress(target)) {
        // It begins with its scheme's letters, so the opener never reads it as an option.
        const std::string address = WithScheme(target);
        if (!IsPlainAddressScheme(AddressScheme(address)) && !CurrentConfirm()(target))
            return DONE;
        return Run({DESKTOP_OPENER, address});
    }
    struct stat status {};
    if (stat(target.c_str(), &status) != 0)
        return FILE_NOT_FOUND;
    // A relative name is not looked up on the search path and is never taken for an option.
    const std::string path = target[0] == '/' ? target : "./" + target;
    const bool program = S_ISREG(status.st_mode) && access(target.c_str(), X_OK) == 0;
    if (!program)
        return Run({DESKTOP_OPENER, path});
    if (!CurrentConfirm()(target))
        return DONE;
    std::vector<std::string> arguments{path};
    for (std::string &argument : SplitParameters(parameters))
        arguments.push_back(std::move(argument));
    return Run(arguments);
}
