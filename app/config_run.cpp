/*
 * Runs the settings dialog on its own. It reads the input script and the Sound keys of game.ini,
 * picks a window and a scale (or none), and writes the control pictures into the in-memory archive
 * at that scale. It then builds TConfigRun, which owns the screen, registry, input and form, and
 * hands it to one of two loops. RunWindowed paces frames by the clock between window events;
 * RunHeadless steps with a fixed clock step and asks for the answer in a message box at the end.
 * Each path returns the exit status: 0, 1 when saving failed with no one to retry, or 2 for script
 * or screenshot trouble.
 */
#include "app/config_run.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/config_art.h"
#include "app/formconfig.h"
#include "app/glyph_cache_install.h"
#include "app/gameini.h"
#include "app/input_script.h"
#include "app/registry_frame.h"
#include "app/screenman.h"
#include "app/screenshot.h"
#include "app/settings_file.h"
#include "archive/vrfiles.h"
#include "common/cp932.h"
#include "common/error.h"
#include "platform/clock.h"
#include "platform/close_signals.h"
#include "platform/headless/headless_window.h"
#include "platform/msgbox.h"
#include "platform/platform.h"

namespace vesk {

namespace {

// One windowed frame; ten of them (160 ms) is also how far the loop may fall behind before it
// stops catching up.
constexpr int kFrameMs = 16;

// The dialog's pieces: its registry, input and screen, and the frame step.
class TConfigRun {
public:
    TConfigRun(const TPlayerOptions& o, const std::string& exeFolder, platform::TPlatformWindow* window,
               int scale, bool directSound, std::int32_t delayTime)
        : options_(o),
          screen_(window, TFormConfig::kClientWidth * scale, TFormConfig::kClientHeight * scale,
                  TFormConfig::kClientWidth * scale, TFormConfig::kClientHeight * scale) {
        registry_.SetBitCount(screen_.SurfaceBitCount());
        registry_.AttachInput(&input_);
        registry_.AttachCursorWindow(window ? window : &headlessWindow_);
        form_ = std::make_unique<TFormConfig>(registry_, scale, directSound, delayTime,
                                              [exeFolder](bool d, std::int32_t t) { SaveSoundSettings(exeFolder, d, t); });
    }
    // The form goes first because its controls live in the registry. Input and cursor window are
    // detached because input_ is destroyed before registry_ (members go in reverse order).
    ~TConfigRun() {
        form_.reset();
        registry_.Reset();
        registry_.AttachInput(nullptr);
        registry_.AttachCursorWindow(nullptr);
    }
    TConfigRun(const TConfigRun&) = delete;
    TConfigRun& operator=(const TConfigRun&) = delete;

    TFormConfig& Form() { return *form_; }
    TInputState& Input() { return input_; }
    TScreenManager& Screen() { return screen_; }

