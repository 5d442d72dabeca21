/*
 * Implements the headless backend. Message boxes and file choosers print to the output stream and
 * take their answers from a parsed answer list, and an "ask" item reads a line from the input
 * instead. MessageBox and ChooseFile share one cursor, next_, which stops at the last item, so
 * that item answers every later request. Audio goes to a recording device that the frame step
 * pulls through RenderAudio. audioLock_ guards that state because the pull runs on another thread.
 * RecordAudio and RecordMidi only take effect for devices and ports opened after them.
 */
#include "platform/headless/headless_platform.h"

#include "common/error.h"
#include "platform/headless/recording_midi_port.h"
#include "platform/msgbox_names.h"
#include "platform/null/null_midi_port.h"

namespace vesk::platform {

namespace {

// The engine's handle on a recording device that the platform pulls: the
// engine owns the device through it, the platform keeps only a weak link,
// and letting the handle go closes the device before it returns, so no
// pull that is under way outlives the mixer it calls.
class TPulledAudioDevice final : public TAudioDevice {
public:
    explicit TPulledAudioDevice(std::shared_ptr<TRecordingAudioDevice> device) : device_(std::move(device)) {}
    ~TPulledAudioDevice() override { device_->Close(); }

    const TAudioFormat& Format() const override { return device_->Format(); }
    void Pause() override { device_->Pause(); }
    void Resume() override { device_->Resume(); }
    bool Paused() const override { return device_->Paused(); }
    void Lock() override { device_->Lock(); }
    void Unlock() override { device_->Unlock(); }
    void Close() override { device_->Close(); }

private:
    std::shared_ptr<TRecordingAudioDevice> device_;
};

}  // namespace

// Builds into a local vector, so answers is left untouched when any item fails to parse. Items are
// compared exactly as written, with no trimming. Example: "cancel,file:a.txt,ask" gives three
// answers: Cancel, the path a.txt, and an ask.
bool ParseHeadlessAnswers(const std::string& text, std::vector<THeadlessAnswer>& answers) {
    std::vector<THeadlessAnswer> parsed;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // With comma at npos the rest of the text is taken; otherwise the length is comma - start.
        // For "ok,no": start 0 and comma 2 give "ok", then start 3 and npos give "no".
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        THeadlessAnswer a;
        if (item == "ask") {
            a.ask = true;
        } else if (item.rfind("file:", 0) == 0 && item.size() > 5) {
            a.hasPath = true;
            a.path = item.substr(5);
        } else if (!ParseMsgResult(item, a.result)) {
            return false;
        }
        parsed.push_back(a);
        // The loop ends only after the piece past the last comma, so a trailing comma yields one
        // more, empty, item for ParseMsgResult.
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    answers = std::move(parsed);
    return true;
}

THeadlessPlatform::THeadlessPlatform(std::vector<THeadlessAnswer> answers, std::FILE* out,
                                     std::FILE* in)
    : answers_(std::move(answers)), out_(out), in_(in) {}

bool THeadlessPlatform::Interactive() const {
    for (const THeadlessAnswer& a : answers_) {
        if (a.ask) return true;
    }
    return false;
}

// With the list "no,ok", the first box gets No and every later box gets Ok. An empty list prefers
// Ok, which FitMsgResult turns into the box's first button (Yes for a Yes/No box).
MsgResult THeadlessPlatform::NextAnswer(MsgButtons buttons) {
    if (answers_.empty()) return FitMsgResult(buttons, MsgResult::Ok);
    const THeadlessAnswer a = answers_[next_];
    if (next_ + 1 < answers_.size()) ++next_;
    if (!a.ask) return FitMsgResult(buttons, a.result);

    // The prompt names the button set so the person typing knows which words fit this box.
    std::fprintf(out_, "  answer (%s)? ", MsgButtonsName(buttons));
    std::fflush(out_);
    // Without input (end of file or an unknown word) the first button
    // answers, so a run whose input has ended never waits.
    MsgResult r = MsgResult::Ok;
    char line[64];
    if (in_ && std::fgets(line, sizeof line, in_)) {
        std::string word(line);
        // Stripping CR and spaces lets "yes\r\n" from CRLF input still parse as yes.
        while (!word.empty() && (word.back() == '\n' || word.back() == '\r' || word.back() == ' '))
            word.pop_back();
        if (!ParseMsgResult(word, r)) r = MsgResult::Ok;
    }
    // A typed answer is fitted like a preset one: "no" for an OK-only box becomes Ok.
    return FitMsgResult(buttons, r);
}

MsgResult THeadlessPlatform::MessageBox(const std::string& text, const std::string& caption,
                                        MsgButtons buttons, MsgIcon icon) {
    // The flushes after each write keep the box text, prompt and result ordered and visible to a
    // reader of a pipe before the run blocks on input.
    WriteMessageBoxText(out_, text, caption, buttons, icon);
    const MsgResult r = NextAnswer(buttons);
    std::fprintf(out_, "  -> %s\n", MsgResultName(r));
    std::fflush(out_);
    // Kept in the order shown, with the answer given, for Shown().
    shown_.push_back({text, caption, buttons, icon, r});
    return r;
}

// Consumes the same cursor as MessageBox, so one list answers boxes and choosers in call order. A
// fixed button answer such as "ok" cancels the chooser.
std::optional<std::string> THeadlessPlatform::ChooseFile(const TChooserRequest& request) {
    // Any kind other than Open and Save prints "folder".
    const char* kind = request.Kind == TChooserKind::Open ? "open" : request.Kind == TChooserKind::Save ? "save" : "folder";
    std::fprintf(out_, "file chooser (%s)\n", kind);
    std::optional<std::string> chosen;
    if (!answers_.empty()) {
        const THeadlessAnswer a = answers_[next_];
        if (next_ + 1 < answers_.size()) ++next_;
        if (a.hasPath) {
            chosen = a.path;
        } else if (a.ask) {
            std::fprintf(out_, "  path? ");
            std::fflush(out_);
            char line[4096];
            if (in_ && std::fgets(line, sizeof line, in_)) {
                std::string path(line);
                while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
                if (!path.empty() && path != "cancel") chosen = path;
            }
        }
    }
    std::fprintf(out_, "  -> %s\n", chosen ? chosen->c_str() : "cancel");
    std::fflush(out_);
    return chosen;
}

// Locked because the device open reads audioOut_. The open moves the stream away, so only the next
// device records it.
void THeadlessPlatform::RecordAudio(std::unique_ptr<TStream> wav) {
    std::lock_guard guard(audioLock_);
    audioOut_ = std::move(wav);
}

std::unique_ptr<TAudioDevice> THeadlessPlatform::OpenCheckedAudioDevice(const TAudioFormat& format,
                                                                        TAudioFill fill, std::string* error) {
    std::lock_guard guard(audioLock_);
    try {
        // The empty stream left by an earlier open is passed on as well, which makes later devices
        // keep no sound until RecordAudio is called again.
        auto device = std::make_shared<TRecordingAudioDevice>(format, std::move(fill), std::move(audioOut_));
        // A weak link only: the engine's handle decides the device's lifetime, and RenderAudio
        // stops finding it once that handle is gone.
        audio_ = device;
        return std::make_unique<TPulledAudioDevice>(std::move(device));
    } catch (const EStreamError& e) {  // the WAV file's header could not be written
        // The reason goes to *error and nullptr is returned, as OpenAudioDevice promises for a
        // device that cannot be opened.
        if (error) *error = e.what();
        return nullptr;
    }
}

void THeadlessPlatform::RenderAudio(std::int64_t frames) {
    std::shared_ptr<TRecordingAudioDevice> device;
    {
        std::lock_guard guard(audioLock_);
        // Takes a strong reference under the lock and renders outside it. The main thread's open
        // and close are not blocked for a whole render, and the device stays alive until the
        // render ends.
        device = audio_.lock();
    }
    if (device) device->Render(frames);
}

void THeadlessPlatform::RecordMidi(std::unique_ptr<TStream> text, TClock& clock) {
    // Not guarded by audioLock_. midiOut_ is shared, so every recording port opened later writes
    // to this same stream.
    midiOut_ = std::move(text);
    midiClock_ = &clock;
}

// The index is unused: MidiPorts is not overridden and lists nothing, so OpenMidiPort lets only -1
// through. The order is recording port, then the FluidSynth port, then the null port.
std::unique_ptr<TMidiPort> THeadlessPlatform::OpenCheckedMidiPort(int, std::string*) {
    if (midiClock_) return std::make_unique<TRecordingMidiPort>(*midiClock_, midiOut_);
    if (auto synth = synth_.Open(nullptr)) return synth;
    return std::make_unique<TNullMidiPort>();
}

}  // namespace vesk::platform
