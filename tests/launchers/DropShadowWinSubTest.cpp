/*
 * Tests how DropShadowWinSub puts a receiver's hooks around a window's own event handling. A test
 * registers event types to be seen before or after the window, attaches the subclasser with
 * Subclass, and sends events. The window and the receiver both write to one shared journal, so
 * comparing it with the expected list checks which calls were made and in what order. Other tests
 * cover repeated types, detaching, and who keeps the receiver alive.
 */
#include "launchers/DropShadowWinSub.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

using namespace launchers;

namespace {

// Types above QEvent::User don't collide with Qt's own events, and subtracting User gives the
// short numbers 1 to 3 seen in the journal.
const auto First = QEvent::Type(QEvent::User + 1);
const auto Second = QEvent::Type(QEvent::User + 2);
const auto Other = QEvent::Type(QEvent::User + 3);

// Shared by all windows and receivers of a test, so entries from different objects stay in the
// order of the calls. The fixture empties it before each test.
QStringList journal;

// A window whose own handling notes each event and reports it handled for First only.
class Window : public QObject {
public:
    bool event(QEvent* event) override
    {
        journal.append("window " + QString::number(event->type() - QEvent::User));
        return event->type() == First;
    }
};

class Receiver : public DropShadowIWinSub {
public:
    void Before(bool& bHandled, bool& lReturn, QObject*, QEvent* event) override
    {
        journal.append("before " + QString::number(event->type() - QEvent::User));
        if (handle) {
            bHandled = true;
            lReturn = true;
        }
    }
    void After(bool& lReturn, QObject*, QEvent* event) override
    {
        journal.append("after " + QString::number(event->type() - QEvent::User) + (lReturn ? " true" : " false"));
    }
    // When set, Before reports the event as handled with result true, through its two reference
    // parameters.
    bool handle = false;
};

void Send(QObject* window, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(window, &event);
}

class DropShadowWinSubTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    Window window_;
    std::shared_ptr<Receiver> receiver_ = std::make_shared<Receiver>();
};

TEST_F(DropShadowWinSubTest, BeforeAndAfterHooksRunAroundTheWindowsOwnHandling)
{
    DropShadowWinSub subclass;
    EXPECT_TRUE(subclass.AddBeforeMsgs({First}));
    EXPECT_TRUE(subclass.AddAfterMsgs({First, Second}));
    ASSERT_TRUE(subclass.Subclass(&window_, receiver_, false));
    Send(&window_, First);
    Send(&window_, Second);
    Send(&window_, Other);
    // First is registered for both hooks, Second only for the after hook, and Other for neither,
    // so Other reaches just the window. The true or false noted by After is the value the window's
    // own event() returned.
    EXPECT_EQ(journal, (QStringList{"before 1", "window 1", "after 1 true", "window 2", "after 2 false", "window 3"}));
}

TEST_F(DropShadowWinSubTest, HandledBeforeKeepsTheWindowFromTheEvent)
{
    DropShadowWinSub subclass;
    subclass.AddBeforeMsgs({First});
    subclass.AddAfterMsgs({First});
    subclass.Subclass(&window_, receiver_, false);
    receiver_->handle = true;
    QEvent event(First);
    // Events start out accepted, so the flag is cleared first to make the change visible. The
    // event is built here because Send keeps its own out of reach.
    event.setAccepted(false);
    QCoreApplication::sendEvent(&window_, &event);
    // The after hook is skipped as well, although First is registered for it.
    EXPECT_EQ(journal, QStringList{"before 1"});
    EXPECT_TRUE(event.isAccepted()); // lReturn became the result
}

TEST_F(DropShadowWinSubTest, RepeatedMessagesAreRefusedAndTheRestAdded)
{
    DropShadowWinSub subclass;
    EXPECT_TRUE(subclass.AddBeforeMsgs({First}));
    // The result is false because First is already registered, yet Second is still added, as the
    // journal shows.
    EXPECT_FALSE(subclass.AddBeforeMsgs({Second, First}));
    // A repeat within one call counts too: Other is added once, so "after 3" appears a single
    // time.
    EXPECT_FALSE(subclass.AddAfterMsgs({Other, Other}));
    subclass.Subclass(&window_, receiver_, false);
    Send(&window_, First);
    Send(&window_, Second);
    Send(&window_, Other);
    EXPECT_EQ(journal, (QStringList{"before 1", "window 1", "before 2", "window 2", "window 3", "after 3 false"}));
}

TEST_F(DropShadowWinSubTest, SubclassesOneWindowAtATimeAndUnsubclassesOnRelease)
{
    Window another;
    {
        DropShadowWinSub subclass;
        subclass.AddBeforeMsgs({First});
        EXPECT_FALSE(subclass.Unsubclass());
        EXPECT_TRUE(subclass.Subclass(&window_, receiver_, false));
        // A second window is refused while the first is attached, so its event below passes no
        // hook.
        EXPECT_FALSE(subclass.Subclass(&another, receiver_, false));
        Send(&another, First);
        EXPECT_EQ(journal, QStringList{"window 1"});
        EXPECT_TRUE(subclass.Unsubclass());
        EXPECT_FALSE(subclass.Unsubclass());
        // Detaching frees the subclasser for another window. It is left attached here so that the
        // end of the block has to release it.
        EXPECT_TRUE(subclass.Subclass(&another, receiver_, false));
    }
    journal.clear();
    Send(&another, First); // the released subclasser is gone from the window
    Send(&window_, First);
    EXPECT_EQ(journal, (QStringList{"window 1", "window 1"}));
}

TEST_F(DropShadowWinSubTest, UnsubclassLeavesALaterFilterInPlace)
{
    DropShadowWinSub first;
    DropShadowWinSub later;
    auto laterReceiver = std::make_shared<Receiver>();
    first.AddBeforeMsgs({First});
    later.AddAfterMsgs({First});
    first.Subclass(&window_, receiver_, false);
    later.Subclass(&window_, laterReceiver, false);
    // Both subclassers sit on the same window, and detaching the first must take away its own hook
    // only.
    first.Unsubclass();
    Send(&window_, First);
    EXPECT_EQ(journal, (QStringList{"window 1", "after 1 true"}));
}

TEST_F(DropShadowWinSubTest, CountedReferenceKeepsTheReceiverAliveAndAWeakOneDoesNot)
{
    DropShadowWinSub strong;
    DropShadowWinSub weak;
    // Declared after weak and so destroyed before it: weak is still attached when its window goes.
    Window other;
    std::weak_ptr<Receiver> watch = receiver_;
    auto weakReceiver = std::make_shared<Receiver>();
    std::weak_ptr<Receiver> weakWatch = weakReceiver;
    strong.AddBeforeMsgs({First});
    weak.AddBeforeMsgs({First});
    strong.Subclass(&window_, receiver_, false);
    weak.Subclass(&other, weakReceiver, true);
    // With the test's own references dropped, only what the subclassers hold can keep the
    // receivers alive. The third argument of Subclass decides this: false holds a counted
    // reference, true a weak one.
    receiver_.reset();
    weakReceiver.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_TRUE(weakWatch.expired());
    Send(&other, First); // a receiver that is gone is not called
    EXPECT_EQ(journal, QStringList{"window 1"});
    strong.Unsubclass();
    EXPECT_TRUE(watch.expired());
}

} // namespace
