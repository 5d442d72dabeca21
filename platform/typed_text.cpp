#include "platform/typed_text.h"

#include "common/cp932.h"

namespace vesk::platform {

bool TypedTextEvent(TPlatformEvent::Kind kind, std::string_view utf8, TPlatformEvent& out) {
    std::string sjis;
    if (!TypedUtf8ToSjis(utf8, sjis)) return false;
    if (kind == TPlatformEvent::Kind::TextInput && sjis.empty()) return false;
    out = TPlatformEvent{};
    out.kind = kind;
    out.text = std::move(sjis);
    return true;
}

std::string ClipboardToSjis(std::string_view utf8) {
    std::string sjis;
    TypedUtf8ToSjis(utf8, sjis);
    return sjis;
}

}  // namespace vesk::platform
