#pragma once
// The controls that scripts load on the game window during play: ten control arrays on the
// scene (Game::CheckBox ... Game::DriveBox), each with its hidden design-time template as element
// 0. Loading copies the template into the next element, hidden until a script shows it; loaded
// elements stay until a script unloads them or the game is reset, and no saved game keeps them.
// The kinds' members are listed in player/ScriptControlKinds.h; the script objects over these
// widgets are in scripting/windows/ScriptControlObjects.h.
#include "player/ConfinedFolderList.h"
#include "player/ScriptControlKinds.h"
#include "storage/ScreenUnits.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QListWidget>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace player {

class Game;

// A picture box: a background picture at its top-left corner and a drawing on top of it. Drawing
// positions are in the box's scale (1 twips, 3 pixels); the drawing is kept between repaints.
class ScriptPictureBox : public QWidget {
public:
    explicit ScriptPictureBox(QWidget* parent);
    void CopyFrom(const ScriptPictureBox& other);

    const QImage& picture() const { return picture_; }
    void setPicture(const QImage& picture);
    // Draw with the fore colour unless a colour is given.
    void Cls();
    void PSet(const QPointF& at, const QColor& colour);
    // box: 0 a line, 1 a frame ("B"), 2 a filled box ("BF").
    void Line(const QPointF& from, const QPointF& to, const QColor& colour, int box);
    // An ellipse (aspect: its height over its width; the radius is the longer half-axis), or
    // with start or end an arc between those angles in radians, anticlockwise from three
    // o'clock; a negative angle also draws the radius to that end, and with both negative the
    // closed pie is filled as a box is.
    void Circle(const QPointF& centre, double radius, const QColor& colour, std::optional<double> start = {},
                std::optional<double> end = {}, double aspect = 1);
    void Print(const QString& text);
    // The size a text takes when printed, in the box's scale: the widest line, and the height of
    // all its lines.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;
    // Draws the part `from` of the picture (pixels of the picture) into the rectangle `to` (the
    // box's scale; a negative width or height mirrors it) with a raster operation of the
    // system's bit-block transfer (0xCC0020 copies); false for an operation it does not know.
    bool PaintPicture(const QImage& picture, const QRectF& to, const QRectF& from, quint32 operation);
    // The colour shown at a point (background, picture and drawing); invalid outside the box.
    QColor Point(const QPointF& at) const;
    // Everything the box shows, at its size.
    QImage Composite() const;

    double ToPixels(double value) const { return scaleMode == 3 ? value : value / storage::TwipsPerPixel; }
    double FromPixels(double pixels) const { return scaleMode == 3 ? pixels : pixels * storage::TwipsPerPixel; }

    double currentX = 0;
    double currentY = 0;
    int scaleMode = 1;
    int drawWidth = 1;
    bool autoRedraw = false;
    QColor fillColor = Qt::black;
    int fillStyle = 1;
    // The box takes its picture's size whenever it gets one.
    void setAutoSize(bool on);
    bool autoSize() const { return autoSize_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointF Pixels(const QPointF& at) const { return {ToPixels(at.x()), ToPixels(at.y())}; }
    void GrowDrawing();
    QPen DrawingPen(const QColor& colour) const;

    QFontMetricsF TextMetrics() const;

    QImage picture_;
    QImage drawing_;
    bool autoSize_ = false;
};

// An image: its picture at its own size (the box takes the picture's size) or stretched.
class ScriptImageBox : public QWidget {
public:
    explicit ScriptImageBox(QWidget* parent);
    void CopyFrom(const ScriptImageBox& other);
    const QImage& picture() const { return picture_; }
    void setPicture(const QImage& picture);
    bool stretch() const { return stretch_; }
    void setStretch(bool stretch);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    bool stretch_ = false;
};

// A line between two points of the scene, in pixels; it takes no clicks.
class ScriptLineControl : public QWidget {
public:
    explicit ScriptLineControl(QWidget* parent);
    void CopyFrom(const ScriptLineControl& other);
    QPoint end1() const { return end1_; }
    QPoint end2() const { return end2_; }
    void setEnds(const QPoint& end1, const QPoint& end2);
    QColor borderColor = Qt::black;
    int borderWidth = 1;
    // 0 transparent, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 inside solid.
    int borderStyle = 1;
    void setBorderWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Place();
    QPoint end1_;
    QPoint end2_{100, 0};
};

// A shape: 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle, 5 rounded square. It
// takes no clicks.
class ScriptShapeControl : public QWidget {
public:
    explicit ScriptShapeControl(QWidget* parent);
    void CopyFrom(const ScriptShapeControl& other);
    int shape = 0;
    // 0 solid, 1 transparent, 2 to 7 hatched.
    int fillStyle = 1;
    QColor fillColor = Qt::black;
    QColor borderColor = Qt::black;
    int borderWidth = 1;
    int borderStyle = 1;
    // 0 transparent, 1 opaque (the back colour).
    int backStyle = 0;
    QColor backColor = Qt::white;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A file, folder or drive list over the game's folders.
class ScriptFolderListBox : public QListWidget {
public:
    ScriptFolderListBox(ScriptControlKind kind, QWidget* parent);
    void CopyFrom(const ScriptFolderListBox& other);
    ScriptControlKind kind() const { return kind_; }
    // The folders it lists: made from the game's folders on first use.
    ConfinedFolderList& folders();
    // Fills the rows again from the folder.
    void Refill();
    // Lists the game's folder unless the list already shows a folder of this game.
    void EnsureListed()
    {
        if (!folders_)
            Refill();
    }
    // Forgets the folders of the last game.
    void Forget() { folders_.reset(); clear(); }

private:
    ScriptControlKind kind_;
    std::unique_ptr<ConfinedFolderList> folders_;
};

// The game's folder and, when the game plays from discs, the folder of its disc.
QStringList GameFolderRoots();

// The window's array of that kind.
std::vector<QWidget*>& ScriptControlArray(Game& game, ScriptControlKind kind);
// Makes the ten hidden templates inside the scene (the window's construction).
void BuildScriptControlTemplates(Game& game);
// Loads the next element of the array (one above the highest loaded); returns its index, or -1
// when the array is full (storage/ControlArrayBounds.h).
int LoadScriptControl(Game& game, ScriptControlKind kind);
// Unloads an element above 0; false when there is none at that index.
bool UnloadScriptControl(Game& game, ScriptControlKind kind, int index);
// Unloads every loaded element of the ten arrays (a game reset).
void UnloadScriptControls(Game& game);

} // namespace player
