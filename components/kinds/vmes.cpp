/*
 * Implements the message box: its engine parses markup, or lays out the message data, into pages,
 * and the box shows the page at index_, feeding each frame's elapsed time to that page's reveal
 * and handing the engine's dirty rectangles to the base. Changing text or page commits the history
 * for the page being left, rebuilds or switches pages, raises the play-start event and speaks the
 * page. Look changes only set relayout_, which Update carries out on the next frame it runs.
 * Saving writes engine settings, message data, fields and a block of page display states;
 * AfterLoad rebuilds the pages and replays those states.
 */
#include "components/kinds/vmes.h"

#include <algorithm>

#include "common/error.h"
#include "common/stream.h"
#include "common/stream_io.h"
#include "common/text_lines.h"
#include "components/properties/propids.h"
#include "components/registry/fenk_inline_source.h"
#include "components/registry/vbaselist.h"
#include "gfx/clip_scope.h"
#include "text/qsword.h"
#include "text/spoken_text.h"

namespace vesk {

namespace {

// Save versions from which the box's record holds these fields.
constexpr int kIdleVersion = 104;
constexpr int kLayoutY0Version = 113;
constexpr int kCaptureLinkVersion = 120;

}  // namespace

// Without an owner the engine gets no picture source and no surface bit count. Event tags reach
// the scripts only while an onNotify_ handler is set, split into lines.
TVeskMes::TVeskMes(TVeskBaseList* owner) : TVeskControl(owner), engine_(std::make_unique<TQsWord>()) {
    // 3 is the quality SetAntiAlias uses for anti-aliasing on, so a new box starts anti-aliased.
    engine_->RenderQuality = 3;
    // The speed factor mirrors textDelay_; SetTextDelay keeps the two in step.
    engine_->SpeedFactor = textDelay_;
    if (owner) {
        pictures_ = std::make_unique<TFenkInlineSource>(owner->Images());
        engine_->Pictures = pictures_.get();
        engine_->SurfaceBitCount = owner->BitCount();
    }
    engine_->OnEvent = [this](const std::string& text) {
        if (!onNotify_.empty()) RaiseEvent(onNotify_, PR_ONNOTIFY, SplitTextLines(text), false);
    };
}

TVeskMes::~TVeskMes() { FreePages(); }

void TVeskMes::FreePages() {
    // The page surfaces may still name a page that goes now.
    engine_->Surfaces().Holder = nullptr;
    pages_.clear();
}

// Both -1, which LayoutMesData sets, and an index past the last page give null; each caller here
// checks for it.
TWdPage* TVeskMes::CurrentPage() const {
    return index_ >= 0 && index_ < PageCount() ? pages_[std::size_t(index_)].get() : nullptr;
}

// The box can move between calls, so this runs before every draw, reveal and link lookup.
void TVeskMes::PlaceEngine() const {
    engine_->OriginX = ScreenX();
    engine_->OriginY = ScreenY();
}

void TVeskMes::PassDirty() {
    // The rectangles are taken before the checks, so a hidden box or one without a base discards
    // them.
    std::vector<TRect> rects = engine_->TakeDirtyRects();
    TVeskBase* base = OwnerBase();
    if (!base || !GetVisible()) return;
    for (const TRect& r : rects) base->AddDirty(r);
}

void TVeskMes::MarkRelayout(bool fromStart) {
    relayout_ = true;
    // A pending redraw from the start survives a later look change that passes false; Update
    // clears both flags together.
    relayoutFromStart_ = relayoutFromStart_ || fromStart;
    Invalidate();
}

// ---- Text and pages. ----

void TVeskMes::CommitHistory() {
    if (TVeskBaseList* o = Owner(); o && o->HistoryFeed()) o->HistoryFeed()->Commit(Name());
}

void TVeskMes::RaisePageStart() {
    if (onPlayStart_.empty()) return;
    // The argument is "1" only while reading is tracked and the read marks already hold this key,
    // command and page index.
    const bool read = readTracking_ == kReadTracking && Owner() &&
                      Owner()->ReadMarks().IsRead(readKey_, readCommand_, index_);
    RaiseEvent(onPlayStart_, PR_ONPLAYSTART, {read ? "1" : "0"}, false);
    // Makes Update skip its next frame, giving the scripts that frame to answer the start.
    startCountdown_ = 1;
}

void TVeskMes::SpeakPage() const {
    TWdPage* page = CurrentPage();
    if (page && Owner() && Showing() && !InsideCabinet()) Owner()->Speak(SpokenText(*page));
}

void TVeskMes::RecordPage() {
    TWdPage* page = CurrentPage();
    TVeskBaseList* o = Owner();
    // Pages shown with tracking off, or while the history itself is shown, are neither recorded
    // nor armed.
    if (readTracking_ != kReadTracking || !page || !o) return;
    if (o->HistoryFeed()) {
        TMesPageRecord r;
        r.BoxName = Name();
        r.BoxWidth = GetWidth();
        r.BoxHeight = GetHeight();
        r.PageName = readKey_;
        r.CommandIndex = readCommand_;
        r.PageIndex = index_;
        r.Start = page->FirstTextPosition();
        r.End = page->LastTextPosition();
        std::vector<std::string> lines;
        page->AddVarLines(lines);
        // The inserted values are stored with the record, so the history shows what this page
        // showed.
        r.VarText = JoinTextLines(lines);
        o->HistoryFeed()->Record(r);
    }
    // Update commits this mark once the page's typing ends.
    o->ReadMarks().Arm(Name(), readKey_, index_, readCommand_);
}

std::exception_ptr TVeskMes::ParseText(const std::string& v) {
    // rawText_ is stored even when parsing fails, so GetText and AfterLoad see the markup as
    // given.
    rawText_ = v;
    layoutY0_ = 0;
    FreePages();
    // Markup the parser refuses shows as far as it was read.
    std::exception_ptr error;
    try {
        // Only EVeskError is caught; any other exception leaves before Layout, with the pages
        // already freed.
        engine_->Parse(SplitTextLines(v));
    } catch (const EVeskError&) {
        error = std::current_exception();
    }
    // Layout runs after a fault too, so the part read so far shows.
    engine_->Layout(pages_);
    index_ = 0;
    scroll_ = 0;
    return error;
}

void TVeskMes::SetText(const std::string& v) {
    Invalidate();
    data_.ResetPieces();
    // The history is committed for the page being left, before FreePages drops it.
    CommitHistory();
    const std::exception_ptr error = ParseText(v);
    // Empty markup gives no pages: no relayout, event or speech, and CurrentPage stays null
    // although index_ is 0.
    if (!pages_.empty()) {
        MarkRelayout(true);
        RaisePageStart();
        SpeakPage();
    }
    // The script that gave the text still hears of its fault.
    if (error) std::rethrow_exception(error);
}

void TVeskMes::SetIndex(const std::int32_t& v) {
    // Out-of-range and unchanged indexes are ignored; with 3 pages at index 1, SetIndex(3) and
    // SetIndex(1) do nothing.
    if (v < 0 || v >= PageCount() || v == index_) return;
    // There is nothing to commit when no page was current, as after LayoutMesData.
    if (CurrentPage()) CommitHistory();
    index_ = v;
    scroll_ = 0;
    TWdPage& page = *pages_[std::size_t(v)];
    page.Scroll = 0;
    // The start event comes before recording and speech; the reveal is then reset and the page
    // redrawn from its start.
    RaisePageStart();
    RecordPage();
    SpeakPage();
    page.ResetReveal();
    MarkRelayout(true);
}

void TVeskMes::RebuildFromMesData(bool startEvent) {
    Invalidate();
    CommitHistory();
    // The leaving page is recorded before LayoutMesData frees the pages and sets index_ to -1.
    if (CurrentPage()) RecordPage();
    LayoutMesData();
    // index_ stays -1 after layout, so the relayout takes effect only once SetIndex picks a page.
    if (pages_.empty()) return;
    if (startEvent) RaisePageStart();
    MarkRelayout(true);
}

void TVeskMes::LayoutMesData() {
    // GetText answers empty for a box built from message data.
    rawText_.clear();
    FreePages();
    index_ = -1;
    TVeskBaseList* o = Owner();
    // Without an owner the layout gets no text source.
    data_.Layout(*engine_, pages_, layoutPacked_ != 0, layoutY0_, o ? o->MesTextSource() : nullptr);
}

void TVeskMes::SetScrollY(const std::int32_t& v) {
    // Any other value is stored and given to the current page, whose timing restarts.
    if (v == scroll_) return;
    scroll_ = v;
    if (TWdPage* page = CurrentPage()) {
        page->Scroll = v;
        page->RestartTiming();
    }
    Invalidate();
}

void TVeskMes::SetReadTracking(std::uint8_t state, const std::string& key, std::int32_t command) {
    readTracking_ = state;
    // Turning tracking off forgets the key and command.
    readKey_ = state == kReadOff ? std::string() : key;
    readCommand_ = state == kReadOff ? 0 : command;
}

void TVeskMes::SetPause(bool paused, bool textPaused) {
    const bool was = paused_ || textPaused_;
    paused_ = paused;
    textPaused_ = textPaused;
    engine_->Paused = paused_ || textPaused_;
    // Only the change from paused, by either flag, to running restarts the page's timing.
    if (was && !engine_->Paused)
        if (TWdPage* page = CurrentPage()) page->RestartTiming();
}

std::int32_t TVeskMes::GetTextDelay() const { return textDelay_; }

void TVeskMes::SetTextDelay(const std::int32_t& v) {
    textDelay_ = v;
    engine_->SpeedFactor = v;
}

bool TVeskMes::GetPlaying() const {
    const TWdPage* page = CurrentPage();
    if (!page) return false;
    // A pause stops the typing but does not end it: the page still plays.
    return index_ < PageCount() - 1 || page->StillTyping(true);
}

std::pair<std::int32_t, std::int32_t> TVeskMes::GetCaretPos() const { return {engine_->CaretX, engine_->CaretY}; }
std::int32_t TVeskMes::GetCaretHeight() const { return engine_->CaretHeight; }

void TVeskMes::SetWidth(const std::int32_t& v) {
    TVeskControl::SetWidth(v);
    // Width becomes the engine's wrap width and height its page height, without marking a
    // relayout.
    engine_->WrapWidth = v;
}

void TVeskMes::SetHeight(const std::int32_t& v) {
    TVeskControl::SetHeight(v);
    engine_->PageHeight = v;
}

// ---- The look, kept in the engine's settings. ----

#define VESK_MES_LOOK(Name, Type, field)                                 \
    Type TVeskMes::Get##Name() const { return engine_->field; }        \
    void TVeskMes::Set##Name(const Type& v) {                            \
        if (engine_->field == v) return;                                 \
        engine_->field = v;                                              \
        MarkRelayout(false);                                             \
    }
