/*
 * Looks for the help page in the first of three fixed places that has it and opens it with the
 * desktop's handler for local files; an empty path is how a failed search reaches OpenHelpPage.
 */
#include "app/qt/help_page.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace kolt {

QString HelpPagePath() {
    const QString name = QStringLiteral("PingerReadMe.html");
    const QString appDir = QCoreApplication::applicationDirPath();
    const QStringList candidates{appDir + QLatin1Char('/') + name,
                                 appDir + QStringLiteral("/../share/koltpinger/") + name,
                                 QStringLiteral(KOLT_DATA_DIR "/") + name};
    for (const QString& path : candidates) {
        // The first existing candidate wins, made canonical so the "/../" of the share candidate
        // and any symlinks are resolved.
        if (QFileInfo::exists(path)) return QFileInfo(path).canonicalFilePath();
    }
    return {};
}

bool OpenHelpPage() {
    const QString page = HelpPagePath();
    return !page.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

}  // namespace kolt
