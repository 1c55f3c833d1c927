/*
 * Serves dispatch objects to other processes over the session bus. Start must succeed before
 * Register will serve a path, and one shared state keeps the service name and a BusObject for each
 * path, while the dispatch objects themselves stay the property of whoever registered them. A call
 * enters at handleMessage, is moved to the application's thread if it came in on another, and is
 * there matched by name, checked against the declared types, run through Invoke and answered with
 * a result or an error. Unregister and Stop withdraw paths from the bus before the objects behind
 * them are destroyed.
 */
#include "automation_bus.h"
#include "keepable_text.h"
#include "../text_codec.h"
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QThread>
#include <map>
#include <memory>

namespace {

// The D-Bus type code Introspect publishes for a type. It has to agree with what TakeArgument
// accepts and ResultValue sends, or clients that follow the introspection text get refused. STRING
// and PATH share "s" because they differ only in the bytes used on this side.
const char *Signature(AUTO_TYPE type)
{
    switch (type) {
    case AUTO_TYPE::LONG:
        return "i";
    case AUTO_TYPE::BOOL:
        return "b";
    case AUTO_TYPE::STRING:
    case AUTO_TYPE::PATH:
        return "s";
    case AUTO_TYPE::OBJECT:
        return "o";
    case AUTO_TYPE::NONE:
        break;
    }
    return "";
}

// An argument of the declared type, or false: a client that sends another
// type gets an error and the method does not run.
bool TakeArgument(const QVariant &value, AUTO_TYPE type, AutoValue &out)
{
    switch (type) {
    case AUTO_TYPE::LONG:
        // The type must match exactly. toInt would also convert a string such as "5" or a wider
        // integer, so without this test a wrongly typed call would run.
        if (value.metaType().id() != QMetaType::Int)
            return false;
        out.number = value.toInt();
        return true;
    case AUTO_TYPE::BOOL:
        if (value.metaType().id() != QMetaType::Bool)
            return false;
        out.number = value.toBool() ? 1 : 0;
        return true;
    case AUTO_TYPE::STRING:
        if (value.metaType().id() != QMetaType::QString)
            return false;
        out.text = QStringToAnsi(value.toString());
        return true;
    case AUTO_TYPE::PATH:
        if (value.metaType().id() != QMetaType::QString)
            return false;
        out.text = value.toString().toLocal8Bit().toStdString();
        return true;
    // OBJECT and NONE are not taken as arguments; a call to a method that declares such a
    // parameter is refused.
    default:
        return false;
    }
}

// The way back from TakeArgument: the variant's C++ type decides the type on the wire, so int,
// bool, QString and QDBusObjectPath here match "i", "b", "s" and "o" in Signature. NONE gives an
// invalid variant, which Call avoids by replying without a value.
QVariant ResultValue(const AutoValue &value, AUTO_TYPE type)
{
    switch (type) {
    case AUTO_TYPE::LONG:
        return QVariant::fromValue<int>(value.number);
    case AUTO_TYPE::BOOL:
        return QVariant::fromValue<bool>(value.number != 0);
    case AUTO_TYPE::STRING:
        return QVariant::fromValue(AnsiToQString(value.text));
    case AUTO_TYPE::PATH:
        return QVariant::fromValue(QString::fromLocal8Bit(value.text.c_str()));
    case AUTO_TYPE::OBJECT:
        return QVariant::fromValue(QDBusObjectPath(QString::fromStdString(value.text)));
    case AUTO_TYPE::NONE:
        break;
    }
    return {};
}

// Methods running now, over all objects.
int running = 0;

// Stands on the bus for one dispatch object. It borrows the pointer, so the dispatch object must
// outlive its registration.
class BusObject : public QDBusVirtualObject {
public:
    BusObject(std::string interfaceName, Dispatch *object) : interfaceName(std::move(interfaceName)), object(object) {}

    QString introspect(const QString &) const override
    {
        return QString::fromStdString(AutomationBus::Introspect(interfaceName, *object));
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        // Returning false hands the message back to QtDBus, which then deals with it itself or
        // replies with an error; true means the reply has been sent here.
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        // D-Bus lets a caller leave the interface out; such a call is matched by method name
        // alone.
        if (!message.interface().isEmpty() && message.interface().toStdString() != interfaceName)
            return false;
        // Filled in by Call on the application's thread. The blocking connection holds this
        // function until Call is done, so the references the lambda captures stay valid. Used from
        // the application's own thread it would deadlock, hence the two branches.
        QDBusMessage reply;
        // The methods run on the thread of the windows, as every message does.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            reply = Call(message);
        else
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&] { reply = Call(message); }, Qt::BlockingQueuedConnection);
        QDBusConnection(connection).send(reply);
        return true;
    }

