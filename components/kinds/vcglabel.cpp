#include "components/kinds/vcglabel.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "common/stream_io.h"
#include "common/text_lines.h"
#include "components/registry/vbaselist.h"
#include "gfx/draw_options.h"
#include "text/char_code.h"

namespace vesk {

void TVeskCGLabel::LoadPicture(const std::string& source) {
    Invalidate();
    source_ = source;
    frames_.Reset();
    if (!source.empty() && Owner()) frames_ = Owner()->Images().Acquire(source);
    loop_.Start(frames_.Get());
    Invalidate();
}

void TVeskCGLabel::SetSource(const std::string& v) {
    if (v != source_) LoadPicture(v);
}

void TVeskCGLabel::SetMapText(const std::string& v) {
    if (v == mapText_) return;
    mapText_ = v;
    Map();
    Invalidate();
}

std::string TVeskCGLabel::GetText() const { return JoinTextLines(lines_); }

void TVeskCGLabel::SetText(const std::string& v) {
    std::vector<std::string> lines = SplitTextLines(v);
    if (lines == lines_) return;
    Invalidate();
    lines_ = std::move(lines);
    Map();
    Resize();
    Invalidate();
}

const TFenkItemFrame* TVeskCGLabel::ShownFrame() const {
    if (!frames_ || loop_.Index < 0 || loop_.Index >= frames_->FrameCount()) return nullptr;
    return &frames_->Frame(loop_.Index);
}

std::int32_t TVeskCGLabel::GetOrigWidth() const {
    const TFenkItemFrame* f = ShownFrame();
    return f ? f->Surface->Width() : 0;
}

std::int32_t TVeskCGLabel::GetOrigHeight() const {
    const TFenkItemFrame* f = ShownFrame();
    return f ? f->Surface->Height() : 0;
}

void TVeskCGLabel::Map() {
    // The first cell of each character counts, as a search from the start
    // of the map text finds it.
    std::unordered_map<std::uint16_t, std::int32_t> cells;
    std::int32_t n = 0;
    for (std::size_t i = 0; i < mapText_.size(); i += SjisCharLen(mapText_, i), ++n)
        cells.emplace(CharCodeAt(mapText_, i), n);
    glyphs_.clear();
    for (const std::string& line : lines_) {
        std::vector<std::int32_t>& glyphs = glyphs_.emplace_back();
        for (std::size_t i = 0; i < line.size(); i += SjisCharLen(line, i)) {
            const auto it = cells.find(CharCodeAt(line, i));
            glyphs.push_back(it == cells.end() ? -1 : it->second);
        }
    }
}

void TVeskCGLabel::Resize() {
    std::size_t longest = 0;
    for (const auto& line : glyphs_) longest = std::max(longest, line.size());
    const auto lines = static_cast<std::int64_t>(glyphs_.size());
    SetWidth(ClampedLength(static_cast<std::int64_t>(longest) * glyphWidth_));
    // No line is no height: the spacing lies only between lines.
    SetHeight(lines == 0 ? 0 : ClampedLength(lines * glyphHeight_ + (lines - 1) * std::int64_t{lineSpace_}));
}

bool TVeskCGLabel::Update(std::int32_t elapsedMs) {
    if (!GetAniPaused() && loop_.Advance(frames_.Get(), elapsedMs)) Invalidate();
    return TVeskControl::Update(elapsedMs);
}

void TVeskCGLabel::Draw(TCustomDIBX& dest) {
    const TFenkItemFrame* f = ShownFrame();
    const std::int32_t gw = glyphWidth_, gh = glyphHeight_;
    if (f && alpha_ >= 1 && alpha_ < 512 && gw >= 1 && gh >= 1) {
        TCustomDIBX& s = *f->Surface;
        const std::int64_t perRow = s.Width() / gw;
        const std::int64_t cells = perRow * (s.Height() / gh);
        const TDrawOptions options{.Alpha = alpha_, .Keyed = s.TransparentColor >= 0, .Mask = f->Mask.get()};
        const std::int64_t width = GetWidth();
        std::int64_t y = ScreenY();
        for (const std::vector<std::int32_t>& line : glyphs_) {
            const std::int64_t length = static_cast<std::int64_t>(line.size()) * gw;
            std::int64_t x = ScreenX();
            if (hAlign_ == HA_CENTER) x += (width - length) / 2;
            else if (hAlign_ == HA_RIGHT) x += width - length;
            for (std::int32_t i : line) {
                // Characters the map lacks leave their cell empty.
                if (i >= 0 && i < cells && std::max(std::abs(x), std::abs(y)) < kCoordLimit)
                    DrawSurface(dest, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), s,
                                Bounds(static_cast<std::int32_t>(i % perRow * gw),
                                       static_cast<std::int32_t>(i / perRow * gh), gw, gh),
                                options);
                x += gw;
            }
            y += std::int64_t{gh} + lineSpace_;
        }
    }
    DrawChildren(dest);
}

// The image caption's own fields, after the control part: source, map text,
// text (lines joined by CR LF), glyph width, glyph height, line spacing
// (32-bit), alignment (byte), alpha (32-bit), paused (byte), PR_ONIDLE,
// then the frame shown and its remaining time (32-bit). The layout has one
// form in every version of the save format so far; a field added later is
// read only above the version that brings it, as the other kinds do.
void TVeskCGLabel::SaveOwnState(TStream& s) const {
    WriteString(s, source_);
    WriteString(s, mapText_);
    WriteString(s, GetText());
    for (std::int32_t v : {glyphWidth_, glyphHeight_, lineSpace_}) WriteInt32(s, v);
    WriteByte(s, hAlign_);
    WriteInt32(s, alpha_);
    WriteFlag(s, paused_);
    WriteString(s, onIdle_);
    WriteInt32(s, loop_.Index);
    WriteInt32(s, loop_.Remain);
}

void TVeskCGLabel::LoadOwnState(TStream& s, int) {
    const std::string source = ReadString(s);
    mapText_ = ReadString(s);
    lines_ = SplitTextLines(ReadString(s));
    glyphWidth_ = ReadInt32(s);
    glyphHeight_ = ReadInt32(s);
    lineSpace_ = ReadInt32(s);
    hAlign_ = ReadByte(s);
    alpha_ = ReadInt32(s);
    paused_ = ReadFlag(s);
    onIdle_ = ReadString(s);
    const std::int32_t index = ReadInt32(s), remain = ReadInt32(s);
    // The picture comes from the cache again; the frame the game showed
    // stays when the picture still has it. The saved size stands.
    LoadPicture(source);
    if (frames_ && index >= 0 && index < frames_->FrameCount()) {
        loop_.Index = index;
        loop_.Remain = remain;
    }
    Map();
}

}  // namespace vesk
