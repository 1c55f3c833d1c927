/*
 * Keeps a name-to-class table that each RuntimeClass enters as it is constructed, so an object can
 * later be made from its class name.
 */
#include "runtime_class.h"
#include "cmd_target.h"
#include <map>
#include <string>

namespace {

std::map<std::string, const RuntimeClass *, std::less<>> &Registry()
{
    // Built on first use, because the static classInfo objects register during start-up, in no
    // fixed order across source files.
    static std::map<std::string, const RuntimeClass *, std::less<>> registry;
    return registry;
}

} // namespace

RuntimeClass::RuntimeClass(const char *name, CmdTarget *(*factory)(), const RuntimeClass *base)
    : className(name), factory(factory), base(base)
{
    Registry()[name] = this;
}

CmdTarget *RuntimeClass::CreateObject() const
{
    return factory ? factory() : nullptr;
}

BOOL RuntimeClass::IsDerivedFrom(const RuntimeClass *other) const
{
    for (const RuntimeClass *c = this; c; c = c->base)
        if (c == other)
            return TRUE;
    return FALSE;
}

const RuntimeClass *RuntimeClass::FromName(std::string_view name)
{
    const auto found = Registry().find(name);
    return found == Registry().end() ? nullptr : found->second;
}
