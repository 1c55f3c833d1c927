// Dorvin's application object on the session bus while it runs for
// Automation (started with /Automation): a script asks it for a new
// document or for the document active in the main frame, and drives that
// document through its own object (document/doc_automation.h).
#pragma once
#include "platform/ui/automation_bus.h"

class APP_AUTOMATION : public Dispatch {
public:
    static constexpr const char *SERVICE_NAME = "org.kestrova.Dorvin";
    static constexpr const char *OBJECT_PATH = "/Application";
    static constexpr const char *INTERFACE_NAME = "org.kestrova.Dorvin.Application";

    const std::vector<DispatchMethod> &Methods() const override;
    // NewDocument (1): a new document, as File New makes one, and the path
    // of its object ("/" when none could be made). ActiveDocument (2): the
    // path of the active document's object, "/" for none.
    AutoValue Invoke(int dispid, const std::vector<AutoValue> &args) override;

    // Takes the service name and serves this object; false when there is
    // no session bus or another Dorvin holds the name.
    bool Start();
};
