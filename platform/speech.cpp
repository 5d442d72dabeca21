/*
 * Turns Shift-JIS text into utterances, reads the speech port's name from text and opens that
 * port. ParseSpeechChoice fills the TSpeechChoice that OpenSpeech switches on. A named kind opens
 * only its backend and passes its failure out through error. Auto tries the backends in turn with
 * no error text and ends at the null port, so Auto never gives nullptr.
 */
#include "platform/speech.h"

#include "common/cp932.h"
#include "common/sjis.h"
#include "platform/null/null_speech.h"

namespace vesk::platform {

TUtterance MakeUtterance(const std::string& sjisText) {
    // Blanks and control characters fold into single spaces before the
    // conversion: a synthesiser reads neither line breaks nor tabs.
    std::string folded;
    // Set once any double-byte character or half-width katakana byte (0xA1 to 0xDF) is seen, and
    // it then stays set.
    bool japanese = false;
    for (std::size_t i = 0; i < sjisText.size();) {
        const std::size_t n = SjisCharLen(sjisText, i);
        const auto c = static_cast<unsigned char>(sjisText[i]);
        // A single byte at or below 0x20, or DEL, is a blank. A run of blanks gives one space, and
        // leading blanks give none since folded is still empty. For example "\tA\r\nB" becomes "A
        // B".
        if (n == 1 && (c <= 0x20 || c == 0x7F)) {
            if (!folded.empty() && folded.back() != ' ') folded += ' ';
        } else {
            japanese = japanese || n == 2 || (c >= 0xA1 && c <= 0xDF);
            folded.append(sjisText, i, n);
        }
        i += n;
    }
    // The one trailing space a final run can leave is dropped, so a text of blanks only gives an
    // empty Text.
    if (!folded.empty() && folded.back() == ' ') folded.pop_back();
    return {SjisToUtf8(folded), japanese ? "ja" : "en"};
}

bool ParseSpeechChoice(const std::string& text, TSpeechChoice& out) {
    static constexpr std::string_view kRecord = "record:";
    if (text == "auto") out = {TSpeechKind::Auto, {}};
    else if (text == "speechd") out = {TSpeechKind::SpeechDispatcher, {}};
    else if (text == "espeak") out = {TSpeechKind::Espeak, {}};
    else if (text == "null") out = {TSpeechKind::Null, {}};
    else if (text.size() > kRecord.size() && text.starts_with(kRecord))
        out = {TSpeechKind::Record, text.substr(kRecord.size())};
    else return false;
    return true;
}

std::unique_ptr<TSpeech> OpenSpeech(const TSpeechChoice& choice, bool desktop, bool paced, std::string* error) {
    switch (choice.Kind) {
        case TSpeechKind::SpeechDispatcher: return OpenSpeechDispatcher(error);
        case TSpeechKind::Espeak: return OpenEspeak(paced, error);
        case TSpeechKind::Record: return OpenSpeechRecording(choice.RecordFile, error);
        case TSpeechKind::Null: return std::make_unique<TNullSpeech>();
        case TSpeechKind::Auto: break;
    }
    // The tries pass nullptr for error, so their failures stay silent when Auto falls back.
    if (desktop)
        if (auto speech = OpenSpeechDispatcher(nullptr)) return speech;
    if (auto speech = OpenEspeak(paced, nullptr)) return speech;
    return std::make_unique<TNullSpeech>();
}

}  // namespace vesk::platform
