#include "scripting/windows/GameTransitions.h"

#include "platform/Error.h"
#include "player/windows/Game.h"
#include "player/windows/GameServices.h"
#include "platform/Clock.h"
#include "platform/RegularFile.h"
#include "storage/EngineStatus.h"
#include "storage/FileHelpers.h"
#include "storage/FrameSettingsFile.h"
#include "storage/windows/GameErrorBoxes.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "scripting/TransitionsModule.h"
#include "storage/StoredColour.h"

#include <QAction>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <exception>

namespace scripting {

namespace {

const QColor BoxGrey(224, 224, 224);

// A colour number as stored: &HBBGGRR.
QColor ColourFromNumber(const QString& text)
{
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    if (!ok)
        return Qt::black;
    return storage::StoredColour(number);
}

// Prints a label's caption as the game's scene drawing does: line by line at the label's left,
// one leading space of each line dropped, no empty last line after a final line break.
void PrintCaption(QPainter& painter, const QLabel& label)
{
    painter.setFont(label.font());
    painter.setPen(label.palette().color(QPalette::WindowText));
    const QFontMetrics metrics(label.font());
    const QString caption = label.text();
    const qsizetype length = caption.size();
    qsizetype position = 0;
    int y = label.y();
    for (;;) {
        qsizetype end = caption.indexOf(QLatin1Char('\r'), position);
        if (end < 0)
            end = length;
        QString line = caption.mid(position, end - position);
        if (line.startsWith(QLatin1Char(' ')))
            line.remove(0, 1);
        painter.drawText(QPoint(label.x(), y + metrics.ascent()), line);
        y += metrics.height();
        if (end >= length - 2)
            break;
        position = end + 2;
    }
}

QString MovieFileName(const QLabel* label)
{
    if (!label)
        return QString();
    if (const QMovie* movie = label->movie())
        return movie->fileName();
    return label->property("FileName").toString();
}

} // namespace

GameTransitions::GameTransitions(player::Game& game) : game_(game)
{
    picStart = new TransitionBox(game.PictureBox, BoxGrey, QStringLiteral("picStart"));
    picEnd = new TransitionBox(game.PictureBox, BoxGrey, QStringLiteral("picEnd"));
    picWhereDrawing = new TransitionBox(game.picWhere, Qt::black, QStringLiteral("picWhereDrawing"));
    picWhereDrawing->show();
}

void GameTransitions::setComponents(TransitionComponents* components)
{
    components_ = components ? components : &noComponents_;
}

bool GameTransitions::stepsDisabled() const
{
    return storage::EngineStatus().GameStopping || game_.mnuDisableTransitions->isChecked();
}

TransitionBox* GameTransitions::movingBox(int kind) const
{
    return kind == TransitionSlideLeft || kind == TransitionSlideUp ? picEnd : picStart;
}

namespace {
// Whether a component's control was hidden when a transition took it in.
constexpr const char* kHiddenBeforeTransition = "hiddenBeforeTransition";
} // namespace

void GameTransitions::moveComponentsInto(int kind, bool beforeCapture)
{
    for (const TransitionComponent& row : components_->ComponentsList()) {
        if (!row.control || !row.appearDuringTransitions)
            continue;
        QWidget* target = nullptr;
        if (beforeCapture) {
            if (row.disappearBeforeAlphablending && IsAlphablend(kind))
                target = game_.picWhere;
        } else if (IsAlphablend(kind)) {
            if (!row.disappearBeforeAlphablending)
                target = game_.picWhere;
        } else if (kind == TransitionSlideLeft || kind == TransitionSlideUp) {
            target = picEnd;
        } else if (kind == TransitionSlideRight || kind == TransitionSlideDown) {
            target = picStart;
        }
        if (target) {
            // Changing the parent hides a widget: a control that a script hid stays hidden.
            const QPoint position = row.control->pos();
            const bool hidden = row.control->isHidden();
            row.control->setProperty(kHiddenBeforeTransition, hidden);
            row.control->setParent(target);
            row.control->move(position);
            row.control->setVisible(!hidden);
            row.control->raise();
        }
    }
}

void GameTransitions::restoreComponents(int kind)
{
    const storage::ProjectSettingsState& project = storage::ProjectSettings();
    for (const TransitionComponent& row : components_->ComponentsList()) {
        if (!row.control || !row.appearDuringTransitions || row.control->parentWidget() == game_.PictureBox)
            continue;
        QPoint position = row.control->pos();
        if (kind == TransitionSlideRight)
            position.rx() -= project.ProjectWidth;
        if (kind == TransitionSlideDown)
            position.ry() -= project.ProjectHeight;
        const bool hidden = row.control->property(kHiddenBeforeTransition).toBool();
        row.control->setParent(game_.PictureBox);
        row.control->move(position);
        row.control->setVisible(!hidden);
    }
}

void GameTransitions::TransitionStep1(int iTransNumber)
{
    if (stepsDisabled())
        return;
    try {
        const QRect scene = game_.PictureBox->geometry();
        game_.picWhere->setGeometry(scene);
        picWhereDrawing->setGeometry(QRect(QPoint(0, 0), scene.size()));
        picStart->setGeometry(QRect(QPoint(0, 0), scene.size()));
        picEnd->setGeometry(QRect(QPoint(0, 0), scene.size()));

        components_->PauseComponents();
        moveComponentsInto(iTransNumber, true);
        picStart->dropDrawing();
        picStart->Drawing = CaptureActualFrame();
        moveComponentsInto(iTransNumber, false);

        const int w = scene.width();
        const int h = scene.height();
        const QImage start = picStart->Drawing;
        switch (iTransNumber) {
        case TransitionNone:
        case TransitionAlphablend:
            picStart->Picture = start;
            picStart->dropDrawing();
            picWhereDrawing->Picture = start;
            picWhereDrawing->dropDrawing();
            game_.picWhere->show();
            game_.picWhere->raise();
            game_.picWhere->repaint();
            break;
        case TransitionSlideLeft:
        case TransitionSlideUp: {
            const bool wide = iTransNumber == TransitionSlideLeft;
            picEnd->setGeometry(wide ? QRect(-w, 0, 2 * w, h) : QRect(0, -h, w, 2 * h));
            picEnd->clearDrawing();
            QPainter painter(&picEnd->Drawing);
            painter.drawImage(wide ? QPoint(w, 0) : QPoint(0, h), start);
            painter.end();
            picEnd->raise();
            picEnd->show();
            break;
        }
        case TransitionSlideRight:
        case TransitionSlideDown:
            picStart->setGeometry(iTransNumber == TransitionSlideRight ? QRect(0, 0, 2 * w, h) : QRect(0, 0, w, 2 * h));
            picStart->raise();
            picStart->show();
            break;
        default:
            return;
        }
    } catch (const std::exception& error) {
        if (!storage::EngineStatus().GameStopping)
            storage::ShowGameErrorBox(QStringLiteral(" Error in \"TransitionStep1\". ") + platform::ErrorText(error));
    }
}

void GameTransitions::TransitionStep2(int iTransNumber, double dTransitionDuration)
{
    if (storage::EngineStatus().GameStopping) {
        // A quit came while the frame opened: nothing renders, but the first step's cover goes.
        finish(iTransNumber);
        return;
    }
    if (game_.mnuDisableTransitions->isChecked()) {
        // No renderer drives the fades that the frame's sounds started: the fade timer does.
        game_.TimerAudioFade->setEnabled(true);
        return;
    }
    const bool timerWasEnabled = game_.TimerFrame->Enabled();
    try {
        if (game_.TimerMessageBox->Enabled())
            game_.TimerMessageBox_Timer();
        game_.TimerFrame->setEnabled(false);

        const storage::ProjectSettingsState& project = storage::ProjectSettings();
        for (const TransitionComponent& row : components_->ComponentsList()) {
            if (!row.control || !row.appearDuringTransitions || row.control->parentWidget() == game_.PictureBox)
                continue;
            if (iTransNumber == TransitionSlideRight)
                row.control->move(row.control->x() + project.ProjectWidth, row.control->y());
            if (iTransNumber == TransitionSlideDown)
                row.control->move(row.control->x(), row.control->y() + project.ProjectHeight);
        }

        PrepareEndPicture();

        TransitionHooks hooks;
        hooks.fadeSoundChannels = fade_;
        hooks.skipTransition = &player::GameModule().SkipTransition;
        hooks.transitionErrorShown = &player::GameModule().TransitionErrorShown;
        RenderTransition(iTransNumber, *this, dTransitionDuration, hooks);

        for (size_t n = 1; n < game_.AniGif.size() && n < game_.AniGifBox.size(); ++n) {
            if (game_.AniGifBox[n] && game_.AniGifBox[n]->isVisible() && game_.AniGif[n] && game_.AniGif[n]->movie()) {
                game_.AniGif[n]->movie()->stop();
                game_.AniGif[n]->movie()->start();
            }
        }
    } catch (const std::exception& error) {
        storage::ShowGameErrorBox(QStringLiteral(" Error in \"TransitionStep2\". ") + platform::ErrorText(error));
    }
    // Also after a failure: the scene is uncovered and the components come back and resume.
    if (timerWasEnabled)
        game_.TimerFrame->setEnabled(true);
    finish(iTransNumber);
}

void GameTransitions::finish(int iTransNumber)
{
    hideBoxes();
    restoreComponents(iTransNumber);
    picWhereDrawing->Picture = QImage();
    picWhereDrawing->setBlend(QImage(), 0);
    picWhereDrawing->dropDrawing();
    picStart->Picture = QImage();
    picEnd->Picture = QImage();
    endPicture_ = QImage();
    if (IsAlphablend(iTransNumber))
        storage::DeleteFileIfExists(storage::ProjectPaths().ProjectPath + QStringLiteral("Temp001.dat"));
    components_->ResumeComponents();
}

void GameTransitions::PrepareEndPicture()
{
    if (!TransitionDestination) {
        picEnd->Picture = QImage();
        picEnd->Drawing = CaptureCurrentFrame();
    } else {
        picEnd->Picture = TransitionDestination->grab().toImage();
        picEnd->dropDrawing();
        TransitionDestination = nullptr;
    }
    const QImage composed = picEnd->composed();
    endPicture_ = composed.size() == sceneSize() ? composed : composed.copy(QRect(QPoint(0, 0), sceneSize()));
}

void GameTransitions::hideBoxes()
{
    picStart->hide();
    picEnd->hide();
    game_.picWhere->hide();
}

QImage GameTransitions::CaptureActualFrame()
{
    const storage::ProjectSettingsState& project = storage::ProjectSettings();
    bool inventoryVisible = false;
    if (project.UseDropDownInventory) {
        inventoryVisible = game_.Inventory2 && game_.Inventory2->isVisible();
        if (game_.Inventory2)
            game_.Inventory2->hide();
        player::GameServices().inventory->HideInventory();
    } else {
        for (int i = 1; i <= game_.ObjectsCount && size_t(i) < game_.PickedObject.size(); ++i)
            game_.PickedObject[size_t(i)]->hide();
    }

    const QSize scene(project.ProjectWidth > 0 ? project.ProjectWidth : game_.PictureBox->width(),
                      project.ProjectHeight > 0 ? project.ProjectHeight : game_.PictureBox->height());
    const QPoint origin = game_.PictureBox->mapToGlobal(QPoint(0, 0));
    int left = 0, top = 0, right = 0, bottom = 0;
    const QRect work = player::GameModule().WorkArea;
    if (project.RunInWindow && work.isValid()) {
        if (work.left() > origin.x())
            left = work.left() - origin.x();
        if (work.top() > origin.y())
            top = work.top() - origin.y();
        if (work.x() + work.width() < origin.x() + scene.width())
            right = origin.x() + scene.width() - (work.x() + work.width());
        if (work.y() + work.height() < origin.y() + scene.height())
            bottom = origin.y() + scene.height() - (work.y() + work.height());
    }
    const QRect copied(left, top, scene.width() - left - right, scene.height() - top - bottom);
    QImage image;
    if (copied.isValid()) {
        const QPixmap grabbed = game_.PictureBox->grab(copied);
        // An opaque grab of the whole scene is the picture itself; else it is drawn on black.
        if (copied == QRect(QPoint(0, 0), scene) && grabbed.size() == scene && !grabbed.hasAlphaChannel())
            image = grabbed.toImage();
        if (image.format() != QImage::Format_RGB32) {
            image = QImage(scene, QImage::Format_RGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.drawPixmap(copied.topLeft(), grabbed);
        }
    } else {
        image = QImage(scene, QImage::Format_RGB32);
        image.fill(Qt::black);
    }

    if (project.UseDropDownInventory) {
        if (game_.Inventory2)
            game_.Inventory2->setVisible(inventoryVisible);
    } else {
        for (int i = 1; i <= game_.ObjectsCount && size_t(i) < game_.PickedObject.size(); ++i)
            game_.PickedObject[size_t(i)]->show();
    }
    return image;
}

QImage GameTransitions::CaptureCurrentFrame()
{
    const storage::CurrentFrameState& frame = storage::CurrentFrame();
    QImage image(game_.PictureBox->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    if (frame.FrameStyle == 0) {
        image.fill(ColourFromNumber(frame.FrameBackground));
    } else if (frame.FrameStyle == 1) {
        if (frame.FrameTiled) {
            game_.PictureBox->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        } else if (game_.BackImage && !game_.BackImage->pixmap().isNull()) {
            painter.drawPixmap(game_.BackImage->geometry(), game_.BackImage->pixmap());
        }
    }

    for (size_t i = 1; i < game_.Text.size(); ++i) {
        if (game_.Text[i])
            PrintCaption(painter, *game_.Text[i]);
    }
    for (size_t i = 1; i < game_.Area.size(); ++i) {
        const QLabel* area = game_.Area[i];
        if (area && area->isVisible() && !area->pixmap().isNull())
            painter.drawPixmap(area->geometry(), area->pixmap());
    }
    for (size_t n = 1; n < game_.AniGif.size() && n < game_.AniGifBox.size(); ++n) {
        const QWidget* box = game_.AniGifBox[n];
        const QString file = MovieFileName(game_.AniGif[n]);
        if (!box || !box->isVisible() || file.isEmpty() || !platform::IsRegularFile(file))
            continue;
        const QImage first = QImageReader(file).read();
        if (!first.isNull())
            painter.drawImage(box->pos(), first);
    }
    if (water_ && water_->isVisible())
        painter.drawPixmap(water_->geometry(), water_->grab());
    return image;
}

QSize GameTransitions::sceneSize() const
{
    return game_.picWhere->size();
}

void GameTransitions::drawBlend(int alpha)
{
    // The box mixes the end picture over the start picture (on black when there is none) as it
    // paints: one blend a step, straight on the screen.
    picWhereDrawing->dropDrawing();
    picWhereDrawing->setBlend(endPicture_, alpha);
    picWhereDrawing->repaint();
}

void GameTransitions::prepareSlide(int kind)
{
    TransitionBox* box = movingBox(kind);
    const TransitionBox* other = box == picEnd ? picStart : picEnd;
    const QSize scene = sceneSize();
    const QImage picture = other == picEnd ? endPicture_ : other->composed().copy(QRect(QPoint(0, 0), scene));
    if (box->Drawing.size() != box->size()) {
        const QImage kept = box->Drawing;
        box->clearDrawing();
        QPainter(&box->Drawing).drawImage(QPoint(0, 0), kept);
    }
    const bool wide = kind == TransitionSlideLeft || kind == TransitionSlideRight;
    QPainter painter(&box->Drawing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(wide ? QPoint(scene.width(), 0) : QPoint(0, scene.height()), picture);
    painter.end();
    box->update();
}

void GameTransitions::placeMovingBox(int kind, QPoint topLeft)
{
    TransitionBox* box = movingBox(kind);
    box->move(topLeft);
    box->repaint();
}

void GameTransitions::hideStartAndEnd()
{
    picStart->hide();
    picEnd->hide();
}

} // namespace scripting
