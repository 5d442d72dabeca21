/*
 * Owns one running game. It builds the function sources and the variables, makes the project, and
 * connects the call, history, game and table sources to it. The global variable collection points
 * at this session's variables from before the project exists until after it is destroyed, and the
 * previous global is restored on every exit. Close detaches the project-backed sources before the
 * project is destroyed.
 */
#include "script/game_session.h"

#include "archive/tempfiles.h"
#include "platform/clock.h"
#include "script/screen_save.h"
#include "script/wallpaper.h"

namespace vesk {

TGameSession::TGameSession(TScriptHost& host, TComponentPort& components, TVrFileManager& files,
                           TProject::Options options)
    : host_(host), components_(components), projectSource_(files, funcSources_),
      vars_(SystemVariableFactory(sources_)), functions_(vars_, sources_, funcSources_),
      previousGlobal_(TParamCollection::Global()) {
    if (TVeskBaseList* registry = components_.Registry()) {
        componentSource_ = std::make_unique<TRegistryFuncSource>(*registry);
        funcSources_.SetComponents(componentSource_.get());
    }
    funcSources_.SetGame(&projectSource_);
    funcSources_.SetFiles(&projectSource_);
    funcSources_.SetDesktop(&desktopSource_);
    // The callbacks read the registry and project at call time, so they answer false once no
    // registry exists.
    desktopSource_.ScreenSaver = [this, &files](const TSaveScreenRequest& request) {
        TVeskBaseList* registry = components_.Registry();
        return registry && SaveScreenImage(*registry, files, project_.get(), request);
    };
    desktopSource_.WallPaperSetter = [this, &files](const std::string& image, std::int32_t style) {
        TVeskBaseList* registry = components_.Registry();
        return registry && SetWallPaperImage(*registry, files, image, style);
    };
    sources_.SetCall(&call_);
    sources_.SetClock(this);
    sources_.SetProject(this);
    // Compiled operations name their variables; they look them up here.
    TParamCollection::SetGlobal(&vars_);
    try {
        project_ = std::make_unique<TProject>(host_, components_, vars_, files, std::move(options));
    } catch (...) {
        // No destructor runs for a session that was never made.
        TParamCollection::SetGlobal(previousGlobal_);
        throw;
    }
    // The call, history, game and table sources can only be connected once the project exists.
    call_.Bind(project_->CallMan());
    sources_.SetHistory(&project_->Histories());
    projectSource_.SetProject(project_.get());
    funcSources_.SetTables(&project_->TableFunctions());
}

TGameSession::~TGameSession() {
    Close();
    // The global is restored only after Close, so the project's exit page still sees this
    // session's variables.
    TParamCollection::SetGlobal(previousGlobal_);
}

void TGameSession::Step() {
    if (!Loaded()) return;
    // Temporary files are removed before each step of the interpreter.
    DeleteTempFiles();
    project_->CallMan()->Step();
    // A step that asked to quit is not counted as a frame.
    if (host_.QuitRequested()) return;
    ++frames_;
}

bool TGameSession::PerformPending() { return Loaded() && project_->PerformPending(); }

bool TGameSession::Idle() const {
    if (!Loaded()) return true;
    const TCallMan& cm = *project_->CallMan();
    // Idle means no page running, the main state, no stored frames and no pending event.
    return !cm.CurrentPage && cm.State == CS_MAIN && cm.Stack.Empty() &&
           !components_.EventQueue().FirstPending();
}

void TGameSession::Close() {
    if (!project_) return;
    // A quit request is raised first, and the game and table sources are detached before the
    // project is reset.
    host_.SetQuitRequested(true);
    // While the project goes (its exit page runs), the functions see no
    // saves or histories rather than a project being taken apart.
    projectSource_.SetProject(nullptr);
    funcSources_.SetTables(nullptr);
    project_.reset();
    // The call is unbound only after the project is gone.
    call_.Bind(nullptr);
    sources_.SetHistory(nullptr);
}

// The play clock is cut to 32 bits.
std::int32_t TGameSession::TickCount() { return static_cast<std::int32_t>(host_.PlayClock()); }

TLocalTime TGameSession::Now() {
    const platform::TLocalDateTime t = platform::LocalDateTime();
    TLocalTime local;
    local.Year = t.Year;
    local.Month = t.Month;
    local.Day = t.Day;
    // The platform's weekday is shifted up by one.
    local.Week = t.WeekDay + 1;
    local.Hour = t.Hour;
    local.Min = t.Minute;
    local.Sec = t.Second;
    local.MSec = t.Millisecond;
    return local;
}

std::int32_t TGameSession::PCTickCount() { return static_cast<std::int32_t>(platform::MilliTimer()); }

// Without a project, the screen size reads 0 and the title reads empty.
std::int32_t TGameSession::ScrWidth() { return project_ ? project_->Settings().ScreenWidth : 0; }

std::int32_t TGameSession::ScrHeight() { return project_ ? project_->Settings().ScreenHeight : 0; }

std::string TGameSession::Title() { return project_ ? project_->Settings().Title : std::string(); }

}  // namespace vesk
