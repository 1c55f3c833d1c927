#include "shell_open.h"
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <memory>

namespace {

constexpr int HAND_OVER_TIMEOUT_MS = 20000; // the running program may be busy for a while

class ShellObject : public QDBusVirtualObject {
public:
    explicit ShellObject(ShellOpen::Opener open) : open(std::move(open)) {}

    QString introspect(const QString &) const override
    {
        return QStringLiteral("<interface name=\"%1\"><method name=\"Open\">"
                              "<arg name=\"path\" type=\"s\" direction=\"in\"/>"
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
        if (message.member() != QLatin1String("Open"))
            reply = message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method"));
        else if (message.arguments().size() != 1 || message.arguments()[0].metaType().id() != QMetaType::QString)
            reply = message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("One path expected"));
        else
            reply = message.createReply(Open(message.arguments()[0].toString()));
        QDBusConnection(connection).send(reply);
        return true;
    }

private:
    bool Open(const QString &path)
    {
        // Only absolute paths: the caller's working folder is not ours.
        if (!QDir::isAbsolutePath(path))
            return false;
        const std::string file = path.toLocal8Bit().toStdString();
        bool opened = false;
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            opened = open(file);
        else
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&] { opened = open(file); }, Qt::BlockingQueuedConnection);
        return opened;
    }

    ShellOpen::Opener open;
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

} // namespace

int ShellOpen::HandOver(const std::string &service, const std::string &path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString name = QString::fromStdString(service);
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(name).value())
        return -1;
    const QString absolute = QFileInfo(QString::fromLocal8Bit(path.c_str())).absoluteFilePath();
    QDBusMessage call = QDBusMessage::createMethodCall(name, QLatin1String(OBJECT_PATH), QLatin1String(INTERFACE),
                                                       QStringLiteral("Open"));
    call << absolute;
    const QDBusMessage reply = bus.call(call, QDBus::Block, HAND_OVER_TIMEOUT_MS);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return -1; // gone meanwhile, or hanging: this start opens the file itself
    return reply.arguments().size() == 1 && reply.arguments()[0].toBool() ? 1 : 0;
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
