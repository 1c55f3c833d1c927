/*
 * Obtains a user id and password, either from a modal dialog or from a replacement function held
 * for the whole process. When one is set, AskConnectLogin hands over to it and creates no dialog.
 */
#include "connect_login_dialog.h"

namespace {

constexpr int IDC_LOGIN_MESSAGE = 1090, IDC_LOGIN_USER = 1091, IDC_LOGIN_PASSWORD = 1092;

ConnectLoginAsker &Asker()
{
    // Built on first use, so it exists even if SetConnectLoginAsker runs during static
    // initialisation.
    static ConnectLoginAsker asker;
    return asker;
}

} // namespace

KV_IMPLEMENT_DYNAMIC(CConnectLoginDialog, Dialog)

CConnectLoginDialog::CConnectLoginDialog(std::string text, Window *parent)
    : Dialog(IDD_CONNECT_LOGIN, parent), message(std::move(text))
{
}

BOOL CConnectLoginDialog::OnInitDialog()
{
    SetDlgItemText(IDC_LOGIN_MESSAGE, message.c_str());
    return Dialog::OnInitDialog();
}

void CConnectLoginDialog::DoDataExchange(DataExchange *dx)
{
    Dialog::DoDataExchange(dx);
    ExchangeText(dx, IDC_LOGIN_USER, user);
    ExchangeText(dx, IDC_LOGIN_PASSWORD, password);
}

bool AskConnectLogin(const std::string &driverMessage, Window *parent, std::string &user, std::string &password)
{
    if (Asker())
        return Asker()(driverMessage, user, password);
    CConnectLoginDialog dialog(driverMessage, parent);
    // Only the user id is offered again; the password field starts empty.
    dialog.user = user;
    // On cancel the caller's user and password keep their old values.
    if (dialog.DoModal() != IDOK)
        return false;
    user = dialog.user;
    password = dialog.password;
    // The typed password lives on only in the session.
    std::fill(dialog.password.begin(), dialog.password.end(), '\0');
    return true;
}

void SetConnectLoginAsker(ConnectLoginAsker asker) { Asker() = std::move(asker); }

// 28000: the source refused the user id or password.
bool IsLoginRefused(const std::string &sqlState) { return sqlState == "28000"; }
