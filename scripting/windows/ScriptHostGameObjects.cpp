/*
 * Wraps the widgets, timers and menu entries of the game window, and a few application services,
 * in objects that scripts can read, change and call. The list of named objects is built once, at
 * the first request, and the window object is then made from that list so that its members can
 * name the same controls. Nothing here owns a widget: the wrappers hold guarded pointers and look
 * the target up at each use, so a script that keeps an object beyond its control gets error 424.
 * Arrays likewise ask for their elements anew through a callback. Loading, unloading and finding
 * the widget behind a script value work by casting the value back to these classes.
 */
#include "vbscript/Conversions.h"
#include "vbscript/VbError.h"

#include "platform/EngineText.h"
#include "scripting/windows/ScriptHostGameObjects.h"

#include "scripting/windows/ControlArrayObject.h"
#include "scripting/windows/ScriptControlObjects.h"
#include "scripting/windows/VideoPlayerScriptObject.h"

#include "platform/ScriptControlObject.h"
#include "platform/Version.h"
#include "player/windows/Game.h"
#include "player/windows/DialoguePanel.h"
#include "player/windows/GameServices.h"
#include "player/windows/ScriptControls.h"
#include "player/windows/SceneLabels.h"
#include "scripting/components/ComponentControl.h"
#include "scripting/host/GameScriptHost.h"
#include "scripting/host/HostObjectProperty.h"
#include "scripting/host/PrinterScriptObjects.h"
#include "scripting/action/ScriptPicture.h"
#include "storage/ControlArrayBounds.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ScreenUnits.h"
#include "storage/StoredColour.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

