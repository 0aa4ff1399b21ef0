// The style that reads the menu bar's overflow arrows only when they are first needed: a menu bar
// made and shown reads none, and the arrows then draw exactly what the style behind draws.
#include "platform/DeferredIcons.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStyleFactory>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using platform::DeferredIconStyle;

namespace {

// Every picture the icon gives, by size, mode and state, as images.
void ExpectSamePictures(const QIcon& deferred, const QIcon& direct, const char* what)
{
    SCOPED_TRACE(what);
    const QList<QSize> sizes = direct.availableSizes();
    // A fatal check leaves only this helper: the test that called it carries on with its next
    // line.
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_EQ(deferred.availableSizes(), sizes);
    EXPECT_FALSE(deferred.isNull());
    // The two added sizes are asked for whatever the style lists, so requests that need not match
    // a stored picture are compared too.
    for (const QSize& size : sizes + QList<QSize>{QSize(12, 12), QSize(64, 64)}) {
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
            EXPECT_EQ(deferred.actualSize(size, mode), direct.actualSize(size, mode));
            EXPECT_EQ(deferred.pixmap(size, mode).toImage(), direct.pixmap(size, mode).toImage())
                << size.width() << "x" << size.height() << " mode " << mode;
        }
    }
}

// The application style is shared by the whole process, so its name is kept and a new style of
// that name is set after each test. setStyle takes ownership and deletes the style it replaces, so
// a pointer to the old one must not be kept.
class DeferredIcons : public ::testing::Test {
protected:
    void SetUp() override { styleName = QApplication::style()->name(); }
    void TearDown() override { QApplication::setStyle(QStyleFactory::create(styleName)); }
    QString styleName;
};

} // namespace

TEST_F(DeferredIcons, AMenuBarReadsNoArrowUntilItIsDrawnAndThenTheSamePictures)
{
    // The style must be in place before the window is made, since the menu bar asks the style for
    // its overflow icon while it is being built.
    platform::DeferStandardIcons();
    ASSERT_NE(dynamic_cast<DeferredIconStyle*>(QApplication::style()), nullptr);
    // The count is static and runs on across tests, so the checks compare with a starting value,
    // not with zero.
    const int readBefore = DeferredIconStyle::IconsRead();

    QMainWindow window;
    QMenuBar* bar = window.menuBar();
    bar->addAction(QStringLiteral("Exit"));
    bar->addMenu(QStringLiteral("Options"))->addAction(QStringLiteral("Disable Transitions"));
    window.resize(320, 200);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(DeferredIconStyle::IconsRead(), readBefore);

    const auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(overflow, nullptr);
    const std::unique_ptr<QStyle> behind(QStyleFactory::create(styleName));
    ExpectSamePictures(overflow->icon(), behind->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton),
                       "menu bar overflow");
    // All the size and picture requests made in the comparison add up to a single read.
    EXPECT_EQ(DeferredIconStyle::IconsRead(), readBefore + 1);

    // A copy of a read icon reads nothing again.
    const QIcon copy = overflow->icon();
    copy.pixmap(16, 16);
    EXPECT_EQ(DeferredIconStyle::IconsRead(), readBefore + 1);
}

TEST_F(DeferredIcons, BothArrowsWaitAndEveryOtherIconIsTheStyleBehinds)
{
    const std::unique_ptr<DeferredIconStyle> style(DeferredIconStyle::Create(styleName));
    ASSERT_NE(style, nullptr);
    const std::unique_ptr<QStyle> behind(QStyleFactory::create(styleName));
    const struct {
        QStyle::StandardPixmap icon;
        const char* name;
        bool waits;
    } cases[] = {
        {QStyle::SP_ToolBarHorizontalExtensionButton, "horizontal arrow", true},
        {QStyle::SP_ToolBarVerticalExtensionButton, "vertical arrow", true},
        {QStyle::SP_MessageBoxWarning, "warning", false},
        {QStyle::SP_DialogOkButton, "OK", false},
    };
    for (const auto& c : cases) {
        const int readBefore = DeferredIconStyle::IconsRead();
        const QIcon icon = style->standardIcon(c.icon);
        // Handing out an icon adds nothing to the count in any of the cases; the comparison after
        // it then adds one for an arrow and none for the warning or OK icon.
        EXPECT_EQ(DeferredIconStyle::IconsRead(), readBefore) << c.name;
        ExpectSamePictures(icon, behind->standardIcon(c.icon), c.name);
        EXPECT_EQ(DeferredIconStyle::IconsRead(), readBefore + (c.waits ? 1 : 0)) << c.name;
    }
    // An unknown style name gives null, so a caller has to test the result before use.
    EXPECT_EQ(DeferredIconStyle::Create(QStringLiteral("no such style")), nullptr);
}
