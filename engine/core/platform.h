#pragma once

#include "engine/core/vec2.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mogu {

// One input record from the window, in the form the engine's app layer consumes. The SDL
// platform makes them from SDL events; the headless platform takes them from a test, so a
// recorded sequence replays exactly.
struct InputEvent {
    enum class Kind {
        MouseMove,   // pos, delta
        MouseDown,   // button
        MouseUp,     // button
        KeyDown,     // key, repeat
        KeyUp,       // key
        Wheel,       // delta
        ContextMenu, // nothing
        Visibility,  // visible; acts at once, never queued
        Focus,       // focused
        Resize,      // the surface's displayed size changed
    };
    Kind kind = Kind::MouseMove;
    // A UI Events key value: "Enter", " ", "ArrowLeft", "F1", "a", "A", "Shift", ...
    std::string key;
    bool repeat = false;
    // 0 left, 1 middle, 2 right, 3 back, 4 forward.
    int button = 0;
    // Pointer offset from the surface's top-left corner, in logical pixels.
    Vec2 pos;
    // Pointer movement, or wheel deltas.
    Vec2 delta;
    bool visible = true;
    bool focused = true;
};

// Pulled by the audio device from its own thread: fill `frames` interleaved stereo frames.
class AudioSource {
  public:
    virtual ~AudioSource() = default;
    virtual void mix(float* out, int frames) = 0;
};

// A rectangle of the window in device pixels, measured from its bottom-left corner as the
// GL measures.
struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
};

// The services the engine needs from its host: clock, frame pacing, window events, GL
// context, cursor, audio device, the embedded files and stderr. Engine code sees only this.
class Platform {
  public:
    virtual ~Platform() = default;

    // Milliseconds of a monotonic clock since the platform started (the time origin).
    virtual double now() const = 0;

    // Called once per display refresh with the timestamp in milliseconds. The engine sets it
    // once; the platform keeps calling it, hidden or not, until the process ends.
    virtual void setFrameCallback(std::function<void(double timestampMs)> cb) = 0;
    // Receives every input record in arrival order, between frames.
    virtual void setInputSink(std::function<void(const InputEvent&)> sink) = 0;

    virtual bool isVisible() const = 0;
    virtual bool isFocused() const = 0;
    virtual void focus() = 0;

    // The surface's size in logical pixels and its drawable size in device pixels.
    virtual int logicalWidth() const = 0;
    virtual int logicalHeight() const = 0;
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;

    // OpenGL ES 2.0 entry points of the current context.
    virtual void* glProcAddress(const char* name) = 0;

    // Whether the window's buffer still holds, pixel for pixel, the last frame presented, so
    // that this frame may draw only what changed and name it with presentRects. Asked at a
    // frame's start; false where a swap leaves the buffer undefined, and after anything that
    // may have lost the window's pixels (shown again, exposed, resized).
    virtual bool windowKeepsFrame() const { return false; }
    // Called during a frame begun with windowKeepsFrame(): only these parts of the window
    // changed, and only they are presented (none: nothing is). Calls within one frame add up
    // (an error screen may be drawn in the frame that failed). A frame that does not call it
    // is presented whole.
    virtual void presentRects(std::span<const WindowRect> rects) { (void)rects; }

    // Cursor keyword: "default", "pointer", "move", "text", "crosshair", "wait",
    // "not-allowed"; unknown keywords show the arrow.
    virtual void setCursor(std::string_view keyword) = 0;

    // Opens the audio output and starts pulling from `source`. Returns the sample rate. When
    // no device can be opened, a silent output still pulls in real time.
    virtual int openAudio(AudioSource* source) = 0;
    // Pauses or resumes pulling (the mixer's clock stands still while paused).
    virtual void pauseAudio(bool paused) = 0;
    // Held around changes the mixer must not see half-done.
    virtual void lockAudio() = 0;
    virtual void unlockAudio() = 0;

    // The bytes served for `url` as written ("./assets/x.png", "/assets/x.png") by the
    // embedded asset table's request rules; nothing when the path is not in the table.
    virtual std::optional<std::vector<uint8_t>> fetch(std::string_view url) = 0;
    // The generic "monospace" family's font file.
    virtual std::span<const uint8_t> monospaceFont() = 0;

    // One line to the standard error stream (no trailing newline needed).
    virtual void writeStderr(std::string_view line) = 0;

    // Threads the engine may start to fetch and decode assets. A host without threads (a
    // browser page without shared memory) says 0: loading then runs in short slices between
    // frames on the main thread.
    virtual int loaderThreads() const { return 1; }

    // Hands memory freed inside the process back to the system where the C library keeps it
    // (holes left between blocks still in use). Called after bursts of freeing: the shader
    // compiler's release, loads delivered.
    virtual void returnFreedMemory() {}
};

} // namespace mogu
