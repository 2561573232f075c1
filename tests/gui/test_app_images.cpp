// The images other windows ask for by name are compiled in, at their sizes.
#include <QFile>
#include <QImage>
#include <QtTest>

#include "app/base/qt/app_resources.h"

class AppImagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { kolt::EnsureResourcesLoaded(); }

    void imagesHaveTheirSizes_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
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
        QVERIFY(image.hasAlphaChannel());
    }

    void scalableIconIsThere() {
        QFile svg(":/icons/koltpinger.svg");
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().contains("<svg"));
    }

    void applicationIconOffersEverySize() {
        const QList<QSize> sizes = kolt::ApplicationIcon().availableSizes();
        QCOMPARE(sizes.size(), 7);
        QVERIFY(sizes.contains(QSize(32, 32)));
    }
};

QTEST_MAIN(AppImagesTest)
#include "test_app_images.moc"