namespace scripting {
namespace {

using vb::Value;
using Args = std::vector<Value>;
using host::Property;

// Raised with its own message when a script asks for a timed event number outside the array.
constexpr int kControlArrayElementMissing = 340;

// A control of the window; the widget may go, or a hotspot or text label pass to a later frame
// (the frame the object was made in closed): then 424.
class ControlObject : public vb::HostObject, public WidgetScriptObject {
public:
    // The generation is taken once, here, and compared at every later use. An object made for a
    // label in one frame therefore stops working when the label passes to the next frame, even
    // though the widget itself lives on.
    ControlObject(QWidget* widget, int index)
        : vb::HostObject(widget && widget->inherits("QLabel") ? u"Label" : u"PictureBox")
        , widget_(widget)
        , generation_(player::SceneLabelGeneration(widget))
        , index_(index)
    {
        // Every property and method below reaches the widget through this check, so none touches a
        // control that has gone. It captures this, which holds because the lambdas are stored in
        // the object they point to.
        auto w = [this]() -> QWidget& {
            QWidget* held = this->widget();
            if (!held)
                throw vb::VbError(vb::ObjectRequired);
            return *held;
        };
        // Scripts work in twips and Qt in pixels, so positions and sizes are converted both ways.
        // Setting one coordinate passes the current value of the other, which leaves it unchanged.
        Property(*this, u"Left", [w] { return PixelsToTwipsValue(w().x()); }, [w](const Value& v) { w().move(TwipsValueToPixels(v), w().y()); });
        Property(*this, u"Top", [w] { return PixelsToTwipsValue(w().y()); }, [w](const Value& v) { w().move(w().x(), TwipsValueToPixels(v)); });
        Property(*this, u"Width", [w] { return PixelsToTwipsValue(w().width()); },
                 [w](const Value& v) { w().resize(std::max(0, TwipsValueToPixels(v)), w().height()); });
        // A negative size is taken as 0 instead of raising an error.
        Property(*this, u"Height", [w] { return PixelsToTwipsValue(w().height()); },
                 [w](const Value& v) { w().resize(w().width(), std::max(0, TwipsValueToPixels(v))); });
        // Reads the control's own hidden flag. Qt's isVisible would also be false when only a
        // parent is hidden, and a script would then read back another value than it set.
        Property(*this, u"Visible", [w] { return Value::boolean(!w().isHidden()); },
                 [w](const Value& v) { w().setVisible(vb::ToBoolean(v)); });
        Property(*this, u"Enabled", [w] { return Value::boolean(w().isEnabled()); },
                 [w](const Value& v) { w().setEnabled(vb::ToBoolean(v)); });
        // The tag is kept on the widget, not in this object, because an array makes a new script
        // object for an element each time it wraps one; all of them then see the same tag.
        Property(*this, u"Tag", [w] { return platform::TextValue(w().property("Tag").toString()); },
                 [w](const Value& v) { w().setProperty("Tag", platform::TextOfValue(v)); });
        // Caption and Text are two names for one value: the text of a label, or the window title
        // of any other widget.
        auto text = [w]() -> QString {
            if (auto* label = qobject_cast<QLabel*>(&w()))
                return label->text();
            return w().windowTitle();
        };
        auto setText = [w](const Value& v) {
            if (auto* label = qobject_cast<QLabel*>(&w()))
                label->setText(platform::TextOfValue(v));
            else
                w().setWindowTitle(platform::TextOfValue(v));
        };
        Property(*this, u"Caption", [text] { return platform::TextValue(text()); }, setText);
        Property(*this, u"Text", [text] { return platform::TextValue(text()); }, setText);
        Property(*this, u"ToolTipText", [w] { return platform::TextValue(w().toolTip()); },
                 [w](const Value& v) { w().setToolTip(platform::TextOfValue(v)); });
        Property(*this, u"Name", [w] { return platform::TextValue(w().objectName()); });
        // The index is fixed when the object is made; it isn't looked up again in the array.
        Property(*this, u"Index", [index] { return Value::integer(std::int16_t(index)); });
        Property(*this, u"BackColor", [w] { return Value::lng(storage::StoredColourNumber(w().palette().color(QPalette::Window))); },
                 [w](const Value& v) {
                     // The palette is copied, changed in one role and set again, so the other
                     // colours of the control stay as they are.
                     QPalette palette = w().palette();
                     palette.setColor(QPalette::Window, storage::StoredColour(vb::ToLong(v)));
                     w().setPalette(palette);
                 });
        Property(*this, u"ForeColor", [w] { return Value::lng(storage::StoredColourNumber(w().palette().color(QPalette::WindowText))); },
                 [w](const Value& v) {
                     QPalette palette = w().palette();
                     palette.setColor(QPalette::WindowText, storage::StoredColour(vb::ToLong(v)));
                     w().setPalette(palette);
                 });
        // Takes one to four values: left, top, width, height. Those left out keep their present
        // value, so Move with only a left shifts the control sideways. All values are converted
        // before the geometry is set, so a value that fails to convert leaves the control where it
        // was.
        addMethod(u"Move", [w](Args& args) {
            if (args.empty() || args.size() > 4)
                throw vb::VbError(vb::WrongNumberOfArguments);
            QWidget& widget = w();
            const int left = TwipsValueToPixels(args[0]);
            const int top = args.size() > 1 ? TwipsValueToPixels(args[1]) : widget.y();
            const int width = args.size() > 2 ? std::max(0, TwipsValueToPixels(args[2])) : widget.width();
            const int height = args.size() > 3 ? std::max(0, TwipsValueToPixels(args[3])) : widget.height();
            widget.setGeometry(left, top, width, height);
            return Value();
        });
        addMethod(u"Refresh", [w](Args&) {
            w().update();
            return Value();
        });
        // Only the value 1 sends the control to the back; no argument or another number brings it
        // to the front.
        addMethod(u"ZOrder", [w](Args& args) {
            if (!args.empty() && vb::ToLong(args[0]) == 1)
                w().lower();
            else
                w().raise();
            return Value();
        });
    }
    // Gives null once the widget is destroyed or its generation has moved on. The pointer is
    // tested first, so the generation is asked only for a living widget.
    QWidget* widget() const override
    {
        return widget_ && player::SceneLabelGeneration(widget_) == generation_ ? widget_.data() : nullptr;
    }
    int index() const { return index_; }

