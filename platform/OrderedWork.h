#pragma once
// Work items done on a fixed set of threads and handed back in the order they were given: the
// caller pushes items while the workers transform earlier ones, and receives finished ones in
// order through its sink on its own thread. At most `window` items are in flight, so memory stays
// bounded, and no thread waits at a barrier between batches.
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

template <typename Item>
class OrderedWork {
public:
    using Transform = std::function<void(Item&)>; // runs on a worker thread
    using Sink = std::function<void(Item&)>;      // runs on the caller's thread, in order

    OrderedWork(int threads, std::size_t window, Transform transform, Sink sink)
        : window_(window < 1 ? 1 : window), transform_(std::move(transform)), sink_(std::move(sink))
    {
        for (int t = 0; t < (threads < 1 ? 1 : threads); ++t)
            workers_.emplace_back([this] { work(); });
    }
    ~OrderedWork() { stop(); }
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    // Hands finished items to the sink as long as the window is full, then queues this one. A
    // failure of the transform, or of the sink, is thrown here.
    void push(Item item)
    {
        std::unique_lock lock(mutex_);
        deliver(lock, window_);
        slots_.push_back(Slot{std::move(item), false, nullptr});
        ready_.notify_one();
    }

    // Hands every remaining item to the sink.
    void finish()
    {
        std::unique_lock lock(mutex_);
        deliver(lock, 1);
    }

private:
    struct Slot {
        Item item;
        bool done;
        std::exception_ptr failure;
    };

    // Delivers finished items in order until fewer than limit are in flight.
    void deliver(std::unique_lock<std::mutex>& lock, std::size_t limit)
    {
        for (;;) {
            while (!slots_.empty() && slots_.front().done) {
                Slot slot = std::move(slots_.front());
                slots_.pop_front();
                --next_;
                if (slot.failure)
                    std::rethrow_exception(slot.failure);
                lock.unlock();
                sink_(slot.item);
                lock.lock();
            }
            if (slots_.size() < limit)
                return;
            finished_.wait(lock);
        }
    }

    void work()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            ready_.wait(lock, [this] { return stopping_ || next_ < slots_.size(); });
            if (stopping_)
                return;
            // Elements of a deque keep their place while others are added at the back or
            // removed from the front, and a slot is only removed once it is done.
            Slot& slot = slots_[next_++];
            lock.unlock();
            std::exception_ptr failure;
            try {
                transform_(slot.item);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            slot.failure = failure;
            slot.done = true;
            finished_.notify_one();
        }
    }

    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
    }

    const std::size_t window_;
    Transform transform_;
    Sink sink_;
    std::mutex mutex_;
    std::condition_variable ready_;    // an item waits for a worker, or stopping
    std::condition_variable finished_; // a worker finished an item
    std::deque<Slot> slots_;           // in flight, in order
    std::size_t next_ = 0;             // the first slot no worker has taken
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace platform
