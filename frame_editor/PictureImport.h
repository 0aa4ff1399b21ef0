#pragma once
// Bringing a picture into the project's Frames folder for a new frame: copied as it is, or, for a
// JPEG larger than the frame size, scaled to cover the frame and cut about its centre when the
// author agrees. Pictures above 2048 pixels on a side are warned about before they are copied.
// Nothing here shows a box: the questions and problems go to PictureImportQuestions, which the
// Frames window answers with its boxes (frame_editor/windows/PictureImportBoxes.h).
#include <QString>
#include <cstdint>

namespace frame_editor {

enum : qint16 { PictureInFrames = 1, PictureNotImported = 2 };

// The answer an import command remembers for all its pictures (set to AskEachPicture at the
// start of each command and handed to every import of it).
enum : qint32 { AskEachPicture = 0, ResizeEveryPicture = 1, KeepEveryPicture = 2, SkipEveryPicture = 3 };

// What an import asks the author and tells, in the order the import meets them.
class PictureImportQuestions {
public:
    virtual ~PictureImportQuestions() = default;
    // The picture's size could not be read from its header (description says why); the import
    // goes on with the size found so far.
    virtual void pictureNotProbed(const QString& description) = 0;
    // The JPEG named fileName is width x height, bigger than the frame (frameWidth x frameHeight):
    // the caption of the chosen answer ("Yes ", "YesAll  ", "No ", "NoAll ", "Skip" or "Cancel").
    virtual QString resizeAnswer(const QString& fileName, std::int64_t width, std::int64_t height,
                                 std::int64_t frameWidth, std::int64_t frameHeight) = 0;
    // The resize failed (description says why); the picture is not imported.
    virtual void resizeFailed(const QString& description) = 0;
    // The picture is above 2048 pixels on a side: the caption of the chosen answer ("Continue
    // anyway    " or "Cancel").
    virtual QString largePictureAnswer() = 0;
    // The picture could not be copied into the Frames folder.
    virtual void copyFailed() = 0;
};

// source: the picture's full path. target: in, the Frames folder path under the picture's name;
// out, the file the new frame uses (a resized picture ends in ".jpg"; a name that a different
// file already holds gives way to a free one, "Sunset01.jpg"; an identical file is used as it
// is). With overwrite false an existing identical target is used unchanged. PictureInFrames when
// the picture is in the Frames folder, PictureNotImported when the source is missing, the author
// skipped or refused it, or the import failed (the failure is told to questions).
qint16 ImportPicture(const QString& source, QString& target, bool overwrite, qint32& rememberedAnswer,
                     PictureImportQuestions& questions);

} // namespace frame_editor