    // Loads (true) or unloads an element of the element's array; empty for arrays that scripts
    // may not load.
    std::function<bool(int index, bool load)> loader;

private:
    // Doesn't own the widget; Qt clears this pointer when the widget is destroyed.
    QPointer<QWidget> widget_;
    // The widget's generation at the time this object was made, compared in widget().
    std::uint64_t generation_;
    int index_ = 0;
};

// The scene (`PictureBox`) as scripts see it: a picture box whose Picture is the background the
// scene shows. The frame's background picture is drawn by `BackImage`, which covers the scene,
// so the scene's picture lives there: a picture a script gives it is drawn once at the top-left
// corner at its own size, cut to the scene, with the scene's back colour around it; the empty
// picture leaves the back colour. The next frame paints its own background again.
class SceneObject : public ControlObject {
public:
    // The base class wraps the scene box itself, so position, size and colours act on that box;
    // only Picture goes to the background label.
    explicit SceneObject(player::Game& game)
        : ControlObject(game.PictureBox, 0)
        , background_(game.BackImage)
    {
        // Both widgets must be alive, because setting the picture takes the size from the scene
        // and draws on the background label.
        auto image = [this]() -> QLabel& {
            if (!widget() || !background_)
                throw vb::VbError(vb::ObjectRequired);
            return *background_;
        };
        Property(*this, u"Picture", [image] { return MakeScriptPicture(image().pixmap().toImage()); },
                 [this, image](const Value& v) {
                     // A value that is no picture raises a type mismatch before anything on the
                     // screen has changed.
                     const std::optional<QImage> picture = ScriptPictureImage(v);
                     if (!picture)
                         throw vb::VbError(vb::TypeMismatch);
                     QLabel& shown = image();
                     const QSize scene = widget()->size();
                     // The label is laid over the whole scene first, since the frame may have
                     // given it another place or size.
                     shown.setGeometry(QRect(QPoint(0, 0), scene));
                     // A scene without width or height is handled like the empty picture: an image
                     // of that size would be null and could not be painted on.
                     if (picture->isNull() || scene.isEmpty()) {
                         shown.clear();
                         return;
                     }
                     // The canvas has the size of the scene, not of the picture. In a scene of 800
                     // by 600, a picture of 200 by 100 fills the top-left corner and the rest
                     // stays transparent, showing the back colour; a picture of 1000 by 700 loses
                     // what lies beyond 800 and 600.
                     QImage drawn(scene, QImage::Format_ARGB32_Premultiplied);
                     drawn.fill(Qt::transparent);
                     QPainter painter(&drawn);
                     painter.drawImage(0, 0, *picture);
                     // Painting must be finished before the image is turned into a pixmap.
                     painter.end();
                     shown.setPixmap(QPixmap::fromImage(drawn));
                 });
    }

private:
    QPointer<QLabel> background_;
};

using Elements = ControlArrayElements;
using Loader = std::function<bool(int index, bool load)>;

// Makes a fresh script object for an element each time the array's callback asks for one, and
// gives each a copy of the loader. Without a loader the elements can't be loaded or unloaded, and
// LoadControl answers nothing for them.
vb::Object* ControlArray(Elements elements, Loader loader = {})
{
    return MakeControlArray(std::move(elements), [loader](QWidget* element, int index) {
        auto* object = new ControlObject(element, index);
        object->loader = loader;
        return Value::object(object);
    });
}

// Loading and unloading elements of the window's two arrays whose elements the scene builder
// places by number in pairs (an animated GIF's box and the picture inside it, at one index of each
// array): a loaded element copies the template's place, colours and font, hidden; the next frame
// unloads it with the frame's own. The two arrays keep one length (a load leaves the partner's
// slot empty), since the scene reads a box's picture at the box's index, and a script unloads only
// the elements it loaded: the scene's own go with their pair.
template <typename T, typename Partner>
Loader PairedArrayLoader(player::Game& game, std::vector<T*> player::Game::*member,
                         std::vector<Partner*> player::Game::*partner)
{
    // The loader is copied into script objects that may outlive the window, so it holds a guarded
    // pointer and answers false once the window is gone.
    QPointer<player::Game> window(&game);
    // Shared, because every element's object has its own copy of the loader and all copies must
    // agree on which elements scripts have loaded.
    auto loaded = std::make_shared<std::vector<QPointer<T>>>();
    return [window, member, partner, loaded](int index, bool load) {
        if (!window)
            return false;
        std::vector<T*>& list = (*window).*member;
        std::vector<Partner*>& partners = (*window).*partner;
        // Element 0 is the template for every load, so without it nothing can be loaded; unloading
        // is refused as well.
        if (list.empty() || !list[0])
            return false;
        // Forgets elements that were destroyed in the meantime, for example together with their
        // frame.
        std::erase_if(*loaded, [](const QPointer<T>& element) { return element.isNull(); });
        if (load) {
            // Through element 0 only: an element that is loaded already cannot be loaded again.
            if (index != 0 || !storage::ControlArrayCanLoadAt(std::max(list.size(), partners.size())))
                return false;
            T* source = list[0];
            // The new element gets the template's parent, which places it in the same coordinates
            // and makes that parent its owner in Qt.
            auto* element = new T(source->parentWidget());
            element->setObjectName(source->objectName());
            element->setGeometry(source->geometry());
            element->setPalette(source->palette());
            element->setAutoFillBackground(source->autoFillBackground());
            element->setFont(source->font());
            // Without an explicit hide, Qt would show the new child together with its parent the
            // next time the parent is shown.
            element->hide();
            // The new element goes one past the longer of the two arrays. With both at length 3
            // they grow to 4: the element sits at index 3 and the partner's slot 3 is null. Code
            // that walks either array must therefore expect null slots.
            const size_t length = std::max(list.size(), partners.size()) + 1;
            list.resize(length, nullptr);
            partners.resize(length, nullptr);
            list.back() = element;
            loaded->push_back(element);
            return true;
        }
        // Element 0 can't be unloaded. The test for an index below 1 comes first, so the
        // conversion to an unsigned size never sees a negative number.
        if (index < 1 || size_t(index) >= list.size() || !list[size_t(index)])
            return false;
        T* element = list[size_t(index)];
        // An element the scene placed itself is not in the list, and the unload is refused.
        const auto mine = std::find(loaded->begin(), loaded->end(), element);
        if (mine == loaded->end())
            return false;
        loaded->erase(mine);
        // The slot is emptied, not removed, so the elements behind it keep their index.
        list[size_t(index)] = nullptr;
        // Shortens both arrays together while the last slot is empty in each, and never below
        // length 1. With loaded elements at 3 and 4 and empty partner slots, unloading 3 leaves
        // the length at 5; unloading 4 afterwards brings it down to 3, provided slot 2 is in use.
        while (list.size() > 1 && list.size() == partners.size() && !list.back() && !partners.back()) {
            list.pop_back();
            partners.pop_back();
        }
        // Hidden at once, because the deletion itself waits for the event loop; that lets any
        // event the element is still handling come to its end.
        element->hide();
        element->deleteLater();
        return true;
    };
}

// A control array of the window. Scripts may keep the array in a variant variable beyond the
// window's life: then it raises 424 "Object required".
template <typename T>
Elements Widgets(player::Game& game, std::vector<T*> player::Game::*member)
{
    // The vector is read again at each call, so elements loaded or replaced later are seen by an
    // array object that a script already holds. Empty slots are passed on as null.
    QPointer<player::Game> window(&game);
    return [window, member] {
        if (!window)
            throw vb::VbError(vb::ObjectRequired);
        const std::vector<T*>& list = (*window).*member;
        return std::vector<QWidget*>(list.begin(), list.end());
    };
}

// Wraps a menu entry without owning it; once the action is destroyed, each member raises 424.
vb::Object* MenuObject(QAction* action)
{
    QPointer<QAction> entry(action);
    auto* object = new vb::HostObject(u"Menu");
    auto a = [entry]() -> QAction& {
        if (!entry)
            throw vb::VbError(vb::ObjectRequired);
        return *entry;
    };
    Property(*object, u"Caption", [a] { return platform::TextValue(a().text()); }, [a](const Value& v) { a().setText(platform::TextOfValue(v)); });
    Property(*object, u"Enabled", [a] { return Value::boolean(a().isEnabled()); },
             [a](const Value& v) { a().setEnabled(vb::ToBoolean(v)); });
    Property(*object, u"Visible", [a] { return Value::boolean(a().isVisible()); },
             [a](const Value& v) { a().setVisible(vb::ToBoolean(v)); });
    Property(*object, u"Checked", [a] { return Value::boolean(a().isChecked()); }, [a](const Value& v) {
        // A Qt action that isn't checkable always reports itself as unchecked, so it is made
        // checkable first, even when the value is False.
        a().setCheckable(true);
        a().setChecked(vb::ToBoolean(v));
    });
    Property(*object, u"Name", [a] { return platform::TextValue(a().objectName()); });
    return object;
}

// Gives scripts only Enabled and Interval of one of the window's timers, and raises 424 when the
// timer is gone.
vb::Object* TimerObject(player::GameTimer* timer)
{
    QPointer<player::GameTimer> held(timer);
    auto* object = new vb::HostObject(u"Timer");
    auto t = [held]() -> player::GameTimer& {
        if (!held)
            throw vb::VbError(vb::ObjectRequired);
        return *held;
    };
    Property(*object, u"Enabled", [t] { return Value::boolean(t().Enabled()); },
             [t](const Value& v) { t().setEnabled(vb::ToBoolean(v)); });
    Property(*object, u"Interval", [t] { return Value::lng(t().Interval()); }, [t](const Value& v) {
        // The interval must lie within 0 to 65535, both included. The value is tested before it is
        // used, so after error 380 the timer keeps its old interval.
        const std::int32_t milliseconds = vb::ToLong(v);
        if (milliseconds < 0 || milliseconds > 65535)
            throw vb::VbError(380, u"Invalid property value");
        t().setInterval(milliseconds);
    });
    return object;
}

vb::Object* ScreenObject()
{
    auto* object = new vb::HostObject(u"Screen");
    // The primary screen is asked at each read, so a change of resolution shows up without making
    // the object again.
    auto size = [] {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->size() : QSize();
    };
    Property(*object, u"Width", [size] { return PixelsToTwipsValue(size().width()); });
    Property(*object, u"Height", [size] { return PixelsToTwipsValue(size().height()); });
    Property(*object, u"TwipsPerPixelX", [] { return Value::lng(std::int32_t(storage::TwipsPerPixel)); });
    Property(*object, u"TwipsPerPixelY", [] { return Value::lng(std::int32_t(storage::TwipsPerPixel)); });
    return object;
}

vb::Object* AppObject()
{
    auto* object = new vb::HostObject(u"App");
    Property(*object, u"Path", [] {
        // Trailing slashes are cut, so "/games/demo/" becomes "/games/demo" and a script can
        // append its own separator and file name. The length test keeps a path that is only "/"
        // from becoming empty.
        QString path = storage::ProjectPaths().ProjectPath;
        while (path.size() > 1 && path.endsWith(u'/'))
            path.chop(1);
        return platform::TextValue(path);
    });
    // Only the last suffix is dropped: a program file named "game.v2.exe" gives "game.v2".
    Property(*object, u"EXEName", [] { return platform::TextValue(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()); });
    Property(*object, u"Title", [] { return platform::TextValue(storage::ProjectSettings().SoftwareTitle); });
    Property(*object, u"Major", [] { return Value::integer(platform::VersionMajor); });
    Property(*object, u"Minor", [] { return Value::integer(platform::VersionMinor); });
    Property(*object, u"Revision", [] { return Value::integer(platform::VersionRevision); });
    Property(*object, u"PrevInstance", [] { return Value::boolean(false); });
    Property(*object, u"CompanyName", [] { return Value::string(u""); });
    return object;
}

vb::Object* ClipboardObject()
{
    auto* object = new vb::HostObject(u"Clipboard");
    object->addMethod(u"GetText", [](Args&) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        return platform::TextValue(clipboard ? clipboard->text() : QString());
    });
    // Needs one argument, the text; further arguments are ignored.
    object->addMethod(u"SetText", [](Args& args) {
        if (args.empty())
            throw vb::VbError(vb::ArgumentNotOptional);
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(platform::TextOfValue(args[0]));
        return Value();
    });
    object->addMethod(u"Clear", [](Args&) {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->clear();
        return Value();
    });
    return object;
}

using HostLink = std::shared_ptr<host::GameScriptHost*>;

// Follows the shared link to the host. The destructor of ScriptHostGameObjects clears the pointer
// inside the link, so objects that scripts still hold raise 424 instead of reaching a destroyed
// host.
host::GameScriptHost& HostOf(const HostLink& link)
{
    if (!*link)
        throw vb::VbError(vb::ObjectRequired);
    return **link;
}

// An array that can only be read: its elements have Enabled, Interval and Index, none with a
// setter. Each member goes through the link, so the values are those of the moment.
vb::Object* TimedEventArray(const HostLink& link)
{
    auto* array = new vb::HostObject(u"Object");
    auto element = [link](const Value& index) {
        const std::int32_t n = vb::ToLong(index);
        const host::TimedEvents& events = HostOf(link).timedEvents();
        // The highest number is itself valid. With 4 as the highest, indexes 0 to 4 pass, Count is
        // 5 and UBound is 4.
        if (n < 0 || n > events.HighestTimedEventNumber())
            throw vb::VbError(kControlArrayElementMissing, u"Control array element '" + vb::ToText(index) + u"' doesn't exist");
        auto* timer = new vb::HostObject(u"Timer");
        // The element keeps the event's number, not the timer, and looks the timer up at each
        // read.
        Property(*timer, u"Enabled", [link, n] { return Value::boolean(HostOf(link).timedEvents().Timer(n).Enabled()); });
        Property(*timer, u"Interval", [link, n] { return Value::lng(HostOf(link).timedEvents().Timer(n).Interval()); });
        Property(*timer, u"Index", [n] { return Value::integer(std::int16_t(n)); });
        return Value::object(timer);
    };
    array->addMethod(u"Item", [element](Args& args) {
        if (args.size() != 1)
            throw vb::VbError(vb::WrongNumberOfArguments);
        return element(args[0]);
    });
    // Lets a script index the array directly, as in TimedEvent(3), without writing Item.
    array->setDefaultMember(u"Item");
    array->addMethod(u"Count", [link](Args&) {
        return storage::ControlArrayCount(HostOf(link).timedEvents().HighestTimedEventNumber() + 1);
    });
    array->addMethod(u"LBound", [](Args&) { return Value::integer(0); });
    array->addMethod(u"UBound", [link](Args&) {
        return storage::ControlArrayUpperBound(HostOf(link).timedEvents().HighestTimedEventNumber());
    });
    return array;
}

// The game window: a control whose members also name the window's controls.
class WindowObject : public ControlObject {
public:
    // The control names are resolved here, once, against the list passed in. An object added to
    // that list afterwards is unknown to this window object, which is why build() makes it a
    // second time.
    WindowObject(player::Game& game, QList<host::GameScriptObject> controls)
        : ControlObject(&game, 0)
        , controls_(std::move(controls))
    {
        add(u"Area", u"Hotspot");
        add(u"Text", u"Text");
        add(u"TimerObject", u"TimerObject");
        add(u"PickedObject", u"InventoryItemObject");
        add(u"AniGif", u"AnimatedGifObject");
        add(u"AniGifBox", u"AnimatedGifCanvasObject");
        // Each kind of loadable control adds its array under the name it has on the window.
        for (const player::ScriptControlKindInfo& kind : player::ScriptControlKinds())
            add(QString::fromLatin1(kind.arrayName).toStdU16String(), QString::fromLatin1(kind.scriptName).toStdU16String());
        add(u"lblDialogue", u"DialogueObject");
        add(u"PictureBox", u"BackgroundObject");
        add(u"BackImage", u"BackgroundHotspotObject");
        add(u"Inventory1", u"InventoryCanvasObject");
        add(u"Inventory2", u"InventoryButtonObject");
        add(u"Inventory_Background", u"InventoryBackgroundObject");
        add(u"TimerInventory", u"InventoryTimerObject");
        add(u"LabelMessageBox", u"MessageObject");
        add(u"FrameMessageBox", u"MessageCanvasObject");
        add(u"TimerMessageBox", u"MessageTimerObject");
        add(u"fmeDialogue", u"DialogueCanvasObject");
        add(u"PicRipplingWater", u"RipplingWaterObject");
        add(u"ScriptControl", u"ScriptControlObject");
        add(u"ScriptControl2", u"ScriptControl2Object");
        add(u"TimedEvent", u"TimedEventObject");
        add(u"mnuExit", u"ExitMenuObject");
        add(u"mnuSaveGame", u"SaveMenuObject");
        add(u"mnuLoadGame", u"LoadMenuObject");
        add(u"mnuOptions", u"OptionsMenuObject");
        add(u"mnuDebug", u"DebugMenuObject");
        add(u"mnuDisableEffects", u"DisableEffectsMenuObject");
        add(u"mnuDisableTransitions", u"TransitionsMenuObject");
    }
    // Control names win over the members of the window itself. Text, for example, gives the array
    // of text labels and not the window title, which stays reachable as Caption. Assigning to a
    // control name is refused. Without arguments the control's object is returned; with arguments
    // the call goes on to that object as a read, so Area(2) asks the array with 2.
    Value invoke(std::u16string_view name, vb::Invoke kind, std::vector<Value>& args) override
    {
        if (const auto found = byControl_.find(vb::FoldCase(name)); found != byControl_.end()) {
            if (kind == vb::Invoke::Let || kind == vb::Invoke::Set)
                throw vb::VbError(vb::IllegalAssignment);
            if (args.empty())
                return Value::object(found->second.get());
            return found->second->invoke(u"", vb::Invoke::Get, args);
        }
        return ControlObject::invoke(name, kind, args);
    }
    // Must accept the same names as invoke: the controls first, then the window's own members.
    bool hasMember(std::u16string_view name) const override
    {
        return byControl_.count(vb::FoldCase(name)) || ControlObject::hasMember(name);
    }

private:
    // Links a control's name on the window to the object listed under its script name, taking the
    // first match. A script name that isn't in the list is skipped silently, and the control name
    // then falls through to the window's own members. Names are case-folded here and at lookup, so
    // case doesn't matter.
    void add(std::u16string_view control, std::u16string_view scriptName)
    {
        for (const host::GameScriptObject& entry : controls_) {
            if (entry.name.toStdU16String() == scriptName) {
                byControl_[vb::FoldCase(control)] = entry.object;
                return;
            }
        }
    }
    QList<host::GameScriptObject> controls_;
    std::unordered_map<std::u16string, vb::Ref<vb::Object>> byControl_;
};

} // namespace

