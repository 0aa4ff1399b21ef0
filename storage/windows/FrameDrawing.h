#pragma once
// Drawing a frame's background as the game shows it, for the game window and the frame editor
// alike: the picture read by its content, tiled or placed at the top-left corner, or the frame's
// stored colour.
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace storage {

// A picture file, its type found from its content (a distributed game hides it in the name):
// WMF and EMF metafiles drawn at their own size (storage/Metafile.h), every other kind read by Qt.
// A null picture, and the reason in error, when it cannot be read.
QImage LoadPictureByContent(const QString& path, QString& error);

// A picture file read as its name's extension says, as QImageReader reads it by default; a null
// picture when it cannot be read.
QImage LoadPictureByName(const QString& path);

// The background colour of a frame whose background is a colour: the stored number in the
// frame's background text (read as the language reads numbers; no number gives black).
QColor FrameBackgroundColour(const QString& background);

// The scene-sized picture of a picture background: a tiled picture repeated over the scene's
// colour, another drawn once at the top-left corner on black. A picture of the scene's size that
// is not tiled is taken as it is (without a copy when the caller hands its picture over).
QPixmap SceneBackground(QImage picture, const QSize& scene, bool tiled, const QColor& sceneColour);

} // namespace storage
