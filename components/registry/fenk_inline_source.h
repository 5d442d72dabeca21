#pragma once

#include "components/registry/fenkcollection.h"
#include "text/inline_picture.h"

namespace vesk {

// Inline images of message text, from the registry's picture cache: the
// text holds a counted use of the cached picture for as long as its glyph
// lives, and the cache remakes the surfaces around display changes.
class TFenkInlineSource final : public TInlinePictureSource {
public:
    explicit TFenkInlineSource(TFenkCollection& images) : images_(images) {}
    std::unique_ptr<TInlinePicture> Open(const std::string& name) override;

private:
    TFenkCollection& images_;
};

}  // namespace vesk