// Makes no script objects yet; that waits for the first request for them.
ScriptHostGameObjects::ScriptHostGameObjects(player::Game& game, host::GameScriptHost& host)
    : game_(game)
    , host_(host)
    , hostLink_(std::make_shared<host::GameScriptHost*>(&host))
{
}

ScriptHostGameObjects::~ScriptHostGameObjects()
{
    *hostLink_ = nullptr;
}

// Runs once and needs the window's controls to exist already, because their pointers are read
// here. The order of the entries matters at the end, where the window object is replaced by its
// position.
void ScriptHostGameObjects::build()
{
    player::Game& g = game_;
    // A control outside any array is wrapped with index 0 and without a loader.
    auto single = [](QWidget* widget) { return vb::Ref<vb::Object>(new ControlObject(widget, 0)); };
    auto entry = [this](const char* name, vb::Ref<vb::Object> object, bool global) {
        objects_.append(host::GameScriptObject{QString::fromLatin1(name), std::move(object), global});
    };
    entry("Hotspot", vb::Ref<vb::Object>(ControlArray(Widgets(g, &player::Game::Area))), true);
    entry("Text", vb::Ref<vb::Object>(ControlArray(Widgets(g, &player::Game::Text))), true);
    entry("ScreenObject", vb::Ref<vb::Object>(ScreenObject()), true);
    entry("AppObject", vb::Ref<vb::Object>(AppObject()), true);
    entry("PrinterObject", vb::Ref<vb::Object>(host::MakePrinterObject()), true);
    entry("PrintersCollection", vb::Ref<vb::Object>(host::MakePrintersCollection()), true);
    entry("ClipboardObject", vb::Ref<vb::Object>(ClipboardObject()), true);
    entry("TimerObject", vb::Ref<vb::Object>(host_.scriptTimers().ScriptObject()), true);
    entry("VideoPlayerObject", vb::Ref<vb::Object>(VideoPlayerScriptObject(g)), true);
    for (const player::ScriptControlKindInfo& kind : player::ScriptControlKinds())
        entry(kind.scriptName, vb::Ref<vb::Object>(MakeScriptControlArray(g, kind.kind)), false);
    entry("MessageObject", single(g.LabelMessageBox), false);
    entry("MessageCanvasObject", single(g.FrameMessageBox), false);
    entry("MessageTimerObject", vb::Ref<vb::Object>(TimerObject(g.TimerMessageBox)), false);
    // The panel is looked up at each use of the array, so a replaced panel or a new set of labels
    // is followed. Without a panel of this type the array is simply empty.
    entry("DialogueObject", vb::Ref<vb::Object>(ControlArray([] {
              // The panel that the game installed; its labels are made again for every question list.
              auto* panel = dynamic_cast<player::DialoguePanel*>(player::GameServices().dialogue);
              if (!panel)
                  return std::vector<QWidget*>();
              const std::vector<QLabel*>& labels = panel->lblDialogue();
              return std::vector<QWidget*>(labels.begin(), labels.end());
          })),
          false);
    entry("DialogueCanvasObject", single(g.fmeDialogue), false);
    entry("BackgroundObject", vb::Ref<vb::Object>(new SceneObject(g)), false);
    entry("BackgroundHotspotObject", single(g.BackImage), false);
    entry("InventoryItemObject", vb::Ref<vb::Object>(ControlArray(Widgets(g, &player::Game::PickedObject))), false);
    entry("InventoryButtonObject", single(g.Inventory2), false);
    entry("InventoryCanvasObject", single(g.Inventory1), false);
    entry("InventoryBackgroundObject", single(g.Inventory_Background), false);
    entry("InventoryTimerObject", vb::Ref<vb::Object>(TimerObject(g.TimerInventory)), false);
    entry("FramesHistoryObject", vb::Ref<vb::Object>([&g] {
              QPointer<player::Game> window(&g);
              auto history = [window]() -> const QStringList& {
                  if (!window)
                      throw vb::VbError(vb::ObjectRequired);
                  return window->FramesHistory;
              };
              auto* list = new vb::HostObject(u"ListBox");
              Property(*list, u"ListCount", [history] { return Value::integer(std::int16_t(history().size())); });
              list->addMethod(u"List", [history](Args& args) {
                  if (args.size() != 1)
                      throw vb::VbError(vb::WrongNumberOfArguments);
                  const std::int32_t n = vb::ToLong(args[0]);
                  // A position outside the history gives an empty text and no error.
                  if (n < 0 || n >= history().size())
                      return Value::string(u"");
                  return platform::TextValue(history()[n]);
              });
              return list;
          }()),
          false);
    entry("RipplingWaterObject", single(g.PicRipplingWater), false);
    // The two arrays get a loader each, with the member pointers swapped, and each loader records
    // only the elements it loaded into its own array.
    entry("AnimatedGifObject",
          vb::Ref<vb::Object>(ControlArray(Widgets(g, &player::Game::AniGif), PairedArrayLoader(g, &player::Game::AniGif, &player::Game::AniGifBox))), false);
    entry("AnimatedGifCanvasObject",
          vb::Ref<vb::Object>(ControlArray(Widgets(g, &player::Game::AniGifBox), PairedArrayLoader(g, &player::Game::AniGifBox, &player::Game::AniGif))),
          false);
    entry("ScriptControlObject", vb::Ref<vb::Object>(platform::MakeScriptControlObject(host_.ScriptControl())), false);
    entry("ScriptControl2Object", vb::Ref<vb::Object>(platform::MakeScriptControlObject(host_.ScriptControl2())), false);
    entry("TimedEventObject", vb::Ref<vb::Object>(TimedEventArray(hostLink_)), false);
    // This first window object knows only the entries made so far. It holds the place of
    // WindowObject in the list until the final one exists.
    software_ = vb::Ref<vb::Object>(new WindowObject(g, objects_));
    entry("WindowObject", software_, false);
    entry("ExitMenuObject", vb::Ref<vb::Object>(MenuObject(g.mnuExit)), false);
    entry("SaveMenuObject", vb::Ref<vb::Object>(MenuObject(g.mnuSaveGame)), false);
    entry("LoadMenuObject", vb::Ref<vb::Object>(MenuObject(g.mnuLoadGame)), false);
    // For these two menus the wrapped entry is the one that opens the menu, so both menus must
    // exist by now.
    entry("OptionsMenuObject", vb::Ref<vb::Object>(MenuObject(g.mnuOptions->menuAction())), false);
    entry("DebugMenuObject", vb::Ref<vb::Object>(MenuObject(g.mnuDebug->menuAction())), false);
    entry("DisableEffectsMenuObject", vb::Ref<vb::Object>(MenuObject(g.mnuDisableEffects)), false);
    entry("TransitionsMenuObject", vb::Ref<vb::Object>(MenuObject(g.mnuDisableTransitions)), false);
    // The window's members name the menus too, which were added after it.
    software_ = vb::Ref<vb::Object>(new WindowObject(g, objects_));
    // Seven menu entries follow WindowObject, which puts it eighth from the end. Whoever adds or
    // removes an entry after it must change this number, or another object gets overwritten. The
    // final window object took its copy of the list before this line, so it holds the first window
    // object and not itself, and no reference cycle arises.
    objects_[objects_.size() - 8].object = software_;
}

