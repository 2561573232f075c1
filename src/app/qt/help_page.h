// The help page (PingerReadMe.html), opened by F1 and the Help menu in a
// help window of the program's own, so it shows whatever the desktop has
// installed; links that lead out of the page go to the desktop's browser.
#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;
class QUrl;

namespace kolt {

// Where the page lies: beside the program (build tree), in the prefix's
// share folder relative to the program (a moved install), or in the
// folder it was installed to. Empty when none has it.
QString HelpPagePath();

// A read-only rich-text view of one page. Anchors within local pages are
// followed in the window; every other address is handed to the desktop.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    // An empty path shows where the page was looked for instead.
    explicit HelpWindow(const QString& pagePath, QWidget* parent = nullptr);
    QTextBrowser* browser() const { return browser_; }

private:
    void Follow(const QUrl& link);
    QTextBrowser* browser_;
};

// Shows the help window, making it if needed, in front of `owner`. One
// window serves every request; it is made again when a modal window is up
// that it would otherwise be locked behind.
HelpWindow* ShowHelpWindow(QWidget* owner);

}  // namespace kolt
