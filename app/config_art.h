#pragma once

#include <string>

namespace vesk {

class TVrFileManager;

// The pictures of the settings dialog's controls, drawn by the player
// itself in the desktop's grey dialog look and kept as layered images among
// the in-memory files, so the dialog reads nothing from disk. Each is drawn
// at its size in dialog pixels and enlarged by a whole-number scale, pixel
// by pixel.
struct TConfigArt {
    // The check box with its caption area, 217 x 17: unchecked, unchecked
    // under the pointer, checked.
    static inline const std::string kCheck[3] = {"mem:config/check0.fnk", "mem:config/check1.fnk",
                                                 "mem:config/check2.fnk"};
    // A push button, 75 x 25: normal, under the pointer, pressed; the
    // default button has a frame of its own.
    static inline const std::string kButton[3] = {"mem:config/button0.fnk", "mem:config/button1.fnk",
                                                  "mem:config/button2.fnk"};
    static inline const std::string kDefaultButton[3] = {"mem:config/default0.fnk", "mem:config/default1.fnk",
                                                         "mem:config/default2.fnk"};
    // The slider's sunken channel (two equal halves, 1 x 4 each) and its
    // thumb (three cells of 11 x 21 pointing down at the ticks), and the
    // thumb of a disabled slider.
    static inline const std::string kTrack = "mem:config/track.fnk";
    static inline const std::string kThumb = "mem:config/thumb.fnk";
    static inline const std::string kThumbDisabled = "mem:config/thumb_off.fnk";

    static constexpr int kThumbWidth = 11, kThumbHeight = 21;
    static constexpr int kTrackHeight = 4;
    // Where the box lies in the check box's picture and how far its caption
    // starts from the picture's left.
    static constexpr int kBoxTop = 2, kBoxSize = 13, kCaptionLeft = 16;
};

// Writes every picture at the scale into the file manager's in-memory
// archive (which must exist).
void MakeConfigArt(TVrFileManager& files, int scale);

}  // namespace vesk
