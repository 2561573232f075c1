// The images other windows ask for by name are compiled in, at their sizes.
#include <QFile>
#include <QImage>
#include <QtTest>

#include "app/base/qt/app_resources.h"

// Loads the built-in images and checks three things: each icon and logo has its stated size, the
// scalable icon is present, and, on Linux, drawing the icons loads no image-format plugin.
class AppImagesTest : public QObject {
    Q_OBJECT

private slots:
    // Every test reads ":/" paths or the application icons, so the resources are loaded once
    // before the first test runs.
    void initTestCase() { kolt::EnsureResourcesLoaded(); }

#ifdef Q_OS_LINUX
    // First, before anything else here reads an image: the icons are PNG,
    // which Qt reads itself, so drawing them loads no image plugin.
    void iconsLoadNoImagePlugin() {
        QVERIFY(!kolt::ApplicationIcon().pixmap(32).isNull());
        QVERIFY(!kolt::ApplicationIcon().pixmap(256).isNull());
        for (const auto state : {kolt::TrayState::Checking, kolt::TrayState::Answered})
            QVERIFY(!kolt::TrayStateIcon(state).pixmap(22).isNull());
        // /proc/self/maps lists every file mapped into this process, so a loaded image-format
        // plugin would appear as a path containing "/imageformats/".
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(!maps.readAll().contains("/imageformats/"));
    }
#endif

    void imagesHaveTheirSizes_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        // One row per square PNG, named by its size; for example, row "48" expects
        // ":/icons/koltpinger-48.png" at 48x48.
        for (const int n : {16, 22, 32, 48, 64, 128, 256}) {
            QTest::newRow(qPrintable(QString::number(n))) << QString(":/icons/koltpinger-%1.png").arg(n) << QSize(n, n);
        }
        QTest::newRow("logo") << ":/images/logo.png" << QSize(68, 63);
    }

    void imagesHaveTheirSizes() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), size);
        // Checks that transparency survives, not only the pixel size.
        QVERIFY(image.hasAlphaChannel());
    }

    void scalableIconIsThere() {
        QFile svg(":/icons/koltpinger.svg");
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().contains("<svg"));
    }

    void applicationIconOffersEverySize() {
        const QList<QSize> sizes = kolt::ApplicationIcon().availableSizes();
        // Seven matches the seven PNG sizes in the data table above, so adding a size means
        // changing both places.
        QCOMPARE(sizes.size(), 7);
        QVERIFY(sizes.contains(QSize(32, 32)));
        QVERIFY(sizes.contains(QSize(256, 256)));
        QCOMPARE(kolt::ApplicationIcon().pixmap(48).size(), QSize(48, 48));
    }
};

QTEST_MAIN(AppImagesTest)
#include "test_app_images.moc"
