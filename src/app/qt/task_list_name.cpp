/*
 * Installs one application-wide event filter that passes each framed top-level window or dialog to
 * SetTaskListName with the given title as it is shown. The filter is a child of the application
 * and carries a fixed object name, so a later call finds it and installs nothing more. It only
 * looks at events and never consumes them.
 */
#include "app/qt/task_list_name.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace kolt {

namespace {

// NameWindowsForTaskLists looks for an installed namer among the application's direct children by
// this name.
const QString kNamerName = QStringLiteral("kolt-task-list-namer");

class TaskListNamer : public QObject {
public:
    TaskListNamer(QString title, QObject* parent) : QObject(parent), title_(std::move(title)) {
        setObjectName(kNamerName);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Show comes before the window is mapped, while the window manager
        // has yet to read the class.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const Qt::WindowType type = widget->windowType();
            // Popups, tooltips and other window types fail the type test. Frameless windows and
            // windows that bypass the window manager are left out as well.
            const bool framed = !widget->windowFlags().testAnyFlags(Qt::FramelessWindowHint |
                                                                     Qt::BypassWindowManagerHint);
            if ((type == Qt::Window || type == Qt::Dialog) && framed) SetTaskListName(*widget, title_);
        }
        // The base filter returns false, so the Show event still reaches the window.
        return QObject::eventFilter(watched, event);
    }

private:
    QString title_;
};

}  // namespace

void NameWindowsForTaskLists(const QString& title) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || app->findChild<QObject*>(kNamerName, Qt::FindDirectChildrenOnly) != nullptr) return;
    // The application is the parent and owns the filter, which lasts as long as it does.
    app->installEventFilter(new TaskListNamer(title, app));
}

}  // namespace kolt
