// The sound output that sound and MIDI files share: a message its pipeline posts wakes the player's
// command loop, and the loop finds it there, however soon it looks.
#include "platform/media/PlayerReport.h"
#include "platform/media/PlayerWatch.h"
#include "platform/media/SoundOutput.h"
#include "platform/media/SoundSink.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace platform::media;

namespace {

// A command loop that looks at the output the moment it is woken, on the thread that woke it.
class LookingAtOnce : public PlayerLink {
public:
    quint64 load() const override { return 1; }
    void tellError(const QString&, std::optional<quint64>) override {}
    void tellEnd(std::optional<quint64>) override {}
    PlayerReport& report() override { return report_; }
    CommandLedger& ledger() override { return ledger_; }
    const std::weak_ptr<WorkerListener>& listener() const override { return listener_; }
    void wake() override
    {
        if (look)
            look();
    }
    std::function<void()> look;

private:
    PlayerReport report_;
    CommandLedger ledger_;
    std::weak_ptr<WorkerListener> listener_;
};

TEST(SoundOutput, AMessageThatWakesTheLoopIsThereWhenItLooks)
{
    ASSERT_TRUE(gst_init_check(nullptr, nullptr, nullptr));
    SetSoundSinkForTests("fakesink");
    LookingAtOnce link;
    SoundOutput output(link);
    ASSERT_TRUE(output.make(
        [](GstElement* sink) {
            GstElement* pipeline = gst_pipeline_new(nullptr);
            gst_bin_add(GST_BIN(pipeline), sink);
            return pipeline;
        },
        GST_MESSAGE_APPLICATION));
    int seen = 0;
    link.look = [&] {
        output.readBus(1, GST_MESSAGE_APPLICATION, [&seen](GstMessage*, bool) { ++seen; }, {});
    };
    // Posted from threads of their own, as streaming threads post.
    for (int posted = 1; posted <= 200; ++posted) {
        std::thread([&output] {
            gst_element_post_message(output.pipeline(),
                                     gst_message_new_application(nullptr, gst_structure_new_empty("passed")));
        }).join();
        ASSERT_EQ(seen, posted) << "the loop woken for message " << posted << " did not find it";
    }
    link.look = {};
    output.drop();
    SetSoundSinkForTests({});
}

} // namespace
