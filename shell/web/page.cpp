/*
 * Hands both requests straight to JavaScript functions; the message crosses over as a
 * null-terminated C string.
 */
#include "shell/web/page.h"

// Defined in shell/web/page.js.
extern "C" {
void mogu_focus_canvas();
void mogu_show_fatal_message(const char* text);
}

namespace mogu {

void focusCanvas() {
    mogu_focus_canvas();
}

void showFatalMessage(const std::string& message) {
    mogu_show_fatal_message(message.c_str());
}

} // namespace mogu
