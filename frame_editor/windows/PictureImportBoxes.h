#pragma once
// The boxes of bringing a picture into the Frames folder (frame_editor/PictureImport.h).
#include "frame_editor/PictureImport.h"

namespace frame_editor {

class PictureImportBoxes : public PictureImportQuestions {
public:
    void pictureNotProbed(const QString& description) override;
    QString resizeAnswer(const QString& fileName, std::int64_t width, std::int64_t height, std::int64_t frameWidth,
                         std::int64_t frameHeight) override;
    void resizeFailed(const QString& description) override;
    QString largePictureAnswer() override;
    void copyFailed() override;
};

} // namespace frame_editor