// Each setter ignores an unchanged value and otherwise marks a relayout with fromStart false.
VESK_MES_LOOK(FontName, std::string, DefaultFontName)
VESK_MES_LOOK(FontHeight, std::int32_t, DefaultSize)
VESK_MES_LOOK(LineSpace, std::int32_t, LineSpacing)
VESK_MES_LOOK(FontColor, std::int32_t, DefaultColor)
VESK_MES_LOOK(FontLinkColor, std::int32_t, LinkColor)
VESK_MES_LOOK(FontHoverColor, std::int32_t, LinkHoverColor)
VESK_MES_LOOK(FontBorderColor, std::int32_t, DefaultBorderColor)
VESK_MES_LOOK(FontBorder, std::int32_t, DefaultBorderWidth)
VESK_MES_LOOK(FontShadow, std::int32_t, DefaultShadowWidth)
VESK_MES_LOOK(FontShadowColor, std::int32_t, DefaultShadowColor)
VESK_MES_LOOK(Alpha, std::int32_t, ImageAlpha)
#undef VESK_MES_LOOK

std::int32_t TVeskMes::GetDelay() const { return engine_->FadeTime; }
// Negative fade times are stored as 0.
void TVeskMes::SetDelay(const std::int32_t& v) { engine_->FadeTime = std::max(0, v); }

