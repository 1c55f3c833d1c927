// Automation objects reachable from other processes over the user's D-Bus
// session bus. An object is a dispatch table: methods by name and dispatch
// id with their argument and result types; a call names the method and
// passes its arguments, and the object answers with its result. Calls
// arrive through the message loop, on the user-interface thread, like any
// other message. Only the session bus is used: nothing listens on a
// network port, and a method cannot do more than its object offers.
//
// Types on the bus: long is int32 ("i"), BOOL boolean ("b"), a string "s"
// (UTF-8 on the bus, Windows-1252 bytes here, as the model keeps texts), a
// file's path also "s" (the file system's own bytes here), an object's
// path "o".
#pragma once
#include "ui_types.h"
#include <cstdint>
#include <string>
#include <vector>

enum class AUTO_TYPE { NONE, LONG, BOOL, STRING, PATH, OBJECT };

// One argument or result. An OBJECT is its path in text.
struct AutoValue {
    int32_t number = 0;
    std::string text;
    // A method that could not do its work says why here; the caller gets
    // an error reply with the text instead of a result.
    std::string failure;
};

struct DispatchMethod {
    std::string name;
    int dispid = 0;
    std::vector<AUTO_TYPE> params;
    AUTO_TYPE result = AUTO_TYPE::NONE;
};

class Dispatch {
public:
    virtual ~Dispatch() = default;
    virtual const std::vector<DispatchMethod> &Methods() const = 0;
    // Runs the method with arguments of its declared types.
    virtual AutoValue Invoke(int dispid, const std::vector<AutoValue> &args) = 0;
};

class AutomationBus {
public:
    // Connects to the session bus and takes the service name; false when
    // there is no session bus or the name is taken.
    static bool Start(const std::string &service);
    static bool IsRunning();
    // Serves the object at the path under the interface name; false when
    // the bus is not running or the path is taken. The object must stay
    // until it is withdrawn.
    static bool Register(const std::string &path, const std::string &interfaceName, Dispatch *object);
    static void Unregister(const std::string &path);
    // Gives the service name back and withdraws every object.
    static void Stop();
    // The introspection text of an object's methods, as the bus gives it.
    static std::string Introspect(const std::string &interfaceName, const Dispatch &object);
};
