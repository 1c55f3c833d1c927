// The password of a data source a query runs against. The query wizard
// writes a connect string's password only as its own token ("PWD=#1"),
// which means nothing once the wizard is unloaded; so the password is asked
// for when the query runs, once per source while the program runs. It is
// kept in memory only: documents keep the connect string with the token.
#pragma once
#include "platform/ui/dialog.h"
#include <functional>
#include <string>

class QUERY_PASSWORD_DLG : public Dialog {
public:
    static constexpr UINT IDD = 251;
    enum : int { IDC_SOURCE = 1000, IDC_PASSWORD = 1001 };

    // The source is named by its connect string without the password.
    QUERY_PASSWORD_DLG(std::string source, Window *parent);
    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange *dx) override;

    std::string password;

private:
    std::string source;
};

// The connect string to connect with: a masked password replaced by the
// one asked for (or given before for the same source); any other string
// unchanged. False when the user cancelled the question.
bool ConnectStringForRun(const std::string &connect, std::string &forRun);
// Forgets the password given for the source, after the source refused the
// connection, so that the next run asks again.
void ForgetQueryPassword(const std::string &connect);

// Replaces the question (for tests): given the source, fills the password;
// false for Cancel. Empty restores the dialog.
using QueryPasswordAsker = std::function<bool(const std::string &source, std::string &password)>;
void SetQueryPasswordAsker(QueryPasswordAsker asker);
