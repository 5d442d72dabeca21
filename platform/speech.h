#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The player's self-voicing output: a synthesiser that says short texts,
// each one cutting off the one before, as a screen reader does.
namespace vesk::platform {

// What a synthesiser is given: the text in UTF-8, blanks and control
// characters folded into single spaces, and the language of the voice to
// say it with: "ja" when the text holds a Japanese character (any
// double-byte character or half-width katakana), else "en".
struct TUtterance {
    std::string Text;
    std::string Language;

    friend bool operator==(const TUtterance&, const TUtterance&) = default;
};

// The utterance of a Shift-JIS text; an empty Text when nothing but blanks
// is left.
TUtterance MakeUtterance(const std::string& sjisText);

class TSpeech {
public:
    virtual ~TSpeech() = default;

    // "speech-dispatcher", "espeak-ng", "record" or "null".
    virtual const char* Name() const = 0;
    // Starts saying the utterance (Text not empty), cutting off whatever is
    // still being said.
    virtual void Say(const TUtterance& utterance) = 0;
    // Silence at once.
    virtual void Stop() = 0;

    // Ports that speak through the player's own sound write it here: the
    // next frames of 44100 Hz 16-bit stereo into a cleared buffer, as much
    // as they have. Runs on the audio device's thread.
    virtual bool MixesIntoPlayer() const { return false; }
    virtual void Mix(std::int16_t* /*samples*/, int /*frames*/) {}
};

// Which port the player opens.
enum class TSpeechKind {
    Auto,              // speech-dispatcher on a desktop, else espeak-ng, else null
    SpeechDispatcher,  // "speechd"
    Espeak,            // "espeak"
    Record,            // "record:FILE": each utterance as a line of FILE
    Null,              // "null"
};

struct TSpeechChoice {
    TSpeechKind Kind = TSpeechKind::Auto;
    std::string RecordFile;
};

// "auto", "speechd", "espeak", "null" or "record:FILE" (FILE not empty);
// false for anything else.
bool ParseSpeechChoice(const std::string& text, TSpeechChoice& out);

// The chosen port. Auto tries speech-dispatcher only when desktop is set
// (a headless run speaks into its own recorded sound). paced: the player's
// sound is pulled by the frame steps, so espeak-ng finishes each utterance
// before Say returns and the recording does not depend on the machine's
// speed. A port that cannot be opened gives nullptr with the reason in
// *error; Auto falls back to the null port, which always opens.
std::unique_ptr<TSpeech> OpenSpeech(const TSpeechChoice& choice, bool desktop, bool paced, std::string* error);

// The backends (platform/speechd_speech.cpp, platform/espeak_speech.cpp,
// platform/headless/recording_speech.cpp).
std::unique_ptr<TSpeech> OpenSpeechDispatcher(std::string* error);
std::unique_ptr<TSpeech> OpenEspeak(bool paced, std::string* error);
std::unique_ptr<TSpeech> OpenSpeechRecording(const std::string& file, std::string* error);

}  // namespace vesk::platform
