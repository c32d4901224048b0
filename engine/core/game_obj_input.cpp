/*
 * Registers keyboard, mouse, character and scroll handlers on behalf of a game object. Each method
 * moves its handler into the matching call of the engine's input hub, then passes the controller
 * that comes back through keepInputController, whose result the caller receives. The forms with a
 * key or button name hand that name to the hub beside the handler, so filtering is left to the
 * hub.
 */
#include "engine/core/engine_core.h"
#include "engine/core/game_obj.h"

namespace mogu {

// Each registers on the app event hub as the global form does; the object keeps the
// controller so pausing or destroying the object reaches the handler.

// clang-format off
EventController GameObj::onKeyPress(NameFn fn) { return keepInputController(engine().input().onKeyPress(std::move(fn))); }
// A form added here must also go through keepInputController: returning the hub's controller
// directly would leave the object without a hold on the handler.
EventController GameObj::onKeyPress(const std::string& key, NameFn fn) { return keepInputController(engine().input().onKeyPress(key, std::move(fn))); }
EventController GameObj::onKeyPressRepeat(NameFn fn) { return keepInputController(engine().input().onKeyPressRepeat(std::move(fn))); }
EventController GameObj::onKeyPressRepeat(const std::string& key, NameFn fn) { return keepInputController(engine().input().onKeyPressRepeat(key, std::move(fn))); }
EventController GameObj::onKeyDown(NameFn fn) { return keepInputController(engine().input().onKeyDown(std::move(fn))); }
EventController GameObj::onKeyDown(const std::string& key, NameFn fn) { return keepInputController(engine().input().onKeyDown(key, std::move(fn))); }
EventController GameObj::onKeyRelease(NameFn fn) { return keepInputController(engine().input().onKeyRelease(std::move(fn))); }
EventController GameObj::onKeyRelease(const std::string& key, NameFn fn) { return keepInputController(engine().input().onKeyRelease(key, std::move(fn))); }
EventController GameObj::onMousePress(NameFn fn) { return keepInputController(engine().input().onMousePress(std::move(fn))); }
EventController GameObj::onMousePress(const std::string& button, NameFn fn) { return keepInputController(engine().input().onMousePress(button, std::move(fn))); }
EventController GameObj::onMouseDown(NameFn fn) { return keepInputController(engine().input().onMouseDown(std::move(fn))); }
EventController GameObj::onMouseDown(const std::string& button, NameFn fn) { return keepInputController(engine().input().onMouseDown(button, std::move(fn))); }
EventController GameObj::onMouseRelease(NameFn fn) { return keepInputController(engine().input().onMouseRelease(std::move(fn))); }
EventController GameObj::onMouseRelease(const std::string& button, NameFn fn) { return keepInputController(engine().input().onMouseRelease(button, std::move(fn))); }
// Moves and scrolls take handlers over vectors instead of a NameFn: two Vec2 for a move, one for a
// scroll.
EventController GameObj::onMouseMove(std::function<void(Vec2, Vec2)> fn) { return keepInputController(engine().input().onMouseMove(std::move(fn))); }
EventController GameObj::onCharInput(NameFn fn) { return keepInputController(engine().input().onCharInput(std::move(fn))); }
EventController GameObj::onScroll(std::function<void(Vec2)> fn) { return keepInputController(engine().input().onScroll(std::move(fn))); }
// clang-format on

} // namespace mogu