bool TVeskMes::GetAntiAlias() const { return engine_->RenderQuality != 0; }
void TVeskMes::SetAntiAlias(const bool& v) {
    // Any nonzero quality reads back as anti-aliased.
    const std::int32_t quality = v ? 3 : 0;
    if (engine_->RenderQuality == quality) return;
    engine_->RenderQuality = quality;
    MarkRelayout(false);
}

void TVeskMes::SetOnNotify(const std::string& v) {
    onNotify_ = v;
    // The engine collects event tags only while somebody listens.
    engine_->EventsEnabled = !v.empty();
}

// ---- Frame by frame. ----

bool TVeskMes::Update(std::int32_t elapsedMs) {
    // The base update runs every frame, even when the page does not.
    TVeskControl::Update(elapsedMs);
    // RaisePageStart sets 1, so exactly the next frame is skipped.
    if (startCountdown_ >= 1) {
        --startCountdown_;
        return false;
    }
    // The scripts answer a page's start before it starts typing.
    if (Owner() && Owner()->IsWaiting(*this, PR_ONPLAYSTART)) return false;
    TWdPage* page = CurrentPage();
    // The page is redrawn once, then both relayout flags clear.
    if (relayout_ && page) {
        PlaceEngine();
        page->Draw(relayoutFromStart_);
        relayout_ = relayoutFromStart_ = false;
        Invalidate();
    }
    if (page) {
        PlaceEngine();
        const TRevealStep step = page->Reveal(elapsedMs);
        // The text revealed this frame goes to onPlaying_, when set.
        if (!step.Text.empty() && !onPlaying_.empty()) RaiseEvent(onPlaying_, PR_ONPLAYING, {step.Text}, false);
        if (step.Ended) {
            // Commits the read mark that RecordPage armed.
            if (Owner()) Owner()->ReadMarks().Commit(Name());
            if (!onPlayEnd_.empty()) RaiseEvent(onPlayEnd_, PR_ONPLAYEND, {}, false);
        }
    }
    PassDirty();
    // Always false.
    return false;
}

