/*
 * Answers automation calls with the object path of a document. Methods publishes the names and
 * numbers, Invoke finds or creates the document, and PathOf turns it into the reply.
 */
#include "app_automation.h"
#include "document/vanto_doc.h"
#include "platform/ui/app.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/frame_wnd.h"

namespace {

enum { NEW_DOCUMENT = 1, ACTIVE_DOCUMENT = 2 };

AutoValue PathOf(Document *document)
{
    // The cast also yields null for a null document or one of another class, so those cases answer
    // "/" as well.
    auto *diagram = dynamic_cast<VANTO_DOC *>(document);
    return AutoValue{0, diagram && !diagram->automationPath.empty() ? diagram->automationPath : "/", {}};
}

} // namespace

const std::vector<DispatchMethod> &APP_AUTOMATION::Methods() const
{
    static const std::vector<DispatchMethod> methods = {
        {"NewDocument", NEW_DOCUMENT, {}, AUTO_TYPE::OBJECT},
        {"ActiveDocument", ACTIVE_DOCUMENT, {}, AUTO_TYPE::OBJECT},
    };
    return methods;
}

AutoValue APP_AUTOMATION::Invoke(int dispid, const std::vector<AutoValue> &)
{
    App *app = GetApp();
    if (!app)
        return PathOf(nullptr);
    if (dispid == NEW_DOCUMENT) {
        const auto &templates = app->GetDocTemplates();
        return PathOf(templates.empty() ? nullptr : templates.front()->OpenDocumentFile(nullptr));
    }
    // Any number other than NEW_DOCUMENT ends up here.
    auto *main = dynamic_cast<FrameWnd *>(app->GetMainWnd());
    return PathOf(main ? main->GetActiveDocument() : nullptr);
}

bool APP_AUTOMATION::Start()
{
    // The object is registered only once the name is held.
    return AutomationBus::Start(SERVICE_NAME) && AutomationBus::Register(OBJECT_PATH, INTERFACE_NAME, this);
}
