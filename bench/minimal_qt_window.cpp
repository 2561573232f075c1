// The yardstick for the program's start-up time and memory: the least a
// Qt 6 Widgets program can be, one empty top-level window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal Qt Window"));
    window.resize(553, 256);
    window.show();
    return app.exec();
}
