#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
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
    // Bytes held for deliveries at once, by default (see `hold`): a picture or two. What is
    // held lives beside the sheets, also while one grows and briefly has two storages.
    static constexpr std::size_t kHeldBytes = std::size_t(2) << 20;
    static constexpr double kSliceMs = 8;
    // A share of what deliveries hold, given back when the last copy goes.
    using Hold = std::shared_ptr<void>;

    explicit LoadQueue(int threads = 2, std::size_t heldBytes = kHeldBytes);
    ~LoadQueue();
    LoadQueue(const LoadQueue&) = delete;
    LoadQueue& operator=(const LoadQueue&) = delete;

    // Queues `work` for a loader thread. When the work throws, `ifThrown` (made beforehand, so
    // it is there even when memory has run out) is delivered in place of its action.
    void post(Work work, Delivery ifThrown = {});
    // Queues an action for the next pump without any background work.
    void deliver(Delivery action);
    // Runs the delivered actions on the calling thread, in delivery order; actions delivered
    // while it runs wait for the next pump. Each action, and what it holds, goes as soon as it
    // has run. True when there were any.
    bool pump();
    // For work about to make `bytes` (decoded pixels, say) for its delivery: blocks the loader
    // thread while holding them would pass the limit and something else is held, so work
    // does not run far ahead of the pumps that let its results go. Keep the returned hold in
    // the delivery. Never blocks without loader threads, nor while `waitIdle` waits.
    Hold hold(std::size_t bytes);
    // Bytes held now.
    std::size_t heldBytes() const;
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
    std::condition_variable released_;
    struct Job {
        Work work;
        Delivery ifThrown;
    };
    std::deque<Job> work_;
    std::vector<Delivery> done_;
    int running_ = 0;
    bool stopping_ = false;
    std::size_t heldLimit_;
    std::size_t held_ = 0;
    int draining_ = 0; // waitIdle callers
    std::vector<std::thread> threads_;
};

} // namespace mogu
