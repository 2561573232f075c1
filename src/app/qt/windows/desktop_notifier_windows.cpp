// Windows: the notice is the tray icon's balloon.
#include <QSystemTrayIcon>

#include "app/qt/desktop_notifier.h"

namespace kolt {

namespace {

class BalloonNotifier final : public DesktopNotifier {
public:
    // The tray may be null. Notify then does nothing, as it also does when the system reports that
    // the tray cannot show messages.
    explicit BalloonNotifier(QSystemTrayIcon* tray) : tray_(tray) {}
    void Notify(const QString& summary, const QString& body) override {
        if (tray_ != nullptr && QSystemTrayIcon::supportsMessages()) tray_->showMessage(summary, body);
    }

private:
    QSystemTrayIcon* tray_;
};

}  // namespace

std::unique_ptr<DesktopNotifier> MakeDesktopNotifier(QSystemTrayIcon* tray) {
    return std::make_unique<BalloonNotifier>(tray);
}

// Does nothing here, though main still calls it before QApplication exists.
void StayOffAbsentSessionBus() {}

}  // namespace kolt
