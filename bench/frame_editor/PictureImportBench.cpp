// Importing a 4000 x 3000 JPEG into a 640 x 480 project answered "Yes": the header probe, the
// decode, the halftone resample, the centre crop and the JPEG at quality 90. The peer does the
// same work with Qt and libjpeg-turbo in the same run: Qt's decode, its smooth scaling, the crop
// and a libjpeg-turbo encode at quality 90 with 4:4:4 sampling. Goal: within 2x of the peer.
#include "frame_editor/PictureImport.h"
#include "platform/SkinnedMessageBox.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "support/LibjpegEncode.h"
#include "support/RatioReporter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

const QString& Source()
{
    static const QString path = [] {
        QImage picture(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                line[x] = qRgb(int(128 + 100 * std::sin(x * 0.01)), (y * 255) / 3000, ((x / 50 + y / 40) % 2) ? 190 : 60);
        }
        const QString file = Folder().filePath("photo.jpg");
        picture.save(file, "JPG", 92);
        return file;
    }();
    return path;
}

// Every picture is resized (the answer is remembered), so no question is asked; one would refuse.
class RefusingQuestions : public frame_editor::PictureImportQuestions {
public:
    void pictureNotProbed(const QString&) override {}
    QString resizeAnswer(const QString&, std::int64_t, std::int64_t, std::int64_t, std::int64_t) override
    {
        return QStringLiteral("Cancel");
    }
    void resizeFailed(const QString&) override {}
    QString largePictureAnswer() override { return QStringLiteral("Cancel"); }
    void copyFailed() override {}
};

void Import(benchmark::State& state)
{
    const QString frames = Folder().filePath("Frames/");
    QDir().mkpath(frames);
    storage::ProjectPaths().FramesPath = frames;
    storage::ProjectSettings().ProjectWidth = 640;
    storage::ProjectSettings().ProjectHeight = 480;
    Source();
    for (auto _ : state) {
        QString target = frames + "photo.jpg";
        QFile::remove(target);
        qint32 answer = frame_editor::ResizeEveryPicture;
        RefusingQuestions questions;
        if (frame_editor::ImportPicture(Source(), target, false, answer, questions) != frame_editor::PictureInFrames)
            state.SkipWithError("import failed");
    }
}
BENCHMARK(Import)->Unit(benchmark::kMillisecond)->Iterations(5);

void QtScaleAndLibjpeg(benchmark::State& state)
{
    Source();
    for (auto _ : state) {
        const QImage picture = QImageReader(Source()).read();
        const QImage scaled = picture.scaled(640, 480, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QImage cropped = scaled.copy((scaled.width() - 640) / 2, (scaled.height() - 480) / 2, 640, 480);
        const std::vector<unsigned char> file = bench::EncodeWithLibjpeg(cropped, 90);
        benchmark::DoNotOptimize(file.data());
    }
}
BENCHMARK(QtScaleAndLibjpeg)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    platform::PlainSkinnedMessageBox quiet; // nothing is asked: the answer is "resize all"
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("Import/iterations:5", "QtScaleAndLibjpeg/iterations:5",
                        "Qt decode and smooth scale, crop, libjpeg-turbo q90 4:4:4", 20);
    benchmark::Shutdown();
    return 0;
}
