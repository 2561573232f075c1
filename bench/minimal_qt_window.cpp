// The yardstick for the program's start-up time and memory: the least a
// Qt 6 Widgets program can be, one empty top-level window. With --text the
// window shows a line of text, so fonts and text layout are paid for too;
// with --label-and-button a label and a push button, the peer the program
// is measured against. With --wake-twice-per-ping it also wakes on a timer
// as the program does during a run, at its average pace: 500 ms (an echo's
// time-out), then 4 s (the wait before the next ping), and does nothing
// else; the least two wakeups of a Qt program cost, per ping.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal Qt Window"));
    window.resize(553, 256);
    const QStringList arguments = QApplication::arguments();
    const bool button = arguments.contains(QStringLiteral("--label-and-button"));
    if (button || arguments.contains(QStringLiteral("--text"))) {
        auto* label = new QLabel(QStringLiteral("A line of text"), &window);
        label->move(10, 10);
    }
    if (button) {
        auto* push = new QPushButton(QStringLiteral("&Start"), &window);
        push->move(10, 200);
    }
    window.show();
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    bool inEcho = false;
    QObject::connect(&wake, &QTimer::timeout, [&] {
        inEcho = !inEcho;
        wake.start(inEcho ? 500 : 4000);
    });
    if (arguments.contains(QStringLiteral("--wake-twice-per-ping"))) wake.start(0);
    return app.exec();
}
