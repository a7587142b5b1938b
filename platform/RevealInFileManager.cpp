#include "platform/Platform.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>
#include <QUrl>

namespace
{

// The freedesktop.org file manager interface (freedesktop.org "File Manager DBus Interface" 1.0), implemented by
// Nautilus, Dolphin, Nemo, Caja, Thunar and others; the service is usually started on demand by the bus.
const char* const SERVICE = "org.freedesktop.FileManager1";
const char* const OBJECT_PATH = "/org/freedesktop/FileManager1";

// Long enough for a file manager that the bus must start first; the call blocks only the reveal action.
constexpr int CALL_TIMEOUT_MS = 5000;

bool serviceAvailable(const QDBusConnection& bus)
{
    const QDBusConnectionInterface* busInterface = bus.interface();
    if (!busInterface)
        return false;
    const QString service = QString::fromLatin1(SERVICE);
    if (busInterface->isServiceRegistered(service).value())
        return true;
    const QDBusMessage request =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListActivatableNames"));
    const QDBusMessage reply = bus.call(request, QDBus::Block, CALL_TIMEOUT_MS);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().constFirst().toStringList().contains(service);
}

} // namespace

bool showInFileManager(const QString& path, bool isFolder)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !serviceAvailable(bus))
        return false;
    // ShowItems selects the file in its folder; ShowFolders opens the folder itself. Both take URIs and a startup
    // notification id, which may be empty.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(SERVICE), QString::fromLatin1(OBJECT_PATH), QString::fromLatin1(SERVICE),
        isFolder ? QStringLiteral("ShowFolders") : QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    const QDBusMessage reply = bus.call(call, QDBus::Block, CALL_TIMEOUT_MS);
    return reply.type() == QDBusMessage::ReplyMessage;
}
