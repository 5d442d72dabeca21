/*
 * Chooses the full-screen modes and the back buffer's depth, then keeps the frame the window is
 * shown and hands it the changed parts. The constructor picks the modes and calls
 * SetModeIndex(-1); modeIndex_ starts at -2, so that call always reaches RecreateSurfaces and
 * creates the first back buffer. Drawing goes into BackBuffer(), or into a frame passed to
 * ShowFrame, which stands in for the back buffer until the next BackBuffer() call copies it in.
 * AddChangedRect collects regions and Present turns them into the window's rectangles, widening
 * 15/16-bit pixels to 32 bits.
 */
#include "app/screenman.h"

#include <algorithm>

namespace vesk {

using platform::TDisplayFormat;
using platform::TDisplayMode;
using platform::TScreenRect;

TModeChoice ChooseModes(const std::vector<TDisplayMode>& offered, int screenWidth, int screenHeight,
                        int preferredWidth, int preferredHeight, int desktopBits) {
    TModeChoice c;
    // The first usable mode is Best until a mode of the preferred size replaces it; among those,
    // the desktop's depth wins, then the lower refresh. Example: with 640x480x16@60, 800x600x32@75
    // and 800x600x32@60 offered, preferred 800x600 and desktop depth 32, Best goes 0, then 1, then
    // 2.
    for (const TDisplayMode& m : offered) {
        // A mode with a nonsensical (negative) size is never usable.
        if (m.Width <= 0 || m.Height <= 0 || m.Width < screenWidth || m.Height < screenHeight || m.Bits < 16)
            continue;
        c.Modes.push_back(m);
        const int index = static_cast<int>(c.Modes.size()) - 1;
        if (c.Best < 0) {
            c.Best = index;
            continue;
        }
        const TDisplayMode& best = c.Modes[static_cast<std::size_t>(c.Best)];
        const auto preferred = [&](const TDisplayMode& x) {
            return x.Width == preferredWidth && x.Height == preferredHeight;
        };
        if (!preferred(m)) continue;
        if (!preferred(best) || (m.Bits == desktopBits && best.Bits != desktopBits) ||
            (m.Bits == desktopBits && best.Bits == desktopBits && m.Refresh < best.Refresh))
            c.Best = index;
    }
    return c;
}

int BackBufferBits(const TDisplayFormat& display, bool fullScreen) {
    // Examples: a 5-5-5 display gives 15, an 8-bit display gives 15 full screen but 16 windowed,
    // and a 24-bit display gives 32.
    if (display.Is555 || (fullScreen && display.Bits < 16)) return 15;
    return display.Bits > 16 ? 32 : 16;
}

TScreenManager::TScreenManager(platform::TPlatformWindow* window, int screenWidth, int screenHeight,
                               int preferredWidth, int preferredHeight, int forcedBits)
    : window_(window), width_(screenWidth), height_(screenHeight), forcedBits_(forcedBits) {
    if (window_) {
        const TDisplayFormat desktop = window_->DesktopFormat();
        // A format reporting no bits keeps the default of 24 for the depth preference.
        if (desktop.Bits > 0) desktopBits_ = desktop.Bits;
        TModeChoice c = ChooseModes(window_->DisplayModes(), width_, height_, preferredWidth, preferredHeight,
                                    desktopBits_);
        modes_ = std::move(c.Modes);
        best_ = c.Best;
    }
    SetModeIndex(-1);
}

void TScreenManager::RecreateSurfaces() {
    isFullScreen_ = false;
    TDisplayFormat format = window_ ? window_->DesktopFormat() : TDisplayFormat{};
    if (modeIndex_ >= 0) {
        if (modeIndex_ < ModeCount() && window_ && window_->SetFullScreen(&modes_[static_cast<std::size_t>(modeIndex_)])) {
            isFullScreen_ = true;
            // The format is read again so that the depth follows the mode just set.
            format = window_->DesktopFormat();
        } else {
            // The display could not take the mode: windowed, with border and toolbar.
            modeIndex_ = -1;
            if (window_) window_->SetFullScreen(nullptr);
        }
    }
    // A nonzero forcedBits_ overrides the display's depth.
    const int bits = forcedBits_ ? forcedBits_ : BackBufferBits(format, isFullScreen_);
    // The frame survives a switch that keeps the depth; a new depth starts
    // from a black frame that the next draw fills.
    if (!backBuffer_ || backBuffer_->BitCount() != bits) backBuffer_ = std::make_unique<TDIBX>(width_, height_, bits);
    // A shown frame has the old depth; its owner makes its surfaces again.
    shown_ = nullptr;
    bitCount_ = bits;
    wholeFrame_ = true;
    if (SurfacesRecreated) SurfacesRecreated(bits);
}

void TScreenManager::SetModeIndex(int index) {
    // Asking for the current index does nothing: no surfaces are made again and SurfacesRecreated
    // is not called.
    if (index == modeIndex_) return;
    // RecreateSurfaces leaves full screen only when a switch fails, so this call is what returns a
    // full-screen window to windowed.
    if (index < 0 && isFullScreen_ && window_) window_->SetFullScreen(nullptr);
    modeIndex_ = index < 0 ? -1 : index;
    RecreateSurfaces();
}

bool TScreenManager::ToggleFullScreen() {
    if (isFullScreen_) {
        SetModeIndex(-1);
        return true;
    }
    if (best_ < 0) return false;
    SetModeIndex(best_);
    // RecreateSurfaces sets modeIndex_ to -1 when the display refuses the mode, so a failed switch
    // returns false here.
    return modeIndex_ == best_;
}

void TScreenManager::SetFullScreen(bool on) {
    if (on != isFullScreen_) ToggleFullScreen();
}

void TScreenManager::SetDisplayModeIndex(std::int32_t index) {
    // -1 is accepted and stored, after which ToggleFullScreen refuses to go full screen. The
    // running mode changes only while already full screen.
    if (index < -1 || index >= ModeCount()) return;
    best_ = index;
    if (isFullScreen_ && index >= 0 && index != modeIndex_) SetModeIndex(index);
}

TDIBX& TScreenManager::BackBuffer() {
    // Drawing continues from the picture the window was given, so a shown frame's pixels are
    // copied in before the back buffer is used again.
    if (shown_) {
        backBuffer_->Assign(*shown_);
        shown_ = nullptr;
    }
    return *backBuffer_;
}

bool TScreenManager::ShowFrame(TDIBX& frame) {
    // A refused frame leaves shown_ as it was, and the caller copies it instead.
    if (frame.Width() != width_ || frame.Height() != height_ || frame.BitCount() != bitCount_) return false;
    // The window holds another frame's picture: all of this one goes.
    if (&frame != shown_) wholeFrame_ = true;
    shown_ = &frame;
    return true;
}

void TScreenManager::AddChangedRect(const TRect& r) {
    const TRect c = Intersect(r, TRect{0, 0, width_, height_});
    if (!c.IsEmpty()) changed_.push_back(c);
}

// Widens the presented parts of a 15/16-bit frame to 32 bits, in the same
// bottom-up layout.
const std::uint32_t* TScreenManager::PixelsForPresent(int& stride) {
    const TDIBX& b = Frame();
    if (bitCount_ == 32) {
        // A 32-bit frame is handed over as it is, with its stride counted in pixels.
        stride = b.RowBytes() / 4;
        return reinterpret_cast<const std::uint32_t*>(b.Bits().data());
    }
    stride = width_;
    // converted_ covers the whole screen, but only the presented rectangles are rewritten; the
    // window is given only those.
    converted_.resize(static_cast<std::size_t>(width_) * height_);
    const bool is565 = bitCount_ == 16;
    for (const TScreenRect& r : presented_) {
        for (int y = r.Top; y < r.Top + r.Height; ++y) {
            const auto* src = reinterpret_cast<const std::uint16_t*>(b.ScanLine(y)) + r.Left;
            std::uint32_t* dst = converted_.data() + static_cast<std::size_t>(height_ - 1 - y) * width_ + r.Left;
            for (int x = 0; x < r.Width; ++x) {
                const std::uint32_t p = src[x];
                // Each channel's top bits are repeated into its low bits, so 0 stays 0 and full
                // intensity reaches 255. For example, 565 white 0xFFFF gives r5=31 → 248|7=255 and
                // g=63 → 252|3=255.
                const std::uint32_t r5 = is565 ? (p >> 11) & 31 : (p >> 10) & 31;
                const std::uint32_t g = is565 ? (p >> 5) & 63 : (p >> 5) & 31;
                const std::uint32_t b5 = p & 31;
                const std::uint32_t g8 = is565 ? (g << 2) | (g >> 4) : (g << 3) | (g >> 2);
                dst[x] = ((r5 << 3 | r5 >> 2) << 16) | (g8 << 8) | (b5 << 3 | b5 >> 2);
            }
        }
    }
    return converted_.data();
}

void TScreenManager::Present(int scalePercent, const TRect& update) {
    presented_.clear();
    if (!backBuffer_ || width_ <= 0 || height_ <= 0) return;
    const auto add = [&](const TRect& r) {
        const TRect c = Intersect(r, TRect{0, 0, width_, height_});
        if (!c.IsEmpty()) presented_.push_back({c.Left, c.Top, c.Width(), c.Height()});
    };
    // The whole frame goes after ShowFrame of another frame, after RecreateSurfaces, or after
    // InvalidateAll, and whenever scaling would spread pixels past the changed rectangles.
    if (wholeFrame_ || scalePercent % 100 != 0) {
        add(TRect{0, 0, width_, height_});
    } else if (!update.IsEmpty()) {
        add(update);
    } else {
        for (const TRect& r : changed_) add(r);
    }
    changed_.clear();
    if (presented_.empty()) return;
    // wholeFrame_ is cleared only once rectangles were produced.
    wholeFrame_ = false;
    // Without a window the rectangles are still recorded for LastPresented.
    if (!window_) return;
    int stride = 0;
    const std::uint32_t* pixels = PixelsForPresent(stride);
    window_->Present(pixels, stride, presented_);
}

}  // namespace vesk
