// One copy of the program per user: a later copy hands over to the running
// one and ends.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace kolt {

// The channel between copies is a local socket
// that only this user can reach: it lives in a folder of the user's own
// with no access for anyone else, and its name is never built from $USER,
// which may be unset.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `folder` holds the socket and its lock file; empty means the default
    // (see DefaultFolder). It is created when missing and kept at mode 0700.
    explicit SingleInstance(const QString& folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True: this is the first copy and now listens for later ones. False:
    // another copy runs and has been asked to come to the front; this copy
    // should end at once without showing a window. Where no private channel
    // can be had at all, the copy runs on its own (true) rather than not at
    // all.
    bool BecomePrimary();

    // $XDG_RUNTIME_DIR/kolt-ruduzo when that folder is the user's own
    // and closed to others, else kolt-ruduzo in the user's cache folder.
    static QString DefaultFolder();

    const QString& folder() const { return folder_; }
    // The socket's path.
    QString ServerName() const;

signals:
    // A later copy asked for the window: restore, show, raise, activate.
    // Delivered from the event loop, so connecting before it runs loses
    // nothing.
    void activationRequested();

private:
    bool NotifyPrimary(bool& nobodyListens) const;
    bool Listen();

    QString folder_;
    QLocalServer* server_ = nullptr;
};

}  // namespace kolt
