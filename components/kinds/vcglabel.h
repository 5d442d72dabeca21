#pragma once

#include <string>
#include <vector>

#include "components/kinds/frameloop.h"
#include "components/kinds/kinds.h"
#include "components/objects/vcontrol.h"
#include "components/registry/fenkcollection.h"

namespace vesk {

// The image caption (kind CGLABEL, "画像キャプション"): text set from glyph
// cells of a picture. The picture is a grid of cells of PR_GLYPHWIDTH x
// PR_GLYPHHEIGHT, read left to right and top to bottom; PR_MAPTEXT names
// the character each cell stands for, in cell order. The picture's frames
// play in a loop unless PR_ANIPAUSED.
class TVeskCGLabel : public TVeskControl {
public:
    using TVeskControl::TVeskControl;
    std::uint8_t CompoType() const override { return LT_CGLABEL; }

    std::string GetSource() const override { return source_; }
    // Any name is looked up in the image cache (a file the project does not
    // list shows the cache's placeholder); "" shows nothing.
    void SetSource(const std::string& v) override;
    std::string GetMapText() const override { return mapText_; }
    void SetMapText(const std::string& v) override;
    // The lines joined by CR LF; setting splits at line breaks.
    std::string GetText() const override;
    void SetText(const std::string& v) override;
    std::int32_t GetGlyphWidth() const override { return glyphWidth_; }
    void SetGlyphWidth(const std::int32_t& v) override { Reshape(glyphWidth_, v); }
    std::int32_t GetGlyphHeight() const override { return glyphHeight_; }
    void SetGlyphHeight(const std::int32_t& v) override { Reshape(glyphHeight_, v); }
    std::int32_t GetLineSpace() const override { return lineSpace_; }
    void SetLineSpace(const std::int32_t& v) override { Reshape(lineSpace_, v); }
    std::int32_t GetHAlign() const override { return hAlign_; }
    void SetHAlign(const std::int32_t& v) override { Change(hAlign_, static_cast<std::uint8_t>(v)); }
    std::int32_t GetAlpha() const override { return alpha_; }
    void SetAlpha(const std::int32_t& v) override { Change(alpha_, v); }
    bool GetPaused() const override { return paused_; }
    void SetPaused(const bool& v) override { paused_ = v; }
    std::string GetOnIdle() const override { return onIdle_; }
    void SetOnIdle(const std::string& v) override { onIdle_ = v; }
    // The size of the frame shown, 0 without one.
    std::int32_t GetOrigWidth() const override;
    std::int32_t GetOrigHeight() const override;

    // Per line, the cell index of each character (-1 when the map text
    // lacks it).
    const std::vector<std::vector<std::int32_t>>& Glyphs() const { return glyphs_; }
    std::int32_t FrameIndex() const { return loop_.Index; }

    bool Update(std::int32_t elapsedMs) override;
    void Draw(TCustomDIBX& dest) override;

protected:
    void SaveOwnState(TStream& s) const override;
    void LoadOwnState(TStream& s, int version) override;

private:
    template <typename T>
    void Reshape(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Resize();
    }
    void LoadPicture(const std::string& source);
    const TFenkItemFrame* ShownFrame() const;
    // Looks every character up in the map text.
    void Map();
    // Widest line times the cell width; lines of cells with the spacing
    // between them.
    void Resize();

    std::string source_;
    TFenkRef frames_;
    TFrameLoop loop_;
    std::string mapText_;
    std::vector<std::string> lines_;
    std::int32_t glyphWidth_ = 1, glyphHeight_ = 1, lineSpace_ = 0;
    std::uint8_t hAlign_ = HA_LEFT;
    std::int32_t alpha_ = 255;
    bool paused_ = false;
    std::string onIdle_;
    std::vector<std::vector<std::int32_t>> glyphs_;
};

}  // namespace vesk