void TVeskMes::Draw(TCustomDIBX& dest) {
    TWdPage* page = CurrentPage();
    if (page && OwnerBase()) {
        PlaceEngine();
        // The clip is box bounds within dest's clip; it ends with the block, so the children draw
        // under dest's own clip.
        pixel::ClipScope clip(dest, Intersect(ScreenBounds(), dest.ClipRect));
        page->Compose(dest);
    }
    DrawChildren(dest);
}

// ---- Pointer and links. ----

std::string TVeskMes::LinkTargetAt(std::int32_t x, std::int32_t y) const {
    const TWdPage* page = CurrentPage();
    if (!page) return {};
    PlaceEngine();
    const std::optional<TLinkHit> hit = page->LinkAt(x, y);
    return hit ? hit->Target : std::string();
}

TVeskControl* TVeskMes::HitTest(std::int32_t x, std::int32_t y, std::uint32_t modes) {
    TVeskControl* hit = TVeskControl::HitTest(x, y, modes);
    // With captureLink_ set, only the box itself is affected: where no link lies, the hit passes
    // through as null; its children still receive hits.
    if (hit == this && captureLink_ && LinkTargetAt(x, y).empty()) return nullptr;
    return hit;
}

void TVeskMes::MouseMoved() {
    if (TWdPage* page = CurrentPage(); page && OwnerBase()) {
        PlaceEngine();
        const TBaseMouse& m = OwnerBase()->Mouse;
        // Links get no hover while the engine is paused or the page is still typing.
        if (engine_->Paused || page->StillTyping()) page->SetHoverPoint(-1, -1);
        else page->SetHoverPoint(m.X, m.Y);
        PassDirty();
    }
    TVeskControl::MouseMoved();
}

void TVeskMes::MouseOut() {
    if (TWdPage* page = CurrentPage()) {
        PlaceEngine();
        page->SetHoverPoint(-1, -1);
        PassDirty();
    }
    TVeskControl::MouseOut();
}

void TVeskMes::MouseLeftDown() {
    TWdPage* page = CurrentPage();
    TVeskBase* base = OwnerBase();
    // A click is handled here only with a handler, a page and a base, and while the owner is not
    // still waiting on an earlier link event; otherwise the control's own handling runs.
    if (!onLink_.empty() && page && base && !(Owner() && Owner()->IsWaiting(*this, PR_ONLINK))) {
        PlaceEngine();
        if (const std::optional<TLinkHit> hit = page->LinkAt(base->Mouse.X, base->Mouse.Y)) {
            // Arguments are the target first, then the link's text lines.
            std::vector<std::string> args{hit->Target};
            AppendTextLines(hit->Text, args);
            RaiseEvent(onLink_, PR_ONLINK, std::move(args), false);
            // The press is consumed and the control's own handling skipped.
            base->ConsumeLeftPress();
            return;
        }
    }
    TVeskControl::MouseLeftDown();
}

void TVeskMes::ReleaseSurfaces() { engine_->ReleaseSurfaces(); }

void TVeskMes::ReloadSurfaces() {
    // The bit count is refreshed from the owner before the surfaces reload.
    if (Owner()) engine_->SurfaceBitCount = Owner()->BitCount();
    engine_->ReloadSurfaces();
    if (CurrentPage()) MarkRelayout(false);
}

// ---- Saved games. ----

