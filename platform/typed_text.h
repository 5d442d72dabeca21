#pragma once

#include <string_view>

#include "platform/window.h"

namespace vesk::platform {

// Where text from the desktop's keyboard and input method enters the
// player: UTF-8 becomes the Shift-JIS text of a TextInput or
// TextComposition event. Bytes that are not valid UTF-8 are refused whole;
// characters Shift-JIS cannot hold (an emoji, say) are left out, never
// turned into '?'. False when there is nothing to deliver: invalid bytes,
// or typed text of which nothing was left (a composition is delivered even
// when empty, which ends it).
// cursor is the composition's caret in characters of utf8 (negative: at
// its end); it becomes the event's x, a byte offset in the converted text.
bool TypedTextEvent(TPlatformEvent::Kind kind, std::string_view utf8, TPlatformEvent& out, int cursor = -1);

// The clipboard's UTF-8 text as Shift-JIS under the same rules ("" for
// invalid bytes).
std::string ClipboardToSjis(std::string_view utf8);

}  // namespace vesk::platform
