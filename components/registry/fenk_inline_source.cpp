/*
 * Serves inline text pictures from the picture cache. Open takes a counted use of the named file
 * and wraps it, and the wrapper forwards size and frames to the cached item until it is destroyed,
 * which ends the use.
 */
#include "components/registry/fenk_inline_source.h"

namespace vesk {

namespace {

class TFenkInlinePicture final : public TInlinePicture {
public:
    explicit TFenkInlinePicture(TFenkRef ref) : ref_(std::move(ref)) {}

    std::int32_t Width() const override { return ref_->Width(); }
    std::int32_t Height() const override { return ref_->Height(); }
    int FrameCount() const override { return ref_->FrameCount(); }
    TInlineFrame Frame(int i) const override {
        const TFenkItemFrame& f = ref_->Frame(i);
        // The surface and mask pointers stay owned by the cached item.
        return {f.Surface.get(), f.Mask.get(), f.Delay};
    }
    // The cache drops and remakes every picture's surfaces itself.
    void ReleaseSurfaces() override {}
    void ReloadSurfaces() override {}

private:
    TFenkRef ref_;
};

}  // namespace

std::unique_ptr<TInlinePicture> TFenkInlineSource::Open(const std::string& name) {
    TFenkRef ref = images_.Acquire(name, true);
    if (!ref) return nullptr;
    return std::make_unique<TFenkInlinePicture>(std::move(ref));
}

}  // namespace vesk