// An empty list means that nothing has been built yet; later calls return the same objects.
QList<host::GameScriptObject> ScriptHostGameObjects::GameObjects()
{
    if (objects_.isEmpty())
        build();
    return objects_;
}

// Builds first if needed, because the window object it returns is only set there. It is the same
// object that the list holds as WindowObject.
host::GameScriptObject ScriptHostGameObjects::SoftwareObjects()
{
    if (objects_.isEmpty())
        build();
    return host::GameScriptObject{QStringLiteral("SoftwareObjects"), software_, true};
}

// Nothing means that the value is no control of these classes or belongs to no loadable array, as
// with a hotspot. False means that the element is gone or its loader refused, true that it was
// loaded or unloaded.
std::optional<bool> ScriptHostGameObjects::LoadControl(const vb::Value& control, bool load)
{
    const vb::Value& value = control.deref();
    if (!value.isObject() || !value.asObject())
        return std::nullopt;
    auto* object = dynamic_cast<ControlObject*>(value.asObject());
    if (!object || !object->loader)
        return std::nullopt;
    return object->widget() && object->loader(object->index(), load);
}

// Casts to the interface and not to ControlObject, so every script object that implements it is
// accepted. The result is null for any other value and may be null when the control has gone, so
// callers must test it.
QWidget* ScriptHostGameObjects::WidgetOf(const vb::Value& control)
{
    const vb::Value& value = control.deref();
    if (!value.isObject() || !value.asObject())
        return nullptr;
    auto* object = dynamic_cast<WidgetScriptObject*>(value.asObject());
    return object ? object->widget() : nullptr;
}

} // namespace scripting
