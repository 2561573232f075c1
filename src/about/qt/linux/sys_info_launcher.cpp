/*
 * Looks through a fixed list of desktop information tools and starts the first one that is found
 * and launches, detached and with no arguments.
 */
#include "about/qt/linux/sys_info_launcher.h"

#include <QProcess>
#include <QStandardPaths>

#include "about/sys_info.h"

namespace kolt {

QStringList SysInfoToolCandidates() {
    return {
        QStringLiteral("hardinfo2"),            // full hardware and system report
        QStringLiteral("hardinfo"),             // its older name
        QStringLiteral("kinfocenter"),          // KDE Plasma
        QStringLiteral("gnome-system-monitor"), // GNOME
        QStringLiteral("mate-system-monitor"),  // MATE
        QStringLiteral("xfce4-taskmanager"),    // Xfce
        QStringLiteral("lxtask"),               // LXDE
    };
}

bool LaunchFirstTool(const QStringList& names, const QStringList& searchPaths) {
    for (const QString& name : names) {
        // With an empty searchPaths, findExecutable searches the system PATH; an empty result
        // means the tool is not installed.
        const QString program = QStandardPaths::findExecutable(name, searchPaths);
        if (program.isEmpty()) continue;
        // A tool that is found but fails to start is skipped, and the next name is tried.
        if (QProcess::startDetached(program, {})) return true;
    }
    return false;
}

bool LaunchSysInfoTool() { return LaunchFirstTool(SysInfoToolCandidates()); }

}  // namespace kolt
