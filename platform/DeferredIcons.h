#pragma once
// A menu bar makes its hidden overflow button as it is made, and the button asks the style for its
// arrow icon at once. Reading that icon's picture looks for a reader among every image-format
// plugin the system has, and loads them all: tens of milliseconds of a program's start, before its
// first window shows, for an arrow that is drawn only when the menu bar runs out of room.
//
// DeferredIconStyle stands in front of the application's style and answers the overflow arrows
// with icons that ask the style behind only when they are first drawn or measured; they then
// give the same pixels. Everything else is the style behind's own.
#include <QProxyStyle>

namespace platform {

class DeferredIconStyle : public QProxyStyle {
public:
    // In front of a new instance of the style named; nullptr for an unknown name.
    static DeferredIconStyle* Create(const QString& styleName);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // How many deferred icons have been read from the style behind, in this program.
    static int IconsRead();

private:
    using QProxyStyle::QProxyStyle;
};

// Makes a DeferredIconStyle over the application's current style the application's style; call it
// once the application object is made and before the first window.
void DeferStandardIcons();

} // namespace platform
