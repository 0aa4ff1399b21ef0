#pragma once
// The system's font configuration (its rule files and font caches) is read when the first text is
// laid out, which costs a program's start several milliseconds. FontConfigurationWarmUp reads it
// on a thread of its own while the program does other start-up work; the text laid out later
// finds it ready.
#include <thread>

namespace platform {

class FontConfigurationWarmUp {
public:
    FontConfigurationWarmUp();
    ~FontConfigurationWarmUp();
    FontConfigurationWarmUp(const FontConfigurationWarmUp&) = delete;
    FontConfigurationWarmUp& operator=(const FontConfigurationWarmUp&) = delete;

    // Waits until the configuration is read (at once when it already is). Call it before the
    // first window is made, so the two threads do not both read it.
    void wait();

private:
    std::thread thread_;
};

} // namespace platform
