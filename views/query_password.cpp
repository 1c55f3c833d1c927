/*
 * Swaps the mask in a connect string for a real password, held in a map that lives as long as the
 * process. ConnectStringForRun looks there first and asks only on a miss, through the installed
 * asker or else the modal dialog. ForgetQueryPassword erases by the same key, so a refused
 * password is asked for anew.
 */
#include "query_password.h"
#include "platform/odbc_connect_string.h"
#include "platform/ui/app.h"
#include "platform/ui/data_exchange.h"
#include <algorithm>
#include <map>

namespace {

QueryPasswordAsker &Asker()
{
    static QueryPasswordAsker asker;
    return asker;
}

// The passwords given while the program runs, by source.
std::map<std::string, std::string> &Passwords()
{
    static std::map<std::string, std::string> passwords;
    return passwords;
}

// The wizard's mask: "#" and the token's digits.
bool IsMaskedPassword(const std::string &value)
{
    // "#1" is a mask; a lone "#", "1" and "#1a" count as real passwords.
    return value.size() > 1 && value[0] == '#' &&
           std::all_of(value.begin() + 1, value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The source a connect string names: the string without its password.
std::string SourceOf(const std::string &connect)
{
    return WithConnectPassword(connect, "");
}

bool AskPassword(const std::string &source, std::string &password)
{
    if (Asker())
        return Asker()(source, password);
    QUERY_PASSWORD_DLG dialog(source, GetMainWnd());
    if (dialog.DoModal() != IDOK)
        return false;
    password = dialog.password;
    // Overwrites the dialog's copy once the caller has its own.
    std::fill(dialog.password.begin(), dialog.password.end(), '\0');
    return true;
}

} // namespace

QUERY_PASSWORD_DLG::QUERY_PASSWORD_DLG(std::string name, Window *parent)
    : Dialog(IDD, parent), source(std::move(name))
{
}

BOOL QUERY_PASSWORD_DLG::OnInitDialog()
{
    SetDlgItemText(IDC_SOURCE, source.c_str());
    return Dialog::OnInitDialog();
}

void QUERY_PASSWORD_DLG::DoDataExchange(DataExchange *dx)
{
    Dialog::DoDataExchange(dx);
    ExchangeText(dx, IDC_PASSWORD, password);
}

bool ConnectStringForRun(const std::string &connect, std::string &forRun)
{
    // After a cancel forRun still holds this unchanged string, mask included.
    forRun = connect;
    const std::optional<std::string> stored = ConnectPassword(connect);
    if (!stored || !IsMaskedPassword(*stored))
        return true;
    const std::string source = SourceOf(connect);
    auto known = Passwords().find(source);
    if (known == Passwords().end()) {
        std::string password;
        if (!AskPassword(source, password))
            return false;
        // Stored before any connection is tried, so a wrong password stays until
        // ForgetQueryPassword is called.
        known = Passwords().emplace(source, std::move(password)).first;
    }
    forRun = WithConnectPassword(connect, known->second);
    return true;
}

void ForgetQueryPassword(const std::string &connect)
{
    Passwords().erase(SourceOf(connect));
}

void SetQueryPasswordAsker(QueryPasswordAsker asker)
{
    Asker() = std::move(asker);
}
