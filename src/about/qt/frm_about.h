// The About box: title, version, the command summary, the disclaimer, the
// logo, two links to the maker's sites and a button for the system's own
// information tool.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "about/about_links.h"
#include "app/base/random_source.h"
#include "app/base/task.h"

class QPlainTextEdit;
class QPushButton;

namespace kolt {

class LinkLabel;

// What the box does outside itself, injected so tests touch neither the
// network nor a browser.
struct AboutActions {
    // Starts the connection test of scheme + host; `done` learns whether it
    // opened, unless the returned job is let go of first. A failed test may
    // close this box (and others) before `done` hears of it.
    LinkCheck startLinkCheck;
    // Shows a site in the desktop's browser. Empty: "http://" + host through
    // QDesktopServices.
    std::function<void(const std::string& host)> openInBrowser;
    // The help file, for F1 from any control of the box.
    std::function<void()> openHelp;
    // Starts the system information tool; false when there is none. Empty:
    // LaunchSysInfoTool.
    std::function<bool()> launchSysInfo;
    // A message box with an OK button only. Empty: a message box of the
    // About box's own (or of its owner, once the box is gone).
    std::function<void(const std::string& text, const std::string& caption)> showMessage;
};

// Lifetime: the box deletes itself when closed (Qt::WA_DeleteOnClose), so
// every opening loads it afresh. Create it with new and hold it in a
// QPointer; never put it on the stack.
class FrmAbout : public QDialog {
    Q_OBJECT

public:
    FrmAbout(AboutActions actions, RandomSource& random, QWidget* parent = nullptr);
    ~FrmAbout() override;

    // Starts the system information tool, or says that there is none.
    void StartSysInfo();

private:
    static void ShowMessage(const AboutActions& actions, QWidget* owner, const std::string& text,
                            const std::string& caption);
    void FollowLink(const std::string& host);
    void EndHourglass();
    void ColourOnMove(LinkLabel* link);

    AboutActions actions_;
    RandomSource& random_;
    LinkLabel* lblURLs01_;
    LinkLabel* lblURLs02_;
    QPlainTextEdit* lblDisclaimer_;
    QPushButton* cmdOK_;
    // The link's test under way: closing the box drops it.
    JobPtr linkCheck_;
    bool hourglass_ = false;
};

}  // namespace kolt
