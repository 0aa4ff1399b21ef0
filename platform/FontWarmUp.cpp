#include "platform/FontWarmUp.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>

namespace platform {

FontConfigurationWarmUp::FontConfigurationWarmUp() : thread_([this] { run(); }) {}

FontConfigurationWarmUp::~FontConfigurationWarmUp()
{
    finish();
}

void FontConfigurationWarmUp::run()
{
    // Reading the configuration is safe beside other threads; a failure here is met again, and
    // reported, where the text is laid out.
    FcInit();
    std::unique_lock lock(mutex_);
    if (stage_ == Stage::ReadingConfiguration)
        stage_ = Stage::ConfigurationRead;
    changed_.notify_all();
    changed_.wait(lock, [this] { return stage_ == Stage::ApplicationMade || stage_ == Stage::Cancelled; });
    if (stage_ == Stage::Cancelled)
        return;
    lock.unlock();
    // The database is shared by every thread and guarded by Qt; the first text of the window
    // finds it filled, or waits for it.
    filled_ = !QFontDatabase::families().isEmpty();
}

void FontConfigurationWarmUp::wait()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stage_ != Stage::ReadingConfiguration; });
}

void FontConfigurationWarmUp::applicationMade()
{
    wait();
    std::lock_guard lock(mutex_);
    if (stage_ == Stage::ConfigurationRead)
        stage_ = Stage::ApplicationMade;
    changed_.notify_all();
}

void FontConfigurationWarmUp::finish()
{
    {
        std::lock_guard lock(mutex_);
        if (stage_ != Stage::ApplicationMade)
            stage_ = Stage::Cancelled;
        changed_.notify_all();
    }
    if (thread_.joinable())
        thread_.join();
}

} // namespace platform
