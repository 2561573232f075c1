#include "app/qt/help_page.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/base/app_state.h"

namespace kolt {

namespace {

QStringList HelpPageCandidates() {
    const QString name = QStringLiteral("PingerReadMe.html");
    const QString appDir = QCoreApplication::applicationDirPath();
    return {appDir + QLatin1Char('/') + name, appDir + QStringLiteral("/../share/koltpinger/") + name,
            QStringLiteral(KOLT_DATA_DIR "/") + name};
}

}  // namespace

QString HelpPagePath() {
    for (const QString& path : HelpPageCandidates()) {
        if (QFileInfo::exists(path)) return QFileInfo(path).canonicalFilePath();
    }
    return {};
}

HelpWindow::HelpWindow(const QString& pagePath, QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this)) {
    setWindowTitle(QString::fromLatin1(kAppTitle) + QStringLiteral(" Help"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    browser_->setReadOnly(true);
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::Follow);
    if (pagePath.isEmpty()) {
        browser_->setPlainText(QStringLiteral("The help page PingerReadMe.html was not found. It was looked for at:\n\n") +
                               HelpPageCandidates().join(QLatin1Char('\n')));
    } else {
        browser_->setSource(QUrl::fromLocalFile(pagePath));
    }
    resize(640, 560);
}

void HelpWindow::Follow(const QUrl& link) {
    const QUrl target = browser_->source().resolved(link);
    if (!target.isLocalFile()) {
        QDesktopServices::openUrl(target);
        return;
    }
    const QUrl here = browser_->source().adjusted(QUrl::RemoveFragment);
    if (target.adjusted(QUrl::RemoveFragment) == here) {
        browser_->scrollToAnchor(target.fragment());
    } else {
        browser_->setSource(target);
    }
}

HelpWindow* ShowHelpWindow(QWidget* owner) {
    static QPointer<HelpWindow> window;
    // A modal window (the About box) locks every window but its own; the
    // help must then belong to it to be usable.
    QWidget* parent = QApplication::activeModalWidget() != nullptr ? QApplication::activeModalWidget() : owner;
    if (window && window->parentWidget() != parent) window->close();
    if (!window) window = new HelpWindow(HelpPagePath(), parent);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace kolt
