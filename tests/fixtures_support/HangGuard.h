#pragma once
// Guards a step that must return: when it has not returned by the deadline, the test program
// ends at once with a line naming the step, so a hang fails its test instead of holding the run.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace fixtures {

class HangGuard {
public:
    explicit HangGuard(std::string step, std::chrono::seconds deadline = std::chrono::seconds(120))
        : step_(std::move(step))
        , watcher_([this, deadline] {
            std::unique_lock lock(mutex_);
            if (!released_.wait_for(lock, deadline, [this] { return done_; })) {
                std::fprintf(stderr, "HANG: \"%s\" did not return within %lld s\n", step_.c_str(),
                             static_cast<long long>(deadline.count()));
                std::fflush(stderr);
                std::_Exit(1);
            }
        })
    {
    }
    ~HangGuard()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        released_.notify_one();
        watcher_.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::string step_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool done_ = false;
    std::thread watcher_;
};

} // namespace fixtures
