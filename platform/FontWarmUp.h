#pragma once
// The system's font configuration (its rule files and font caches) is read, and Qt's font database
// (the list of installed fonts) filled, when the first text is laid out, which costs a program's
// start several milliseconds. FontConfigurationWarmUp reads the configuration on a thread of its
// own while the program connects to the display, and once the application object is made, fills
// the font database there while the program builds its first window.
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

class FontConfigurationWarmUp {
public:
    FontConfigurationWarmUp();
    // Lets the thread go without filling the database when applicationMade was not called, and
    // waits for it.
    ~FontConfigurationWarmUp();
    FontConfigurationWarmUp(const FontConfigurationWarmUp&) = delete;
    FontConfigurationWarmUp& operator=(const FontConfigurationWarmUp&) = delete;

    // Waits until the configuration is read (at once when it already is). Call it before the
    // first window is made, so the two threads do not both read it.
    void wait();
    // Call once the QGuiApplication is made (after wait): the thread then fills the font
    // database. Text laid out meanwhile waits for the database where it needs it.
    void applicationMade();
    // Waits for the thread to end; call it before the application object goes.
    void finish();
    // After finish: whether the thread filled the font database (not when it was let go first).
    bool filledDatabase() const { return filled_; }

private:
    enum class Stage { ReadingConfiguration, ConfigurationRead, ApplicationMade, Cancelled };
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    Stage stage_ = Stage::ReadingConfiguration;
    bool filled_ = false;
    std::thread thread_;
};

} // namespace platform
