/*
 * Builds and tears down one game run. The constructor makes the session, which loads the project;
 * only when the load succeeded and no quit is pending does it go on to create the screen manager,
 * attach the registry and the session's sources to the input, screen and sound objects, and create
 * the view with the frame hooks. Hooks routes each frame step's phases to the registry's frame
 * hooks, the session's interpreter step and load/save, and the run's own AfterInput, FrameEnd and
 * StepDone callbacks. A close posted before the view exists is held in closePosted_ and applied
 * once the view is made.
 */
#include "app/game_run.h"

#include "app/registry_frame.h"
#include "common/cp932.h"
#include "common/error.h"
#include "common/quit.h"
#include "media/veskdll.h"
#include "platform/msgbox.h"

namespace vesk {

TGameRun::TGameRun(TVrFileManager& files, TProject::Options options, platform::TPlatformWindow* window,
                   std::FILE* trace, TVeskLog* log)
    : trace_(trace), log_(log) {
    TScriptHost& host = *this;
    session_ = std::make_unique<TGameSession>(host, port_, files, std::move(options));
    // Returning here leaves view_ and screen_ null, so Loaded answers false and none of the later
    // wiring happens.
    if (!session_->Loaded() || QuitRequested()) return;

    const TProjectSettings& settings = session_->Project()->Settings();
    const int w = settings.ScreenWidth, h = settings.ScreenHeight;
    // The size is checked before the screen manager is made: for example 0x480, or a side above
    // kMaxScreenSide, throws an EVeskError that ends with the size written as " (WxH)".
    if (w <= 0 || h <= 0 || w > kMaxScreenSide || h > kMaxScreenSide)
        throw EVeskError(Sj("画面サイズが不正です") + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    // Media start-up's part: the screen manager for the project's screen;
    // then the registry takes the screen's size.
    screen_ = std::make_unique<TScreenManager>(window, w, h, settings.FullWidth, settings.FullHeight);
    registry_.SetSize(w, h);
    // The component surfaces take the screen's bit count, now and after
    // every display switch.
    registry_.SetBitCount(screen_->SurfaceBitCount());
    screen_->SurfacesRecreated = [this](int bits) { registry_.SetBitCount(bits); };
    registry_.AttachInput(&input_);
    // Without a window the headless window stands in, so the registry has a cursor window in both
    // kinds of run.
    registry_.AttachCursorWindow(window ? window : &headlessWindow_);
    session_->Sources().SetInput(&input_);
    session_->Sources().SetDisplay(screen_.get());
    session_->Sources().SetSound(&sound_);

    view_ = std::make_unique<TFormView>(window ? *window : headlessWindow_, *screen_, input_, timing_, Hooks(),
                                        clock_);
    view_->SkipSplash();
    // closePosted_ catches PostClose calls made while the session was loading, before view_
    // existed.
    if (closePosted_) view_->RequestClose();
}

TGameRun::~TGameRun() {
    // Close runs first, while input, display and sound are still attached to the session's
    // sources; only then are they detached.
    Close();
    if (session_) {
        session_->Sources().SetInput(nullptr);
        session_->Sources().SetDisplay(nullptr);
        session_->Sources().SetSound(nullptr);
    }
    registry_.AttachInput(nullptr);
    registry_.AttachCursorWindow(nullptr);
}

TFrameHooks TGameRun::Hooks() {
    TFrameHooks h = RegistryFrameHooks(registry_, timing_);
    // The registry's own start-of-frame pass is moved into the new lambda, so it still runs first
    // and AfterInput follows it.
    h.StartOfFrame = [this, inputPass = std::move(h.StartOfFrame)] {
        inputPass();
        if (AfterInput) AfterInput();
    };
    h.HasProject = [this] { return session_->Loaded(); };
    h.Interpreter = [this] { session_->Step(); };
    h.PerformLoadSave = [this] { return session_->PerformPending(); };
    h.StepDone = [this] {
        if (FrameEnd) FrameEnd();
        if (StepDone) StepDone();
    };
    h.PauseWhenInactive = [this] { return session_->Loaded() && session_->Project()->Settings().PauseWhenInactive; };
    // The sound and films pause with the game and go on where they were.
    h.MediaActivation = [this](bool active) {
        registry_.Media().ForEach([active](TMediaManager& m) { active ? m.Resume() : m.Suspend(); });
    };
    h.Title = [this] { return session_->Loaded() ? session_->Project()->Settings().Title : std::string(); };
    return h;
}

// Each pointer is checked because a failed load leaves view_ null; the frame loop is stopped
// before the session closes.
void TGameRun::Close() {
    if (view_) view_->Loop().Stop();
    if (session_) session_->Close();
}

bool TGameRun::QuitRequested() const { return vesk::QuitRequested.load() != 0; }

// The process-wide flag is stored as 1 or 0; QuitRequested treats any nonzero value as set.
void TGameRun::SetQuitRequested(bool flag) { vesk::QuitRequested = flag ? 1 : 0; }

void TGameRun::PostClose() {
    if (view_)
        view_->RequestClose();
    else
        closePosted_ = true;
}

void TGameRun::ShowWarning(const std::string& text) {
    platform::ShowMessageBox(text, Sj("警告"), platform::MsgButtons::Ok, platform::MsgIcon::Warning);
}

// The line is written raw with fwrite, so its bytes pass through unchanged, and the file gets a
// newline after it; the log receives the line as it is.
void TGameRun::Trace(const std::string& line) {
    if (trace_) {
        std::fwrite(line.data(), 1, line.size(), trace_);
        std::fputc('\n', trace_);
    }
    if (log_) log_->Write(line);
}

}  // namespace vesk
