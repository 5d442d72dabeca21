#pragma once

#include <memory>

#include "text/fontpixel_manager.h"

namespace vesk {

// The process's glyph cache, made the text engine's before anything can
// draw text and withdrawn only when it goes: a run keeps one for as long
// as its components live.
class TGlyphCacheInstall {
public:
    TGlyphCacheInstall() { TFontPixelManager::SetGlobal(cache_.get()); }
    ~TGlyphCacheInstall() { TFontPixelManager::SetGlobal(nullptr); }
    TGlyphCacheInstall(const TGlyphCacheInstall&) = delete;
    TGlyphCacheInstall& operator=(const TGlyphCacheInstall&) = delete;

private:
    std::unique_ptr<TFontPixelManager> cache_ = std::make_unique<TFontPixelManager>();
};

}  // namespace vesk
