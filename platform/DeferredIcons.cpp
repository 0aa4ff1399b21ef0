/*
 * Puts a proxy in front of a widget style so that two toolbar arrow icons are fetched only on
 * first use. The proxy answers a request for them with an icon whose engine remembers the style,
 * the icon wanted and the widget. The first call that needs a picture, size or name makes the
 * engine fetch the real icon, and later calls use the stored one.
 */
#include "platform/DeferredIcons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QStyleFactory>
#include <QWidget>
#include <atomic>

namespace platform {

namespace {

std::atomic<int> iconsRead{0};

// An icon read from its style the first time anything needs its pictures or sizes.
class DeferredIconEngine final : public QIconEngine {
public:
    DeferredIconEngine(QStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
        : style_(style), which_(which), widget_(const_cast<QWidget*>(widget)) // watched, never changed
    {
    }

    // A copy made before the first read fetches the icon itself and adds to the count again; one
    // made later carries the icon along.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }

private:
    const QIcon& icon()
    {
        if (!read_) {
            read_ = true;
            ++iconsRead;
            // The engine can outlive the style or the widget, and the guarded pointers turn null
            // when those are destroyed. Without a style the icon stays null, and since the read is
            // already marked it is not tried again.
            if (style_)
                icon_ = style_->standardIcon(which_, nullptr, widget_.data());
        }
        return icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    QPointer<QWidget> widget_;
    bool read_ = false;
    QIcon icon_;
};

} // namespace

DeferredIconStyle* DeferredIconStyle::Create(const QString& styleName)
{
    QStyle* behind = QStyleFactory::create(styleName);
    return behind ? new DeferredIconStyle(behind) : nullptr;
}

QIcon DeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    // An option lives only for the call, so only icons asked for without one wait.
    if (option == nullptr && (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton))
        return QIcon(new DeferredIconEngine(baseStyle(), icon, widget));
    return QProxyStyle::standardIcon(icon, option, widget);
}

int DeferredIconStyle::IconsRead()
{
    return iconsRead;
}

void DeferStandardIcons()
{
    // A proxy style takes ownership of the style behind it, and setStyle deletes the style it
    // replaces, so the proxy gets a new instance of the same name instead of the current object.
    // If the name cannot be created, the style stays as it is.
    if (DeferredIconStyle* style = DeferredIconStyle::Create(QApplication::style()->name()))
        QApplication::setStyle(style);
}

} // namespace platform
