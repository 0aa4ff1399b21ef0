#include "frame_editor/PictureImport.h"

#include "imaging/SaveJPG.h"
#include "imaging/cImageInfo.h"
#include "platform/AtomicFile.h"
#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectSettings.h"

#include <QFileInfo>
#include <QImageReader>
#include <cmath>
#include <limits>

namespace frame_editor {
namespace {

constexpr double AspectLimit = 2.5;
constexpr std::int64_t LargestPlainSide = 2048;
constexpr int CompressionLevel = 10;

// True when the author lets a very large picture be copied as it is.
bool ContinueWithLargePicture(std::int64_t width, std::int64_t height, PictureImportQuestions& questions)
{
    if (width <= LargestPlainSide && height <= LargestPlainSide)
        return true;
    return questions.largePictureAnswer().toLower() != QLatin1String("cancel");
}

// "yes", "no" or "skip" for an oversized JPEG, asking unless the command remembers an answer.
QString ResizeAnswer(const QString& source, std::int64_t width, std::int64_t height, qint32& remembered,
                     PictureImportQuestions& questions)
{
    switch (remembered) {
    case ResizeEveryPicture:
        return QStringLiteral("yes");
    case KeepEveryPicture:
        return QStringLiteral("no");
    case SkipEveryPicture:
        return QStringLiteral("skip");
    default:
        break;
    }
    const storage::ProjectSettingsState& project = storage::ProjectSettings();
    const QString answer = questions
                               .resizeAnswer(QFileInfo(source).fileName(), width, height, project.ProjectWidth,
                                             project.ProjectHeight)
                               .trimmed()
                               .toLower();
    if (answer == QLatin1String("yesall")) {
        remembered = ResizeEveryPicture;
        return QStringLiteral("yes");
    }
    if (answer == QLatin1String("noall")) {
        remembered = KeepEveryPicture;
        return QStringLiteral("no");
    }
    if (answer == QLatin1String("yes") || answer == QLatin1String("no") || answer == QLatin1String("skip"))
        return answer;
    remembered = SkipEveryPicture;
    return QStringLiteral("skip");
}

bool SameBytes(const QString& a, const QString& b)
{
    try {
        return QFileInfo(a).size() == QFileInfo(b).size()
            && platform::ReadWholeFileBytes(a) == platform::ReadWholeFileBytes(b);
    } catch (const platform::Error&) {
        return false;
    }
}

// The first "<name>NN<extension>" that holds the same picture as the source or that no file of
// the folder holds (nor its ".jpg" form). identical tells which of the two it is.
QString FreePictureName(const QString& source, const QString& target, bool& identical)
{
    const QFileInfo info(target);
    const QString folder = info.path() + u'/';
    const QString extension = info.fileName().mid(storage::RemoveExtension(info.fileName()).size());
    const QString base = storage::RemoveExtension(info.fileName());
    for (int i = 1; i < 32768; ++i) {
        const QString name = base + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        const QString candidate = platform::ResolvePath(folder + name + extension);
        identical = QFileInfo::exists(candidate) && SameBytes(source, candidate);
        if (identical)
            return candidate;
        if (!QFileInfo::exists(candidate) && !platform::FileExists(folder + name + QStringLiteral(".jpg")))
            return folder + name + extension;
    }
    throw platform::Error(QStringLiteral("No free name for the picture."), target);
}

qint16 ScaleAndCrop(const QString& source, QString& target, std::int64_t width, std::int64_t height,
                   PictureImportQuestions& questions)
{
    const storage::ProjectSettingsState& project = storage::ProjectSettings();
    const std::int64_t frameWidth = project.ProjectWidth;
    const std::int64_t frameHeight = project.ProjectHeight;
    try {
        constexpr std::int64_t Largest = std::numeric_limits<qint32>::max();
        if (width * frameHeight > Largest || height * frameWidth > Largest)
            throw platform::Error(QStringLiteral("Overflow"));
        std::int64_t newWidth = 0;
        std::int64_t newHeight = 0;
        if (width * frameHeight < height * frameWidth) {
            newWidth = frameWidth;
            newHeight = std::int64_t(std::nearbyint(double(height * frameWidth) / double(width)));
        } else {
            newWidth = std::int64_t(std::nearbyint(double(width * frameHeight) / double(height)));
            newHeight = frameHeight;
        }
        target = storage::RemoveExtension(target) + QStringLiteral(".jpg");
        QImageReader reader(source);
        reader.setAutoTransform(false);
        // The whole picture must fit in what the picture reader may allocate, as a full decode
        // would; a header claiming a giant size ends here.
        if (width * height * 4 > std::int64_t(QImageReader::allocationLimit()) * 1024 * 1024)
            throw platform::Error(QStringLiteral("The picture of %1 x %2 pixels is too big to be loaded.")
                                      .arg(width)
                                      .arg(height),
                                  source);
        // A JPEG decodes at 1/2, 1/4 or 1/8 of its size for much less work: the largest reduction
        // that still covers the scaled size, so the halftone resample does the rest.
        for (int denominator : {8, 4, 2}) {
            const std::int64_t reducedWidth = (width + denominator - 1) / denominator;
            const std::int64_t reducedHeight = (height + denominator - 1) / denominator;
            if (reducedWidth >= newWidth && reducedHeight >= newHeight) {
                reader.setScaledSize(QSize(int(reducedWidth), int(reducedHeight)));
                break;
            }
        }
        const QImage picture = reader.read();
        if (picture.isNull())
            throw platform::Error(reader.errorString(), source);
        imaging::SavePictureAsJPEG(picture, target, CompressionLevel, int(newWidth), int(newHeight), int(frameWidth),
                                   int(frameHeight), false);
    } catch (const std::exception& error) {
        questions.resizeFailed(platform::ErrorText(error));
        return PictureNotImported;
    }
    return PictureInFrames;
}

} // namespace

qint16 ImportPicture(const QString& source, QString& target, bool overwrite, qint32& rememberedAnswer,
                     PictureImportQuestions& questions)
{
    if (!platform::FileExists(source))
        return PictureNotImported;
    if (!overwrite) {
        const QString existing = platform::ResolvePath(target);
        if (QFileInfo::exists(existing)) {
            if (SameBytes(source, existing)) {
                target = existing;
                return PictureInFrames;
            }
            // A different picture holds the name: it keeps its bytes, this one takes a free name.
            try {
                bool identical = false;
                target = FreePictureName(source, target, identical);
                if (identical)
                    return PictureInFrames;
            } catch (const platform::Error& error) {
                questions.resizeFailed(error.words());
                return PictureNotImported;
            }
        }
    }

    imaging::cImageInfo info;
    if (const std::optional<platform::Error> problem = info.ReadImageInfo(source))
        questions.pictureNotProbed(problem->words());
    const std::int64_t width = info.ImageWidth();
    const std::int64_t height = info.ImageHeight();
    const storage::ProjectSettingsState& project = storage::ProjectSettings();
    const double frameWidth = project.ProjectWidth;
    const double frameHeight = project.ProjectHeight;
    const bool candidate = storage::GetLowerCaseExtension(source) == QLatin1String("jpg") && width != 0 && height != 0
                        && frameWidth != 0 && frameHeight != 0 && (width > frameWidth || height > frameHeight)
                        && double(width) / double(height) < AspectLimit && double(height) / double(width) < AspectLimit
                        && frameWidth / frameHeight < AspectLimit && frameHeight / frameWidth < AspectLimit;
    if (candidate) {
        const QString answer = ResizeAnswer(source, width, height, rememberedAnswer, questions);
        if (answer == QLatin1String("skip"))
            return PictureNotImported;
        if (answer == QLatin1String("yes"))
            return ScaleAndCrop(source, target, width, height, questions);
    }
    if (!ContinueWithLargePicture(width, height, questions))
        return PictureNotImported;
    try {
        platform::WriteFileAtomically(target, platform::ReadWholeFileBytes(source));
    } catch (const platform::Error&) {
        questions.copyFailed();
        return PictureNotImported;
    }
    return PictureInFrames;
}

} // namespace frame_editor
