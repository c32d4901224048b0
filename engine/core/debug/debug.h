#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace mogu {

class AppInput;
class EngineCore;

// One line of the debug log; `time` is the game time it was added at.
struct LogEntry {
    std::string msg;
    bool error = false;
    double time = 0;
};

// The debug record: inspect mode, the time scale and pause that the frame loop honours, the
// counters shown by the overlay, and the log. Lives as long as the engine; scene switches
// keep it.
class Debug {
  public:
    // Reads like a flag; writing it also tells the pause hook (the sound suspends or resumes).
    class PausedFlag {
      public:
        operator bool() const { return value_; }
        PausedFlag& operator=(bool paused);

      private:
        friend class Debug;
        explicit PausedFlag(Debug& debug) : debug_(debug) {}
        Debug& debug_;
        bool value_ = false;
    };

    explicit Debug(EngineCore& engine);
    Debug(const Debug&) = delete;
    Debug& operator=(const Debug&) = delete;

    bool inspect = false;
    double timeScale = 1;
    bool showLog = true;
    PausedFlag paused{*this};
    // The log's length and age limits.
    int logMax = 8;
    double logTime = 4;
    // Called with the new value whenever `paused` is written.
    void onPauseChange(std::function<void(bool paused)> fn) { onPauseChange_ = std::move(fn); }

    int fps() const;
    uint64_t numFrames() const;
    // Draw calls of the last frame.
    int drawCalls() const;
    // Objects in the tree, the root not counted.
    int numObjects() const;
    // The info box's lines for the object under the mouse (the first in pre-order whose
    // area is hovered); empty when there is none.
    std::vector<std::string> infoLines() const;
    // One update pass of the whole tree at once, paused or not.
    void stepFrame();

    void log(std::string msg);
    void error(std::string msg);
    void clearLog() { log_.clear(); }
    // Newest first.
    const std::deque<LogEntry>& logEntries() const { return log_; }
    // Drops the entries that have reached the log's age limit.
    void expireLog();

    // F1 inspect, F2 clear log, F7/F9 slower/faster, F8 pause, F10 step. The app event hub
    // loses them at every scene switch, so the engine registers them again.
    void registerKeys(AppInput& input);

  private:
    void add(LogEntry entry);

    EngineCore& engine_;
    std::deque<LogEntry> log_;
    std::function<void(bool)> onPauseChange_;
};

// The time scale one key press away: clamped to 0..2, then rounded to one decimal so that
// repeated steps of 0.2 land exactly on 0, 0.2, ..., 2.
double stepTimeScale(double timeScale, double step);

} // namespace mogu
