#pragma once
// Bringing a picture into the project's Frames folder for a new frame: copied as it is, or, for a
// JPEG larger than the frame size, scaled to cover the frame and cut about its centre when the
// author agrees. Pictures above 2048 pixels on a side are warned about before they are copied.
#include <QString>

namespace frame_editor {

enum : qint16 { PictureInFrames = 1, PictureNotImported = 2 };

// The answer an import command remembers for all its pictures (set to AskEachPicture at the
// start of each command and handed to every import of it).
enum : qint32 { AskEachPicture = 0, ResizeEveryPicture = 1, KeepEveryPicture = 2, SkipEveryPicture = 3 };

// source: the picture's full path. target: in, the Frames folder path under the picture's name;
// out, the file the new frame uses (a resized picture ends in ".jpg"; a name that a different
// file already holds gives way to a free one, "Sunset01.jpg"; an identical file is used as it
// is). With overwrite false an existing identical target is used unchanged. PictureInFrames when
// the picture is in the Frames folder, PictureNotImported when the source is missing, the author
// skipped or refused it, or the import failed (the failure is shown).
qint16 ImportPicture(const QString& source, QString& target, bool overwrite, qint32& rememberedAnswer);

} // namespace frame_editor
