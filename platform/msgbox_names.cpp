/*
 * Turns message-box enums into the words headless runs print and read, and parses an answer word
 * back. It also fits a preferred answer to a box's buttons and writes a box as indented UTF-8
 * text. ParseMsgResult tries exactly the words MsgResultName returns, so the two stay in step.
 */
#include "platform/msgbox_names.h"

#include <string_view>

#include "common/cp932.h"
#include "common/sjis.h"

namespace vesk::platform {

const char* MsgResultName(MsgResult r) {
    switch (r) {
        case MsgResult::Ok: return "ok";
        case MsgResult::Cancel: return "cancel";
        case MsgResult::Yes: return "yes";
        case MsgResult::No: return "no";
        case MsgResult::YesToAll: return "yestoall";
        case MsgResult::NoToAll: return "notoall";
    }
    // Reached only for a value outside the enum's named members.
    return "?";
}

const char* MsgIconName(MsgIcon i) {
    switch (i) {
        case MsgIcon::None: return "none";
        case MsgIcon::Information: return "information";
        case MsgIcon::Warning: return "warning";
        case MsgIcon::Error: return "error";
        case MsgIcon::Question: return "question";
    }
    return "?";
}

const char* MsgButtonsName(MsgButtons b) {
    switch (b) {
        case MsgButtons::Ok: return "OK";
        case MsgButtons::OkCancel: return "OK/Cancel";
        case MsgButtons::YesNo: return "Yes/No";
        case MsgButtons::YesNoAll: return "Yes/No/Cancel/Yes to all/No to all";
    }
    return "?";
}

bool ParseMsgResult(const std::string& name, MsgResult& result) {
    for (MsgResult r : {MsgResult::Ok, MsgResult::Cancel, MsgResult::Yes, MsgResult::No, MsgResult::YesToAll,
                        MsgResult::NoToAll}) {
        // SjisSameText provides the any-letter-case match the header promises, so "YES" parses as
        // Yes.
        if (SjisSameText(name, MsgResultName(r))) {
            result = r;
            return true;
        }
    }
    return false;
}

// Examples: No on OkCancel gives Cancel, and so does NoToAll. YesToAll on YesNo gives Yes. On an
// Ok box every answer gives Ok.
MsgResult FitMsgResult(MsgButtons buttons, MsgResult preferred) {
    const bool affirmative =
        preferred == MsgResult::Ok || preferred == MsgResult::Yes || preferred == MsgResult::YesToAll;
    switch (buttons) {
        case MsgButtons::Ok: return MsgResult::Ok;
        case MsgButtons::OkCancel: return affirmative ? MsgResult::Ok : MsgResult::Cancel;
        case MsgButtons::YesNo: return affirmative ? MsgResult::Yes : MsgResult::No;
        case MsgButtons::YesNoAll:
            // Every answer has its button here but OK, which is Yes.
            return preferred == MsgResult::Ok ? MsgResult::Yes : preferred;
    }
    // Reached only for a buttons value outside the enum.
    return MsgResult::Ok;
}

void WriteMessageBoxText(std::FILE* out, const std::string& text, const std::string& caption,
                         MsgButtons buttons, MsgIcon icon) {
    std::fprintf(out, "message box \"%s\" (%s, %s):\n", SjisToUtf8(caption).c_str(),
                 MsgIconName(icon), MsgButtonsName(buttons));
    const std::string utf8 = SjisToUtf8(text);
    // Each piece up to a newline prints as one line. A text ending in a newline prints an empty
    // last line, and an empty text prints one empty line.
    std::string_view rest = utf8;
    while (true) {
        const std::size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        // A CRLF line end loses its CR, so the output has plain newlines.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // %.*s with an explicit length prints a string_view that is not NUL-terminated.
        std::fprintf(out, "  %.*s\n", static_cast<int>(line.size()), line.data());
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
}

}  // namespace vesk::platform
