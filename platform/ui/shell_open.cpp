#include "shell_open.h"
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <climits>
#include <filesystem>
#include <memory>

namespace {

// The running program may be busy for any time (a long layout, a stop in a
// debugger): the second start waits for it as long as it lives. Should it
// end first, the bus answers at once that it did.
constexpr int HAND_OVER_TIMEOUT_MS = INT_MAX;

// Opens a file taken over, when the name is still served by then.
void OpenTakenFile(const std::string &path);

class ShellObject : public QDBusVirtualObject {
public:
    explicit ShellObject(ShellOpen::Opener open) : open(std::move(open)) {}

    const ShellOpen::Opener open;

    QString introspect(const QString &) const override
    {
        return QStringLiteral("<interface name=\"%1\"><method name=\"Open\">"
                              "<arg name=\"path\" type=\"ay\" direction=\"in\"/>"
                              "<arg name=\"opened\" type=\"b\" direction=\"out\"/></method></interface>")
            .arg(QLatin1String(ShellOpen::INTERFACE));
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        if (!message.interface().isEmpty() && message.interface() != QLatin1String(ShellOpen::INTERFACE))
            return false;
        QDBusMessage reply;
        std::string path;
        if (message.member() != QLatin1String("Open"))
            reply = message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method"));
        else if (!PathOf(message, path))
            reply = message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("One path expected"));
        else
            reply = message.createReply(Take(path));
        QDBusConnection(connection).send(reply);
        return true;
    }

private:
    // The path as bytes; a string too, as the first programs sent it.
    static bool PathOf(const QDBusMessage &message, std::string &path)
    {
        if (message.arguments().size() != 1)
            return false;
        const QVariant &argument = message.arguments()[0];
        if (argument.metaType().id() == QMetaType::QByteArray)
            path = argument.toByteArray().toStdString();
        else if (argument.metaType().id() == QMetaType::QString)
            path = argument.toString().toLocal8Bit().toStdString();
        else
            return false;
        return true;
    }

    // Only absolute paths: the caller's working folder is not ours. The
    // answer goes before the opening, which runs from the message loop.
    static bool Take(const std::string &path)
    {
        if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
            return false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [path] { OpenTakenFile(path); }, Qt::QueuedConnection);
        return true;
    }
};

struct ShellState {
    std::string service;
    std::unique_ptr<ShellObject> object;
};

ShellState &State()
{
    static ShellState state;
    return state;
}

// A program that stopped serving (it is ending) opens nothing more.
void OpenTakenFile(const std::string &path)
{
    if (const ShellState &state = State(); state.object)
        state.object->open(path);
}

} // namespace

int ShellOpen::HandOver(const std::string &service, const std::string &path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString name = QString::fromStdString(service);
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(name).value())
        return -1;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
    if (error)
        return 0;
    QDBusMessage call = QDBusMessage::createMethodCall(name, QLatin1String(OBJECT_PATH), QLatin1String(INTERFACE),
                                                       QStringLiteral("Open"));
    call << QByteArray::fromStdString(absolute.string());
    const QDBusMessage reply = bus.call(call, QDBus::Block, HAND_OVER_TIMEOUT_MS);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return reply.arguments().size() == 1 && reply.arguments()[0].toBool() ? 1 : 0;
    // Gone before the call reached it: no one has the file, this start opens it.
    const QString errorName = reply.errorName();
    if (errorName == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        errorName == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return -1;
    return 0;
}

bool ShellOpen::Serve(const std::string &service, Opener open)
{
    ShellState &state = State();
    if (state.object)
        return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.registerService(QString::fromStdString(service)))
        return false;
    auto object = std::make_unique<ShellObject>(std::move(open));
    if (!bus.registerVirtualObject(QLatin1String(OBJECT_PATH), object.get())) {
        bus.unregisterService(QString::fromStdString(service));
        return false;
    }
    state.service = service;
    state.object = std::move(object);
    return true;
}

void ShellOpen::Stop()
{
    ShellState &state = State();
    if (!state.object)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(QLatin1String(OBJECT_PATH));
    bus.unregisterService(QString::fromStdString(state.service));
    state.object.reset();
}
