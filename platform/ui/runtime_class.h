// Run-time class information: a class's name, its base, and (for classes
// created dynamically) a factory, so that document templates, splitters and
// programs can create documents, frames and views from a class or its name.
//
//   class MyView : public View {
//       KV_DECLARE_DYNCREATE(MyView)
//       ...
//   };
//   KV_IMPLEMENT_DYNCREATE(MyView, View)        // in the .cpp
//   ... KV_RUNTIME_CLASS(MyView) ...
#pragma once
#include "../win_types.h"
#include <string_view>

class CmdTarget;

struct RuntimeClass {
    RuntimeClass(const char *name, CmdTarget *(*factory)(), const RuntimeClass *base);

    const char *className;
    CmdTarget *(*factory)(); // null: not created dynamically
    const RuntimeClass *base;

    // A new object of the class, or null when it is not created dynamically.
    CmdTarget *CreateObject() const;
    BOOL IsDerivedFrom(const RuntimeClass *other) const;
    // The class registered under the name (exact spelling), or null.
    static const RuntimeClass *FromName(std::string_view name);
};

#define KV_RUNTIME_CLASS(Class) (&Class::classInfo)

#define KV_DECLARE_DYNAMIC(Class)                                                                                  \
public:                                                                                                            \
    static const RuntimeClass classInfo;                                                                           \
    const RuntimeClass *GetRuntimeClass() const override;

#define KV_DECLARE_DYNCREATE(Class)                                                                                \
    KV_DECLARE_DYNAMIC(Class)                                                                                      \
    static CmdTarget *CreateObject();

#define KV_IMPLEMENT_DYNAMIC(Class, Base)                                                                          \
    const RuntimeClass Class::classInfo(#Class, nullptr, &Base::classInfo);                                        \
    const RuntimeClass *Class::GetRuntimeClass() const { return &Class::classInfo; }

#define KV_IMPLEMENT_DYNCREATE(Class, Base)                                                                        \
    CmdTarget *Class::CreateObject() { return new Class; }                                                         \
    const RuntimeClass Class::classInfo(#Class, &Class::CreateObject, &Base::classInfo);                           \
    const RuntimeClass *Class::GetRuntimeClass() const { return &Class::classInfo; }
