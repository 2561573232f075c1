// Linux: the desktop's notification service (org.freedesktop.Notifications
// on the session bus), which every common desktop and many tray hosts run.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>
#include <memory>

#include "app/qt/desktop_notifier.h"

namespace kolt {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

// An address of a kind the D-Bus library does not know: connecting fails at
// once, and nothing is started.
constexpr const char* kNoBusAddress = "disabled:";

// A session bus is there when its address is given or the user's runtime
// folder has one. Otherwise the D-Bus library would start a bus of its own
// for the X display (autolaunch), with no notification service on it to
// show anything: a process left running for nothing.
bool SessionBusExists() {
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty()) return address != kNoBusAddress;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

class FreedesktopNotifier final : public DesktopNotifier {
public:
    void Notify(const QString& summary, const QString& body) override {
        if (!SessionBusExists()) return;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return;  // no session bus: the window is all there is
        QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                           QLatin1String(kService), QStringLiteral("Notify"));
        // app_name, replaces_id, app_icon, summary, body, actions, hints,
        // expire_timeout (-1: the service's own default).
        call << QStringLiteral("Kolt Ruduzo") << *lastId_ << QStringLiteral("koltpinger") << summary << body
             << QStringList() << QVariantMap() << qint32(-1);
        // Asynchronous, so a slow or stuck service never holds up the
        // window; a bus without the service answers with an error, which is
        // dropped: there is then nothing beyond the window, as before.
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [lastId = lastId_](QDBusPendingCallWatcher* w) {
                             const QDBusPendingReply<quint32> reply = *w;
                             // The next notice replaces this one instead of piling up.
                             if (reply.isValid()) *lastId = reply.value();
                             w->deleteLater();
                         });
    }

private:
    // Shared with the pending replies, which may come after this is gone.
    std::shared_ptr<quint32> lastId_ = std::make_shared<quint32>(0);
};

}  // namespace

std::unique_ptr<DesktopNotifier> MakeDesktopNotifier(QSystemTrayIcon* /*tray*/) {
    return std::make_unique<FreedesktopNotifier>();
}

// Qt asks the session bus for a tray service when the tray icon is made,
// and for the accessibility bus later: either would have the bus started.
void StayOffAbsentSessionBus() {
    if (!SessionBusExists()) qputenv("DBUS_SESSION_BUS_ADDRESS", kNoBusAddress);
}

}  // namespace kolt
