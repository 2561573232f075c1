// The About box: title, version, the command summary, the disclaimer, the
// logo, two links to the maker's sites and a button for the system's own
// information tool.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "app/base/random_source.h"

class QPlainTextEdit;
class QPushButton;

namespace kolt {

class LinkLabel;

// What the box does outside itself, injected so tests touch neither the
// network nor a browser.
struct AboutActions {
    // The connection test: true when scheme + host opens. It may close this
    // box (and others) before it returns false.
    std::function<bool(const std::string& scheme, const std::string& host)> tryOpenUrl;
    // Shows a site in the desktop's browser. Empty: "http://" + host through
    // QDesktopServices.
    std::function<void(const std::string& host)> openInBrowser;
    // The help file, for F1 from any control of the box.
    std::function<void()> openHelp;
    // Starts the system information tool; false when there is none. Empty:
    // LaunchSysInfoTool.
    std::function<bool()> launchSysInfo;
    // A message box with an OK button only. Empty: QMessageBox.
    std::function<void(const std::string& text, const std::string& caption)> showMessage;
};

// Lifetime: the box deletes itself when closed (Qt::WA_DeleteOnClose), so
// every opening loads it afresh. Create it with new and hold it in a
// QPointer; never put it on the stack.
class FrmAbout : public QDialog {
    Q_OBJECT

public:
    FrmAbout(AboutActions actions, RandomSource& random, QWidget* parent = nullptr);

    // Starts the system information tool, or says that there is none.
    void StartSysInfo();

private:
    void FollowLink(const std::string& host);
    void ColourOnMove(LinkLabel* link);

    AboutActions actions_;
    RandomSource& random_;
    LinkLabel* lblURLs01_;
    LinkLabel* lblURLs02_;
    QPlainTextEdit* lblDisclaimer_;
    QPushButton* cmdOK_;
};

}  // namespace kolt
