// An icon made of PNG files, one per size, read only when a size is first
// drawn. QIcon::addFile asks every image plugin whether it reads the file
// (loading them all, and their libraries, at start-up); these files are
// known to be PNG, which Qt reads without any plugin.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <vector>

namespace kolt {

struct PngOfSize {
    int size;  // width and height in pixels
    QString path;
};

// The files, smallest first or in any order; an empty list gives a null icon.
QIcon PngIcon(std::vector<PngOfSize> files);

// One PNG file read without offering it to the image plugins first; null
// when it cannot be read.
QImage ReadPng(const QString& path);

}  // namespace kolt
