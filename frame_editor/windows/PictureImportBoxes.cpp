/*
 * Asks and reports what comes up while a picture is brought into the Frames folder. Each override
 * builds the text for one situation and shows it in a box before it returns. The two questions
 * hand back the box's answer string unchanged, so their caller must compare it with the captions
 * listed here.
 */
#include "frame_editor/windows/PictureImportBoxes.h"

#include "imaging/windows/ProbeFailureBox.h"
#include "platform/MessageBox.h"
#include "platform/SkinnedMessageBox.h"

namespace frame_editor {
namespace {

// Four backslashes once C++ has resolved the escapes; the texts put them between the statement and
// the question.
const QString BlankLine = QStringLiteral("\\\\\\\\");

// A number as the boxes show it (general number format).
QString Number(std::int64_t value)
{
    return QString::number(value);
}

QStringList Captions(const QString& list)
{
    // Nothing is trimmed: "Yes ,YesAll  ,No " gives "Yes ", "YesAll  " and "No " with their
    // trailing spaces.
    return list.split(u',');
}

} // namespace

void PictureImportBoxes::pictureNotProbed(const QString& description)
{
    imaging::ShowProbeFailure(description);
}

QString PictureImportBoxes::resizeAnswer(const QString& fileName, std::int64_t width, std::int64_t height,
                                         std::int64_t frameWidth, std::int64_t frameHeight)
{
    platform::SkinnedMessageRequest request;
    request.title = QStringLiteral("Do you want to resize the picture?");
    // The text states as a fact that the picture is bigger than the frame, so this may be asked
    // only after that comparison was made.
    request.text = QStringLiteral("The size of the picture that you are importing (\"") + fileName
                 + QStringLiteral("\") is ") + Number(width) + u'x' + Number(height)
                 + QStringLiteral(", which is bigger than the \"Frame Size\" specified in the Project Properties (")
                 + Number(frameWidth) + u'x' + Number(frameHeight) + QStringLiteral(").")
                 + BlankLine
                 + QStringLiteral("Do you want Varnholt to resize the imported file so that it fits the frame "
                                  "(recommended)?");
    request.buttons = Captions(QStringLiteral("Yes ,YesAll  ,No ,NoAll ,Skip,Cancel"));
    request.icon = platform::SkinnedIcon::Question;
    return platform::ShowMessageBox(request);
}

void PictureImportBoxes::resizeFailed(const QString& description)
{
    platform::SkinnedMessageRequest request;
    request.title = QStringLiteral("Unable to resize the picture");
    // The description follows the sentence directly, so it must be text fit for the user to read.
    request.text = QStringLiteral("Varnholt was unable to resize the picture. Maybe the picture is too big or too small. ")
                 + description;
    request.buttons = {QStringLiteral("Close")};
    request.icon = platform::SkinnedIcon::Error;
    platform::ShowMessageBox(request);
}

QString PictureImportBoxes::largePictureAnswer()
{
    platform::SkinnedMessageRequest request;
    request.title = QStringLiteral("Picture bigger than 2048x2048");
    request.text = QStringLiteral("The picture that you are importing is very big. Pictures bigger than 2048x2048 will "
                                  "NOT display properly on some video cards.")
                 + BlankLine + QStringLiteral("Do you want to continue anyway? (not recommended)");
    request.buttons = Captions(QStringLiteral("Continue anyway    ,Cancel"));
    request.icon = platform::SkinnedIcon::Warning;
    return platform::ShowMessageBox(request);
}

void PictureImportBoxes::copyFailed()
{
    platform::ShowMessage(QStringLiteral("unable to copy"));
}

} // namespace frame_editor
