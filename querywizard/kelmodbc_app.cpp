#include "kelmodbc_app.h"
#include "database_open.h"
#include "kelm_settings.h"
#include "platform/ui/resources.h"

extern const ResourceBlob kvResourceBlob_kelmodbc;

CKELMODBCApp &CKELMODBCApp::Get()
{
    static CKELMODBCApp app;
    return app;
}

CKELMODBCApp::CKELMODBCApp() { InitInstance(); }

CKELMODBCApp::~CKELMODBCApp()
{
    while (!queries.empty()) {
        CDatabaseOpen *query = *queries.begin();
        queries.erase(queries.begin());
        delete query;
    }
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
