/*
 * Runs queued work on loader threads, or inside pump when there are none, and keeps the resulting
 * actions for pump to run. One mutex guards the queues and counters, and it is let go while work
 * and actions run, so both may post or deliver more. Three condition variables signal new work,
 * finished work and released bytes.
 */
#include "engine/media/assets/load_queue.h"

#include <chrono>
#include <exception>

namespace mogu {

LoadQueue::LoadQueue(int threads, std::size_t heldBytes) : heldLimit_(heldBytes) {
    for (int i = 0; i < threads; ++i)
        threads_.emplace_back([this] { run(); });
}

LoadQueue::~LoadQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Queued work is dropped without its ifThrown action; a job already running is finished,
        // as join waits for it.
        work_.clear();
    }
    workReady_.notify_all();
    released_.notify_all();
    for (auto& t : threads_)
        t.join();
}

void LoadQueue::post(Work work, Delivery ifThrown) {
    {
        std::lock_guard lock(mutex_);
        work_.push_back({std::move(work), std::move(ifThrown)});
    }
    workReady_.notify_one();
}

void LoadQueue::deliver(Delivery action) {
    std::lock_guard lock(mutex_);
    done_.push_back(std::move(action));
}

bool LoadQueue::pump() {
    if (threads_.empty()) runSlice();
    std::vector<Delivery> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapped out under the lock but run outside it, since actions may post and a dropped Hold
        // locks mutex_ itself.
        batch.swap(done_);
    }
    for (auto& action : batch) {
        if (action) action();
        // A decoded picture delivered is not kept while the next one is packed.
        action = nullptr;
    }
    return !batch.empty();
}

LoadQueue::Hold LoadQueue::hold(std::size_t bytes) {
    std::unique_lock lock(mutex_);
    if (!threads_.empty())
        released_.wait(lock, [&] {
            // held_ == 0 lets through a picture larger than the whole limit: with 2 MiB allowed, 5
            // MiB passes alone, and the next request waits until it is released.
            return held_ == 0 || held_ + bytes <= heldLimit_ || stopping_ || draining_ > 0;
        });
    held_ += bytes;
    // The pointer is null yet the deleter still runs with the last copy, so a Hold must not be
    // tested for truth. The deleter uses this, so holds must not outlive the queue.
    return Hold(nullptr, [this, bytes](void*) {
        {
            std::lock_guard released(mutex_);
            held_ -= bytes;
        }
        released_.notify_all();
    });
}

std::size_t LoadQueue::heldBytes() const {
    std::lock_guard lock(mutex_);
    return held_;
}

void LoadQueue::waitIdle() {
    std::unique_lock lock(mutex_);
    if (threads_.empty()) {
        while (runOne(lock)) {
        }
        return;
    }
    // Nothing pumps meanwhile, so holds are not waited for.
    ++draining_;
    released_.notify_all();
    idle_.wait(lock, [this] { return work_.empty() && running_ == 0; });
    --draining_;
}

bool LoadQueue::busy() const {
    std::lock_guard lock(mutex_);
    return !work_.empty() || running_ > 0 || !done_.empty();
}

void LoadQueue::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        workReady_.wait(lock, [this] { return stopping_ || !work_.empty(); });
        if (stopping_) return;
        runOne(lock);
    }
}

void LoadQueue::runSlice() {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double, std::milli>(kSliceMs);
    std::unique_lock lock(mutex_);
    while (runOne(lock) && Clock::now() < end) {
    }
}

// Called with the lock held and returns with it held. running_ goes up before the lock is let go
// and down after the action is queued, so waitIdle cannot see a gap between them.
bool LoadQueue::runOne(std::unique_lock<std::mutex>& lock) {
    if (work_.empty()) return false;
    Job job = std::move(work_.front());
    work_.pop_front();
    ++running_;
    lock.unlock();
    Delivery action;
    try {
        action = job.work();
    } catch (...) {
        // Whoever waits on the work still hears of it; the loader carries on.
        action = std::move(job.ifThrown);
    }
    lock.lock();
    if (action) done_.push_back(std::move(action));
    --running_;
    idle_.notify_all();
    return true;
}

} // namespace mogu
