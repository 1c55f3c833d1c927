// Asks for the user id and password a data source wants when it refuses a
// connect without them; drivers here have no login window of their own.
#pragma once
#include "platform/ui/dialog.h"
#include <functional>
#include <string>

constexpr UINT IDD_CONNECT_LOGIN = 4059;

class CConnectLoginDialog : public Dialog {
    KV_DECLARE_DYNAMIC(CConnectLoginDialog)
public:
    // The driver's message is shown above the two fields.
    CConnectLoginDialog(std::string message, Window *parent);
    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange *dx) override;

    std::string user;
    std::string password;

private:
    std::string message;
};

// Shows the dialog; false when the user cancelled.
bool AskConnectLogin(const std::string &driverMessage, Window *parent, std::string &user, std::string &password);

// Replaces the dialog (for tests); an empty asker restores it.
using ConnectLoginAsker = std::function<bool(const std::string &driverMessage, std::string &user, std::string &password)>;
void SetConnectLoginAsker(ConnectLoginAsker asker);

// Whether the driver's SQL state says that the source wants a login.
bool IsLoginRefused(const std::string &sqlState);