    // One frame: the dialog's keys, the registry's input pass, the
    // controls' updates and the dialog's answers to them, the drawing.
    // Answers false when a screenshot could not be written.
    bool Step(int frame, int elapsedMs) {
        input_.BeginFrame(elapsedMs);
        form_->Keys(input_);
        // Once Keys has closed the dialog (Enter or Esc), the controls get no input pass this
        // frame.
        if (form_->Running()) registry_.InputPass(elapsedMs);
        registry_.UpdatePass(elapsedMs);
        form_->Step();
        ComposeFrame(registry_, screen_);
        screen_.Present();
        registry_.ClearDirty();
        // A failed screenshot is logged and the frame still counts; the caller only records status
        // 2 and keeps going.
        bool ok = true;
        for (const TScreenshotRequest& shot : options_.screenshots) {
            if (shot.Frame != frame) continue;
            try {
                SaveScreenshot(screen_.Frame(), shot.File);
            } catch (const EVeskError& e) {
                std::fprintf(stderr, "veskplay: screenshot %s: %s\n", shot.File.c_str(), TerminalText(e.what()).c_str());
                ok = false;
            }
        }
        return ok;
    }
    // Whether a screenshot asks for this frame or a later one.
    bool ShotsFrom(int frame) const {
        // With shots at frames 3 and 10, this is true up to frame 10 and false from frame 11.
        return std::any_of(options_.screenshots.begin(), options_.screenshots.end(),
                           [frame](const TScreenshotRequest& s) { return s.Frame >= frame; });
    }

private:
    // Held by reference: the options must outlive this object.
    const TPlayerOptions& options_;
    platform::THeadlessWindow headlessWindow_;
    // Before the registry, whose captions draw with it.
    TGlyphCacheInstall glyphs_;
    TScreenManager screen_;
    TVeskBaseList registry_;
    TInputState input_;
    // Held by pointer so it can be built after the registry is wired in the body and reset before
    // the registry in the destructor.
    std::unique_ptr<TFormConfig> form_;
};

// Without a window: the scripted frames, then the answer.
int RunHeadless(TConfigRun& run, TInputFeed& feed, const TPlayerOptions& o) {
    TFormConfig& form = run.Form();
    int status = 0;
    for (int frame = 0; form.Running(); ++frame) {
        // Runs while the script has input left, a screenshot is still due, or --frames (when 0 or
        // more) is not reached; e.g. frames 5 with nothing else runs frames 0 to 4.
        if (!feed.Pending() && !run.ShotsFrom(frame) && !(o.frames >= 0 && frame < o.frames)) break;
        if (platform::CloseSignalled()) {
            form.CloseBox();
            break;
        }
        // A true answer from the feed closes the dialog as its close box does.
        if (feed.Feed(frame, run.Input())) {
            form.CloseBox();
            break;
        }
        if (!run.Step(frame, o.stepMs)) status = 2;
    }
    // Closed by keys, script, signal or a button: no answer is asked.
    if (!form.Running()) return status;
    // The dialog waits for its user: the answer list stands in.
    const platform::MsgResult answer = platform::ShowMessageBox(form.Summary(), Sj("動作設定"),
                                                                platform::MsgButtons::OkCancel);
    if (answer != platform::MsgResult::Ok) {
        form.btnCancelClick();
        return status;
    }
    // A failed save leaves the dialog open, but headless there is no one to retry, so the run ends
    // with 1.
    return form.btnOKClick() ? status : 1;
}

// In the window: its events as they come, a frame every 16 ms.
int RunWindowed(TConfigRun& run, TInputFeed& feed, const TPlayerOptions& o, platform::TPlatformWindow& window) {
    TFormConfig& form = run.Form();
    platform::TSystemClock clock;
    window.Show();
    int status = 0;
    int frame = 0;
    // The time the next frame is due. Differences are taken as signed 32-bit so a wrapping clock
    // still orders them: next 0xFFFFFFF8 and now 4 give -12, so the frame is due.
    std::uint32_t next = clock.Now();
    while (form.Running()) {
        if (platform::CloseSignalled()) {
            form.CloseBox();
            break;
        }
        const auto wait = static_cast<std::int32_t>(next - clock.Now());
        platform::TPlatformEvent e;
        // Waits for events only until the frame is due. Each event is handled alone and the loop
        // returns, so several can arrive between frames.
        if (wait > 0 && window.WaitEvent(e, wait)) {
            using Kind = platform::TPlatformEvent::Kind;
            switch (e.kind) {
                case Kind::Close: form.CloseBox(); break;
                case Kind::PresentNeeded: run.Screen().InvalidateAll(); break;
                case Kind::Activate: run.Input().SetActive(true); break;
                case Kind::Deactivate: run.Input().SetActive(false); break;
                case Kind::QuitButton:
                case Kind::ScreenButton:
                case Kind::Wake:
                case Kind::None: break;
                default: run.Input().Apply(e); break;
            }
            continue;
        }
        const std::uint32_t now = clock.Now();
        // The wait can end early with no event; the frame waits until it is really due.
        if (static_cast<std::int32_t>(next - now) > 0) continue;
        // A dialog that fell behind (a stalled desktop) does not race to
        // catch up.
        next = static_cast<std::int32_t>(now - next) > 10 * kFrameMs ? now + kFrameMs : next + kFrameMs;
        if (feed.Feed(frame, run.Input())) {
            form.CloseBox();
            break;
        }
        if (!run.Step(frame, kFrameMs)) status = 2;
        ++frame;
        // --frames N closes after N frames have run.
        if (o.frames >= 0 && frame >= o.frames && form.Running()) form.CloseBox();
    }
    return status;
}

}  // namespace

int RunConfigDialog(const TPlayerOptions& o, const std::string& exeFolder) {
    std::vector<TScriptedInput> scripted;
    // An unreadable script ends the run with 2 before any window or picture is made.
    if (!o.inputFile.empty()) {
        try {
            scripted = ReadInputScript(o.inputFile);
        } catch (const EVeskError& e) {
            std::fprintf(stderr, "veskplay: %s\n", TerminalText(e.what()).c_str());
            return 2;
        }
    }
    TInputFeed feed(std::move(scripted));

    // FormCreate's reading: the keys as written, the slider clamps.
    const TGameIniText ini = ReadGameIniText(exeFolder);
    if (!ini.Usable)
        std::fprintf(stderr, "veskplay: game.ini cannot be read, the dialog shows the defaults: %s\n",
                     ini.Problem.c_str());
    // An unreadable file reads as empty text, so the defaults apply: DirectSound on, 500 ms.
    const TIniFile file(ini.Usable ? ini.Text : std::string());
    const bool directSound = file.ReadBool("Sound", "DirectSound", true);
    const std::int32_t delayTime = file.ReadInteger("Sound", "DelayTime", 500);

    std::unique_ptr<platform::TPlatformWindow> window;
    int scale = 1;
    if (!o.headless) {
        scale = std::clamp(platform::Platform().DialogScale(), 1, 8);
        window = platform::Platform().CreateDialogWindow(TFormConfig::kClientWidth * scale,
                                                         TFormConfig::kClientHeight * scale, Sj("動作設定"));
        // Without a window the run falls back to headless at scale 1. The pictures are made after
        // this, so they match that scale.
        if (!window) {
            std::fprintf(stderr, "veskplay: there is no display; the settings dialog runs headless\n");
            scale = 1;
        }
    }
    // The pictures live among the in-memory files; nothing else is
    // registered, so no content is ever read.
    TVrFileManager& files = VrFileManager();
    // MakeConfigArt needs an archive to write into; one is added only when none exists.
    if (files.ArchiveCount() == 0) files.AddMemoryArchive();
    MakeConfigArt(files, scale);

    TConfigRun run(o, exeFolder, window.get(), scale, directSound, delayTime);
    return window ? RunWindowed(run, feed, o, *window) : RunHeadless(run, feed, o);
}

}  // namespace vesk