void TVeskMes::SaveOwnState(TStream& s) const {
    // The write order here must match LoadOwnState read for read.
    engine_->SaveSettings(s);
    // The values the variable insertions show now go with the text, so a
    // loaded game shows the same ones.
    TVeskNewMesData data = data_;
    // A copy is changed, leaving data_ as is; the values of all pages are folded into the single
    // piece only when there is exactly one.
    if (data.Pieces().Count() == 1) {
        std::vector<std::string> lines;
        for (const auto& page : pages_) page->AddVarLines(lines);
        data.Pieces().SetVarText(0, JoinTextLines(lines));
    }
    data.Save(s);
    WriteByte(s, layoutPacked_);
    WriteInt32(s, layoutY0_);
    WriteString(s, rawText_);
    WriteInt32(s, index_);
    WriteInt32(s, scroll_);
    // A zero and three empty strings that LoadOwnState reads and discards.
    WriteInt32(s, 0);
    for (int i = 0; i < 3; ++i) WriteString(s, {});
    for (const std::string* e : {&onPlaying_, &onPlayStart_, &onPlayEnd_, &onLink_, &onNotify_}) WriteString(s, *e);
    WriteFlag(s, paused_);
    WriteFlag(s, textPaused_);
    WriteInt32(s, textDelay_);
    WriteByte(s, readTracking_);
    WriteString(s, readKey_);
    WriteInt32(s, readCommand_);
    WriteString(s, onIdle_);
    WriteFlag(s, captureLink_);
    TMemoryStream states;
    for (const auto& page : pages_) page->SaveState(states);
    // The state block is prefixed with its byte size, so the loader reads it whole.
    WriteInt32(s, static_cast<std::int32_t>(states.Size()));
    s.WriteBuffer(states.Data(), states.Size());
}

void TVeskMes::LoadOwnState(TStream& s, int version) {
    engine_->LoadSettings(s, version);
    data_.Load(s, version);
    layoutPacked_ = ReadByte(s);
    // Saves older than a field's version leave y0 at 0, onIdle_ as it is, and captureLink_ as it
    // is.
    layoutY0_ = version >= kLayoutY0Version ? ReadInt32(s) : 0;
    rawText_ = ReadString(s);
    index_ = ReadInt32(s);
    scroll_ = ReadInt32(s);
    (void)ReadInt32(s);
    for (int i = 0; i < 3; ++i) (void)ReadString(s);
    for (std::string* e : {&onPlaying_, &onPlayStart_, &onPlayEnd_, &onLink_, &onNotify_}) *e = ReadString(s);
    // Event collection follows the handler, as in SetOnNotify.
    engine_->EventsEnabled = !onNotify_.empty();
    paused_ = ReadFlag(s);
    textPaused_ = ReadFlag(s);
    engine_->Paused = paused_ || textPaused_;
    // Goes through the setter so the engine's speed factor follows.
    SetTextDelay(ReadInt32(s));
    readTracking_ = ReadByte(s);
    readKey_ = ReadString(s);
    readCommand_ = ReadInt32(s);
    if (version >= kIdleVersion) onIdle_ = ReadString(s);
    if (version >= kCaptureLinkVersion) captureLink_ = ReadFlag(s);
    const std::int32_t size = ReadInt32(s);
    CheckCount(s, size, 1);
    savedStates_.assign(static_cast<std::size_t>(size), 0);
    // The bytes wait in savedStates_ until AfterLoad replays them.
    s.ReadBuffer(savedStates_.data(), size);
    // The engine's wrap width and page height follow the box's size, as SetWidth and SetHeight set
    // them.
    engine_->WrapWidth = GetWidth();
    engine_->PageHeight = GetHeight();
}

void TVeskMes::AfterLoad() {
    // Kept because ParseText and LayoutMesData reset index_ and scroll_.
    const std::int32_t index = index_, scroll = scroll_;
    const std::vector<std::uint8_t> states = std::move(savedStates_);
    savedStates_.clear();
    // The pages are laid out again from the script, or from the raw text,
    // without announcing them: the saved event queue already holds what
    // was announced, and the history was saved with its pending page.
    // A faulty markup is shown as far as it reads, as it was before saving.
    if (data_.IsEmpty()) (void)ParseText(rawText_);
    else LayoutMesData();
    // Clears a skip left over from ParseText's path, so the first frame after loading reveals.
    startCountdown_ = 0;
    index_ = index;
    scroll_ = scroll;
    // The current page starts hidden and unrevealed; the saved states then
    // show what was shown, and the page is drawn when it is next composed.
    if (TWdPage* page = CurrentPage()) {
        page->Scroll = scroll;
        page->ResetReveal();
        // Alpha 0 keeps the page hidden until its saved state shows it.
        page->SetAlphaAll(0);
    }
    TMemoryStream block(states);
    try {
        for (const auto& page : pages_) {
            // When the block runs out, the remaining pages keep their start; 2 saved states and 3
            // pages leave the third at its start.
            if (block.Position() >= block.Size()) break;
            page->LoadState(block);
        }
    } catch (const EStreamError&) {
        // A damaged display state leaves the remaining pages at their start.
    }
    // No relayout is pending: the replayed states already show the pages.
    relayout_ = relayoutFromStart_ = false;
    Invalidate();
    // A listener hears where the loaded game stands.
    SpeakPage();
}

}  // namespace vesk
