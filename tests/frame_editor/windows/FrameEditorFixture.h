#pragma once
// A project of 640 x 480 pixels for the frame editor's window tests: frames written with the
// editor's writers, scripted answers for the text and font dialogs, message boxes recorded, and
// a recording video player. Each test gets a fresh frame editor window.
#include "FrameFixtures.h"
#include "TempFolder.h"
#include "frame_editor/windows/frmMain.h"
#include "platform/MessageBox.h"
#include "storage/windows/OpenFileDialog.h"

#include <QImage>
#include <QList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// Answers the font dialog from a queue (nothing: cancelled) and records what it was shown.
class FrameEditorDialogs : public storage::OpenFileDialogService {
public:
    QStringList chooseFiles(const storage::OpenFileRequest&) override { return {}; }
    QString chooseSaveFile(const storage::OpenFileRequest&) override { return {}; }
    std::optional<QColor> chooseColour(const QColor&) override { return colour; }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(QWidget*, const QString&) override { return {}; }
    std::optional<storage::TextFont> chooseFont(const storage::TextFont& initial) override
    {
        shownFonts.append(initial);
        if (fonts.isEmpty())
            return std::nullopt;
        return fonts.takeFirst();
    }

    QList<std::optional<storage::TextFont>> fonts;
    QList<storage::TextFont> shownFonts;
    std::optional<QColor> colour;
};

class FrameEditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    frame_editor::frmMain& window() { return frame_editor::frmMain::Instance(); }
    QString temp(const QString& name) const;
    // Frames/<frame>.fme of a colour or picture frame and its packs.
    void colourFrame(const QString& frame, const QList<FixtureHotspot>& hotspots = {},
                     const QList<storage::TextBoxFile>& texts = {}, qint32 colour = 0x00FF00);
    void pictureFrame(const QString& frame, const QString& picture, bool tiled = false);
    // A picture in Areas or Frames.
    void writePicture(const QString& relative, const QImage& image);
    // A GIF of one colour, width x height pixels.
    static QByteArray SolidGif(int width, int height);
    // The answer the text dialog gives (mode, text asked) and the font the font dialog gives.
    void answerText(const QString& text);
    static storage::TextFont Font(const QString& name = "Arial", double size = 12, qint32 colour = 0x008000);

    // Mouse on the surface (or one of its controls) at a point of the surface.
    void press(QWidget* on, QPoint surfacePoint, Qt::MouseButton button = Qt::LeftButton);
    void move(QWidget* on, QPoint surfacePoint, Qt::MouseButtons buttons = Qt::LeftButton);
    void release(QWidget* on, QPoint surfacePoint, Qt::MouseButton button = Qt::LeftButton);
    QImage surfacePixels();

    TempFolder home;
    std::unique_ptr<ProjectFixture> project;
    platform::ScopedRecordingMessageBox boxes;
    FrameEditorDialogs dialogs;
    QStringList textAnswers;
    QList<std::pair<int, QString>> textAsked;
    QList<platform::RecordingMediaPlayer*> players;
};
