#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace mogu {

// Background loading: work (fetching, decoding) runs on a few loader threads; what each piece
// of work returns is an action delivered on the main thread by `pump`, between frames.
// With no threads the work runs inside `pump` instead, a slice of at most about
// `kSliceMs` per call (always at least one piece), so a frame is never held long.
class LoadQueue {
  public:
    using Delivery = std::function<void()>;
    using Work = std::function<Delivery()>;
    static constexpr double kSliceMs = 8;

    explicit LoadQueue(int threads = 2);
    ~LoadQueue();
    LoadQueue(const LoadQueue&) = delete;
    LoadQueue& operator=(const LoadQueue&) = delete;

    // Queues `work` for a loader thread. When the work throws, `ifThrown` (made beforehand, so
    // it is there even when memory has run out) is delivered in place of its action.
    void post(Work work, Delivery ifThrown = {});
    // Queues an action for the next pump without any background work.
    void deliver(Delivery action);
    // Runs the delivered actions on the calling thread, in delivery order; actions delivered
    // while it runs wait for the next pump.
    void pump();
    // Blocks until every queued piece of work has finished and delivered its action.
    void waitIdle();
    // Work queued or running, and deliveries not yet pumped.
    bool busy() const;

  private:
    void run();
    // Takes the next job and runs it, delivering its action; false when there was none.
    bool runOne(std::unique_lock<std::mutex>& lock);
    void runSlice();

    mutable std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable idle_;
    struct Job {
        Work work;
        Delivery ifThrown;
    };
    std::deque<Job> work_;
    std::vector<Delivery> done_;
    int running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace mogu
