/*
 * Turns platform input into named events on the hub and into state that can be polled during a
 * frame. Most input is parked as one-shot "input" handlers; dispatch runs them, which updates the
 * state and raises the specific events, and then raises the held-down events. After the frame,
 * reset clears what belongs to that frame alone. Visibility skips the queue and reaches its
 * handlers straight from receive. The subscription methods listen on the same hub and unpack the
 * event arguments.
 */
#include "engine/core/app_input.h"

#include "engine/core/frame_loop.h"
#include "engine/core/platform.h"

#include <cctype>
#include <exception>

namespace mogu {

namespace {
// Code points in a UTF-8 text: continuation bytes do not start one.
size_t codePoints(const std::string& s) {
    size_t n = 0;
    // Bytes are read as unsigned so the mask test works on values above 127. The two bytes C3 A9
    // count as one: C3 starts a code point and A9 continues it.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
} // namespace

std::string keyName(const std::string& keyValue) {
    if (keyValue == " ") return "space";
    if (keyValue == "ArrowLeft") return "left";
    if (keyValue == "ArrowRight") return "right";
    if (keyValue == "ArrowUp") return "up";
    if (keyValue == "ArrowDown") return "down";
    std::string name = keyValue;
    // Works byte by byte; the cast is needed because tolower is undefined for negative char
    // values.
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::optional<std::string> buttonName(int button) {
    static const char* const names[] = {"left", "middle", "right", "back", "forward"};
    if (button < 0 || button > 4) return std::nullopt;
    return names[button];
}

// The hub and timing are held by reference and must outlive this object. Starting from the current
// window size lets a first Resize that changes nothing be ignored.
AppInput::AppInput(Platform& platform, EventHandler& hub, FrameTiming& timing)
    : platform_(platform), hub_(hub), timing_(timing), lastWidth_(platform.logicalWidth()),
      lastHeight_(platform.logicalHeight()) {
    platform_.setInputSink([this](const InputEvent& e) { receive(e); });
}

// The sink captures this, so it has to be removed before the object goes.
AppInput::~AppInput() {
    detach();
}

void AppInput::detach() {
    // Can be called early and again by the destructor; only the first call touches the platform's
    // sink.
    if (!attached_) return;
    attached_ = false;
    platform_.setInputSink({});
}

void AppInput::queue(std::function<void()> fn) {
    hub_.onOnce("input", [fn = std::move(fn)](const Args&) { fn(); });
}

void AppInput::receive(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::MouseMove:
        // Captures copies, because the event is only a reference and the handler runs later, at
        // dispatch.
        queue([this, pos = e.pos, delta = e.delta] {
            mouseMoved_ = true;
            mousePos_ = pos;
            mouseDelta_ = delta;
            hub_.trigger("mouseMove", {mousePos_, mouseDelta_});
        });
        break;
    case K::MouseDown:
        // A button without a name, such as 5, still queues a handler, but that handler does
        // nothing.
        queue([this, name = buttonName(e.button)] {
            if (!name) return;
            // State changes before the event is raised, so a handler that polls the button sees it
            // pressed.
            mouse_.press(*name);
            hub_.trigger("mousePress", {*name});
        });
        break;
    case K::MouseUp:
        queue([this, name = buttonName(e.button)] {
            if (!name) return;
            mouse_.release(*name);
            hub_.trigger("mouseRelease", {*name});
        });
        break;
    case K::KeyDown:
        // Keys are heard only while the surface has the focus.
        if (!platform_.isFocused()) break;
        // Focus was tested on arrival, so a key accepted here still counts if focus is lost before
        // dispatch.
        queue([this, key = e.key, repeat = e.repeat] { keyDown(key, repeat); });
        break;
    case K::KeyUp:
        // Accepted even without focus, so a key released elsewhere does not stay held.
        queue([this, name = keyName(e.key)] {
            keys_.release(name);
            hub_.trigger("keyRelease", {name});
        });
        break;
    case K::Wheel:
        queue([this, delta = e.delta] { hub_.trigger("scroll", {delta}); });
        break;
    case K::ContextMenu:
    case K::Focus:
        break;
    case K::Resize: {
        const int w = platform_.logicalWidth(), h = platform_.logicalHeight();
        // The new size is recorded at once, not at dispatch: going from 800 x 600 to 1024 x 768
        // and hearing of it twice queues one "resize".
        if (w == lastWidth_ && h == lastHeight_) break;
        lastWidth_ = w;
        lastHeight_ = h;
        queue([this] { hub_.trigger("resize"); });
        break;
    }
    case K::Visibility:
        if (e.visible) {
            // Set before the "show" handlers run, so the flag is already up even if one of them
            // throws.
            timing_.skipTime = true;
            triggerNow("show");
        } else {
            triggerNow("hide");
        }
        break;
    }
}

void AppInput::triggerNow(const std::string& event) {
    // No frame guards this: without a sink the error would reach the platform's event loop.
    try {
        hub_.trigger(event);
    } catch (const std::exception& e) {
        if (!errorSink_) throw;
        errorSink_(e.what());
    } catch (...) {
        // An exception not derived from std::exception has no message to pass on, hence the fixed
        // text. The bare throw passes on the original exception when there is no sink.
        if (!errorSink_) throw;
        errorSink_("Unknown error");
    }
}

void AppInput::keyDown(const std::string& key, bool repeat) {
    const std::string name = keyName(key);
    // A name of one code point is taken as typed text, so "a" gives a character and "enter" does
    // not. Space has a five-letter name by now and needs its own branch.
    if (codePoints(name) == 1) {
        hub_.trigger("charInput", {name});
        chars_.push_back(name);
    } else if (name == "space") {
        hub_.trigger("charInput", {std::string(" ")});
        chars_.push_back(" ");
    }
    // The first press raises keyPressRepeat as well as keyPress. A key held through three repeats
    // therefore gives one keyPress and four keyPressRepeat events.
    if (repeat) {
        keys_.pressRepeat(name);
        hub_.trigger("keyPressRepeat", {name});
    } else {
        keys_.press(name);
        hub_.trigger("keyPressRepeat", {name});
        hub_.trigger("keyPress", {name});
    }
}

void AppInput::dispatch() {
    // Must come first: the held lists below are read only after the queued presses and releases
    // have been applied.
    hub_.trigger("input");
    // Copies: a handler may press or release while we walk.
    const std::vector<std::string> keys = keys_.down.list();
    for (const std::string& k : keys)
        hub_.trigger("keyDown", {k});
    const std::vector<std::string> buttons = mouse_.down.list();
    for (const std::string& b : buttons)
        hub_.trigger("mouseDown", {b});
}

// Call it once the frame's code has read its input and before the next dispatch. Without it,
// isMouseMoved would stay true and the typed characters would pile up.
void AppInput::reset() {
    keys_.update();
    mouse_.update();
    chars_.clear();
    mouseMoved_ = false;
}

void AppInput::setSurfaceMapping(ScreenViewport viewport, double width, double height) {
    viewport_ = viewport;
    width_ = width;
    height_ = height;
}

// Needs setSurfaceMapping first, since the default viewport has zero size and is divided by here.
// Positions in letterbox bars come out below zero or beyond the surface size.
Vec2 AppInput::mousePos() const {
    // With a viewport at x 100, 600 wide, and a surface 300 wide, window x 400 becomes (400 - 100)
    // * 300 / 600 = 150.
    return {(mousePos_.x - viewport_.x) * width_ / viewport_.width,
            (mousePos_.y - viewport_.y) * height_ / viewport_.height};
}

void AppInput::setCursor(const std::string& keyword) {
    cursor_ = keyword;
    platform_.setCursor(keyword);
}

bool AppInput::isFocused() const {
    return platform_.isFocused();
}

EventController AppInput::onName(const std::string& event, NameFn fn) {
    return hub_.on(event, [fn = std::move(fn)](const Args& a) { fn(arg<std::string>(a, 0)); });
}

// The comparison is exact and the name is not normalised, so callers pass names as keyName gives
// them: "space" rather than " ", "a" rather than "A".
EventController AppInput::onName(const std::string& event, const std::string& name, NameFn fn) {
    return hub_.on(event, [name, fn = std::move(fn)](const Args& a) {
        const std::string& n = arg<std::string>(a, 0);
        if (n == name) fn(n);
    });
}

// clang-format off
EventController AppInput::onKeyPress(NameFn fn) { return onName("keyPress", std::move(fn)); }
EventController AppInput::onKeyPress(const std::string& key, NameFn fn) { return onName("keyPress", key, std::move(fn)); }
EventController AppInput::onKeyPressRepeat(NameFn fn) { return onName("keyPressRepeat", std::move(fn)); }
EventController AppInput::onKeyPressRepeat(const std::string& key, NameFn fn) { return onName("keyPressRepeat", key, std::move(fn)); }
EventController AppInput::onKeyDown(NameFn fn) { return onName("keyDown", std::move(fn)); }
EventController AppInput::onKeyDown(const std::string& key, NameFn fn) { return onName("keyDown", key, std::move(fn)); }
EventController AppInput::onKeyRelease(NameFn fn) { return onName("keyRelease", std::move(fn)); }
EventController AppInput::onKeyRelease(const std::string& key, NameFn fn) { return onName("keyRelease", key, std::move(fn)); }
EventController AppInput::onMousePress(NameFn fn) { return onName("mousePress", std::move(fn)); }
EventController AppInput::onMousePress(const std::string& button, NameFn fn) { return onName("mousePress", button, std::move(fn)); }
EventController AppInput::onMouseDown(NameFn fn) { return onName("mouseDown", std::move(fn)); }
EventController AppInput::onMouseDown(const std::string& button, NameFn fn) { return onName("mouseDown", button, std::move(fn)); }
EventController AppInput::onMouseRelease(NameFn fn) { return onName("mouseRelease", std::move(fn)); }
EventController AppInput::onMouseRelease(const std::string& button, NameFn fn) { return onName("mouseRelease", button, std::move(fn)); }
EventController AppInput::onCharInput(NameFn fn) { return onName("charInput", std::move(fn)); }
// clang-format on

EventController AppInput::onMouseMove(MoveFn fn) {
    // The argument order, position then delta, must match the trigger in receive.
    return hub_.on("mouseMove",
                   [fn = std::move(fn)](const Args& a) { fn(arg<Vec2>(a, 0), arg<Vec2>(a, 1)); });
}

EventController AppInput::onScroll(ScrollFn fn) {
    return hub_.on("scroll", [fn = std::move(fn)](const Args& a) { fn(arg<Vec2>(a, 0)); });
}

// Runs outside dispatch, so an exception from the handler goes through triggerNow to the error
// sink.
EventController AppInput::onHide(Action fn) {
    return hub_.on("hide", [fn = std::move(fn)](const Args&) { fn(); });
}

EventController AppInput::onShow(Action fn) {
    return hub_.on("show", [fn = std::move(fn)](const Args&) { fn(); });
}

// The event carries no size; handlers read the current one themselves.
EventController AppInput::onResize(Action fn) {
    return hub_.on("resize", [fn = std::move(fn)](const Args&) { fn(); });
}

} // namespace mogu