private:
    QDBusMessage Call(const QDBusMessage &message)
    {
        const std::string name = message.member().toStdString();
        const DispatchMethod *method = nullptr;
        // The pointer leads into the object's own table and is read again after Invoke, so a
        // method must not rebuild that table while it runs. If two entries share a name, the later
        // one is used.
        for (const DispatchMethod &m : object->Methods())
            if (m.name == name)
                method = &m;
        if (!method)
            return message.createErrorReply(QDBusError::UnknownMethod, QString::fromStdString("No method " + name));
        const QList<QVariant> given = message.arguments();
        if (given.size() != qsizetype(method->params.size()))
            return message.createErrorReply(QDBusError::InvalidArgs, "Wrong number of arguments");
        std::vector<AutoValue> args(method->params.size());
        for (size_t i = 0; i < args.size(); ++i) {
            if (!TakeArgument(given[qsizetype(i)], method->params[i], args[i]))
                return message.createErrorReply(QDBusError::InvalidArgs, "Wrong argument type");
            // A text the documents cannot keep is refused: the method does not run.
            if (method->params[i] != AUTO_TYPE::STRING)
                continue;
            // Looks at the text as it arrived, because args[i].text has already been converted to
            // the code page.
            if (const QStringList unkept = UnkeepableCharacters(given[qsizetype(i)].toString()); !unkept.isEmpty())
                return message.createErrorReply(QDBusError::InvalidArgs, UnkeepableRefusal(unkept));
        }
        // A method that waits in a modal loop (a message box) lets other
        // calls arrive; they are refused rather than run in the middle of
        // its work.
        if (running > 0)
            return message.createErrorReply(QDBusError::LimitsExceeded, "Busy with another method; call again");
        // Counts this call for as long as Invoke runs, and counts it out on every way out of the
        // function. While a first method sits in a message box running is 1, so a second call gets
        // the busy error; when the first returns it is 0 again. A plain int is enough because Call
        // runs on the application's thread only.
        struct Running {
            Running() { ++running; }
            ~Running() { --running; }
        } guard;
        const AutoValue result = object->Invoke(method->dispid, args);
        // A failure text outweighs whatever else the method put in its result.
        if (!result.failure.empty())
            return message.createErrorReply(QDBusError::Failed, QString::fromStdString(result.failure));
        if (method->result == AUTO_TYPE::NONE)
            return message.createReply();
        return message.createReply(ResultValue(result, method->result));
    }

    std::string interfaceName;
    Dispatch *object;
};

struct BusState {
    bool running = false;
    std::string service;
    std::map<std::string, std::unique_ptr<BusObject>> objects;
};

BusState &State()
{
    static BusState state;
    return state;
}

} // namespace

bool AutomationBus::Start(const std::string &service)
{
    BusState &state = State();
    // While the bus is running another Start changes nothing and reports success, even for a
    // different name.
    if (state.running)
        return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.registerService(QString::fromStdString(service)))
        return false;
    state.running = true;
    state.service = service;
    return true;
}

bool AutomationBus::IsRunning()
{
    return State().running;
}

bool AutomationBus::Register(const std::string &path, const std::string &interfaceName, Dispatch *object)
{
    BusState &state = State();
    if (!state.running || !object || state.objects.count(path))
        return false;
    // QtDBus keeps the bare pointer, and moving the unique_ptr into the map leaves the address as
    // it is. If the registration fails, the BusObject is freed here and the path stays free.
    auto served = std::make_unique<BusObject>(interfaceName, object);
    if (!QDBusConnection::sessionBus().registerVirtualObject(QString::fromStdString(path), served.get()))
        return false;
    state.objects[path] = std::move(served);
    return true;
}

void AutomationBus::Unregister(const std::string &path)
{
    BusState &state = State();
    auto it = state.objects.find(path);
    if (it == state.objects.end())
        return;
    // Withdrawn first, so that no call can reach the BusObject that the erase destroys.
    QDBusConnection::sessionBus().unregisterObject(QString::fromStdString(path));
    state.objects.erase(it);
}

void AutomationBus::Stop()
{
    BusState &state = State();
    if (!state.running)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    for (const auto &entry : state.objects)
        bus.unregisterObject(QString::fromStdString(entry.first));
    // Destroyed only after the loop has taken every path off the bus. With running false again, a
    // later Start can take a new service name.
    state.objects.clear();
    bus.unregisterService(QString::fromStdString(state.service));
    state.running = false;
}

// Needs only the method table, not a running bus. Parameters are named by position: one taking
// LONG and STRING and returning BOOL gets a1 "i", a2 "s" and result "b". A result of NONE gets no
// result line.
std::string AutomationBus::Introspect(const std::string &interfaceName, const Dispatch &object)
{
    std::string xml = "  <interface name=\"" + interfaceName + "\">\n";
    for (const DispatchMethod &method : object.Methods()) {
        xml += "    <method name=\"" + method.name + "\">\n";
        for (size_t i = 0; i < method.params.size(); ++i)
            xml += "      <arg name=\"a" + std::to_string(i + 1) + "\" type=\"" + Signature(method.params[i]) +
                   "\" direction=\"in\"/>\n";
        if (method.result != AUTO_TYPE::NONE)
            xml += std::string("      <arg name=\"result\" type=\"") + Signature(method.result) +
                   "\" direction=\"out\"/>\n";
        xml += "    </method>\n";
    }
    return xml + "  </interface>\n";
}
