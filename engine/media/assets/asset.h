#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mogu {

// Where a failure goes when its asset has no error handler: logged, never raised further.
using UnhandledSink = std::function<void(const std::string& message)>;

// One loadable thing: pending, then ready (data set) or failed (error set), never back.
// Only the loader settles it, and only between frames, never inside the call that started
// the load.
template <class T> class Asset {
  public:
    using LoadFn = std::function<void(const T&)>;
    using ErrorFn = std::function<void(const std::string&)>;
    using FinishFn = std::function<void()>;

    explicit Asset(UnhandledSink unhandled = {}) : unhandled_(std::move(unhandled)) {}

    // A ready-made asset: data and loaded set at construction.
    static std::shared_ptr<Asset> loaded(T data) {
        auto a = std::make_shared<Asset>();
        a->data_ = std::move(data);
        a->loaded_ = true;
        return a;
    }

    bool loaded() const { return loaded_; }
    const std::optional<T>& data() const { return data_; }
    const std::optional<std::string>& error() const { return error_; }

    // Each runs at once when the asset has already settled the matching way, else waits.
    // Once settled the other way it can never run, so it is not kept.
    Asset& onLoad(LoadFn fn) {
        if (!loaded_)
            loadFns_.push_back(std::move(fn));
        else if (data_)
            fn(*data_);
        return *this;
    }
    Asset& onError(ErrorFn fn) {
        if (!loaded_)
            errorFns_.push_back(std::move(fn));
        else if (error_)
            fn(*error_);
        return *this;
    }
    Asset& onFinish(FinishFn fn) {
        if (loaded_)
            fn();
        else
            finishFns_.push_back(std::move(fn));
        return *this;
    }
    Asset& then(LoadFn fn) { return onLoad(std::move(fn)); }
    Asset& catch_(ErrorFn fn) { return onError(std::move(fn)); }
    Asset& finally(FinishFn fn) { return onFinish(std::move(fn)); }

    // Settlement, run by the loader on the main thread. A load handler that throws turns the
    // success into a failure (the data stays).
    void resolve(T value) {
        if (loaded_) return;
        data_ = std::move(value);
        try {
            // By index: handlers added while the walk runs are called in it.
            for (std::size_t i = 0; i < loadFns_.size(); ++i) {
                auto fn = loadFns_[i];
                fn(*data_);
            }
        } catch (const std::exception& e) {
            fail(e.what());
            return;
        }
        finish();
    }
    void reject(std::string message) {
        if (loaded_) return;
        fail(std::move(message));
    }

  private:
    void fail(std::string message) {
        error_ = std::move(message);
        if (errorFns_.empty()) {
            report(*error_);
        } else {
            for (std::size_t i = 0; i < errorFns_.size(); ++i) {
                auto fn = errorFns_[i];
                guarded([&] { fn(*error_); });
            }
        }
        finish();
    }
    void finish() {
        for (std::size_t i = 0; i < finishFns_.size(); ++i) {
            auto fn = finishFns_[i];
            guarded(fn);
        }
        loaded_ = true;
        loadFns_.clear();
        errorFns_.clear();
        finishFns_.clear();
    }
    // A handler's own failure cannot reach anyone who asked for it; it is logged.
    template <class F> void guarded(F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            report(e.what());
        }
    }
    void report(const std::string& message) {
        if (unhandled_) unhandled_(message);
    }

    UnhandledSink unhandled_;
    bool loaded_ = false;
    std::optional<T> data_;
    std::optional<std::string> error_;
    std::vector<LoadFn> loadFns_;
    std::vector<ErrorFn> errorFns_;
    std::vector<FinishFn> finishFns_;
};

template <class T> using AssetPtr = std::shared_ptr<Asset<T>>;

} // namespace mogu
