#include "kelmodbc_app.h"
#include "database_open.h"
#include "kelm_settings.h"
#include "password_table.h"
#include "platform/ui/resources.h"
#include <QApplication>
#include <cstdlib>
#include <string_view>

extern const ResourceBlob kvResourceBlob_kelmodbc;

CKELMODBCApp &CKELMODBCApp::Get()
{
    static CKELMODBCApp app;
    return app;
}

CKELMODBCApp::CKELMODBCApp()
{
    StartPasswordTable();
    InitInstance();
}

CKELMODBCApp::~CKELMODBCApp()
{
    while (!queries.empty()) {
        CDatabaseOpen *query = *queries.begin();
        queries.erase(queries.begin());
        delete query;
    }
    ownApplication.reset();
    UnregisterResourceModule(kvResourceBlob_kelmodbc);
}

bool CKELMODBCApp::InitInstance()
{
    RegisterResourceModule(kvResourceBlob_kelmodbc);
    // Help goes to the library's own help file; without a library folder
    // there is none.
    char folder[4096];
    if (GetKELMPath(folder, sizeof folder))
        helpFilePath = std::string(folder) + "kvodbc.HLP>SUB";
    return true;
}

namespace {

// Platforms that show nobody the wizard: it would wait for ever.
bool ShowsNothing(std::string_view platform) { return platform == "offscreen" || platform == "minimal"; }

std::string EnvironmentText(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

} // namespace

bool CKELMODBCApp::EnsureWindowing()
{
    if (QCoreApplication::instance())
        return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
    // The platform the host's settings choose; with a screen that cannot be
    // reached the toolkit falls back to one that shows nothing instead of
    // ending the process.
    std::string platform = EnvironmentText("QT_QPA_PLATFORM");
    if (platform.empty() && EnvironmentText("DISPLAY").empty() && EnvironmentText("WAYLAND_DISPLAY").empty())
        return false;
    if (ShowsNothing(platform))
        return false;
    argumentTexts = {appName, "-platform", (platform.empty() ? "xcb;wayland" : platform) + ";offscreen"};
    arguments.clear();
    for (std::string &text : argumentTexts)
        arguments.push_back(text.data());
    arguments.push_back(nullptr);
    argumentCount = static_cast<int>(argumentTexts.size());
    ownApplication = std::make_unique<QApplication>(argumentCount, arguments.data());
    if (ShowsNothing(QGuiApplication::platformName().toStdString())) {
        ownApplication.reset();
        return false;
    }
    return true;
}

void CKELMODBCApp::SetAppName(const char *name)
{
    if (name && appName != name)
        appName = name;
}

CDatabaseOpen *CKELMODBCApp::FindQuery(const void *handle) const
{
    const auto found = queries.find(static_cast<CDatabaseOpen *>(const_cast<void *>(handle)));
    return found == queries.end() ? nullptr : *found;
}
