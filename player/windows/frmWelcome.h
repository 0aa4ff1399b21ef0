#pragma once
// The title screen: the game's title and author lines, Start, Load and Exit, dressed by the
// project's title-screen scheme (Schemes/<name>/Scheme.txt), or bypassed when the project asks.
#include "player/TitleTexts.h"
#include "player/windows/clsChangeBorder.h"

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QUrl>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QTimer;

namespace player {

class Game;


class frmWelcome : public QWidget {
    Q_OBJECT
public:
    // newGameWindow gives a freshly loaded game window with its services (Start and Load use a
    // new one each time, since an unloaded game window is spent).
    explicit frmWelcome(std::function<Game&()> newGameWindow, QWidget* parent = nullptr);
    ~frmWelcome() override;

    // The load step; shows the window unless the project bypasses it (then Start runs at once).
    void Form_Load();
    void UseScheme(const QString& SchemeName);
    void ClickButton(int index);
    // Shown again when the game window closes.
    void ShowTitleScreen();
    // Exit, Esc, or the game's end under the bypass: the window goes and `unloaded` is emitted.
    void Unload();
    bool isUnloaded() const { return unloaded_; }

    // Opens a link's URL; tests replace it.
    static std::function<void(const QUrl&)>& UrlOpener();

    QLabel* txtTavrinName = nullptr;
    std::array<QLabel*, 3> lblButton{};
    std::array<QLabel*, 4> Img{};
    QLabel* txtVersion = nullptr;
    QLabel* lblAuthor = nullptr;
    QLabel* txtAuthor = nullptr;
    QLabel* lblEmail = nullptr;
    QLabel* txtEmail = nullptr;
    QLabel* lblHomepage = nullptr;
    QLabel* txtHomepage = nullptr;
    QCheckBox* chkResolution = nullptr;
    QLabel* lblResolution = nullptr;
    clsChangeBorder border;
    // The tiled background picture of the scheme (null without one).
    QPixmap backgroundTile;
    // Runs from the load; once it has fired, a played package's folder goes at the end without
    // waiting first.
    QTimer* TimerNoWaitBeforeRemovingTemp = nullptr;
    bool NoWaitBeforeRemovingTemp = false;
    // The title screen stays in front of other windows while it is active (where the window
    // system lets a program ask for that).
    bool isTopmost() const;

signals:
    void unloaded();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ClickLink(bool email);
    void ToggleResolution();
    void Centre();
    void ShowButtonText(int index);
    // Draws the built-in pictures of Start, Load and Exit, once: only a scheme shows them, so a
    // game that bypasses this screen lays out no text for them before its first frame.
    void MakeBuiltInPictures();
    void SetTopmost(bool topmost);
    void Form_Activate();
    Game& PrepareGame();

    std::function<Game&()> newGameWindow_;
    bool unloaded_ = false;
    bool activatedOnce_ = false;
    bool topmost_ = false;
    bool builtInPicturesMade_ = false;
};

} // namespace player
