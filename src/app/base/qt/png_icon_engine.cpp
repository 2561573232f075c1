#include "app/base/qt/png_icon_engine.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <map>

namespace kolt {

namespace {

class PngIconEngine final : public QIconEngine {
public:
    explicit PngIconEngine(std::vector<PngOfSize> files) : files_(std::move(files)) {
        std::sort(files_.begin(), files_.end(), [](const PngOfSize& a, const PngOfSize& b) { return a.size < b.size; });
    }

    QIconEngine* clone() const override { return new PngIconEngine(*this); }
    QString key() const override { return QStringLiteral("KoltPngIconEngine"); }
    bool isNull() override { return files_.empty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const PngOfSize& file : files_) sizes.append(QSize(file.size, file.size));
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (files_.empty()) return {};
        const int side = std::min({size.width(), size.height(), Nearest(size).size});
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (files_.empty() || size.isEmpty()) return {};
        const PngOfSize& file = Nearest(size);
        QPixmap read;
        if (file.size > kLargestKept) {
            read = QPixmap::fromImage(ReadPng(file.path));
        } else {
            QPixmap& cached = read_[file.size];
            if (cached.isNull()) cached = QPixmap::fromImage(ReadPng(file.path));
            read = cached;
        }
        if (read.size() == size || read.isNull()) return read;
        return read.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, drawn);
    }

private:
    // Sizes up to this are kept once read: the tray and the menus draw them
    // again and again. The larger ones are asked for once, when the window
    // manager is given the window's icon in every size, and the About box's
    // logo is a picture of its own; kept, the 128 and 256 pixel sizes would
    // hold over 300 KB for good.
    static constexpr int kLargestKept = 64;

    // The smallest file at least as large as asked, else the largest.
    const PngOfSize& Nearest(const QSize& size) const {
        const int wanted = std::max(size.width(), size.height());
        for (const PngOfSize& file : files_)
            if (file.size >= wanted) return file;
        return files_.back();
    }

    std::vector<PngOfSize> files_;
    std::map<int, QPixmap> read_;  // by size, as first drawn, up to kLargestKept
};

}  // namespace

QImage ReadPng(const QString& path) {
    QImageReader reader(path, "png");
    // Without this the reader offers the file to every image plugin before
    // its own PNG reader, loading each of them.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QIcon PngIcon(std::vector<PngOfSize> files) {
    return QIcon(new PngIconEngine(std::move(files)));
}

}  // namespace kolt
