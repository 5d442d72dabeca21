/*
 * Implements the image surface. SetSource records the name, and ShowPicture chooses how to show it
 * by its lower-cased extension. SetRepeat restarts an ended motion or returns to frame 0. The
 * image surface's own fields follow the base state in saved records. On load the source is applied
 * again, and the frame index, remaining count and size read by the base are then restored.
 */
#include "components/kinds/vimages.h"

#include "common/stream_io.h"

namespace vesk {

std::string LowerExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    // A dot followed by a backslash lies in a directory name, so "a.b\\c" has no extension. Only
    // ASCII letters are lowered.
    if (dot == std::string::npos || name.find('\\', dot) != std::string::npos) return {};
    std::string ext = name.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

void TVeskImages::SetSource(const std::string& v) {
    if (v == source_) return;
    source_ = v;
    ShowPicture(v);
}

void TVeskImages::ShowPicture(const std::string& v) {
    // The previous frames and motion are dropped first, so switching between kinds of picture
    // leaves nothing behind.
    ClearFrames();
    StopMotion();
    const std::string ext = LowerExtension(v);
    if (ext == ".fnk") {
        LoadFrames(v);
        // Frame 0 is selected only when at least one frame loaded.
        if (Frames() && Frames()->FrameCount() > 0) SetIndex(0);
        RecomputeSize();
    } else if (ext == ".vkm") {
        StartMotion(v);
        if (HasMotion()) Motion()->Step(0);
    } else {
        SetShownSize(0, 0);
    }
}

void TVeskImages::SetRepeat(const bool& v) {
    repeat_ = v;
    // Switching repeat off changes nothing else.
    if (!v) return;
    if (HasMotion()) {
        if (Motion()->Ended()) Motion()->Restart();
    } else if (!ValidIndex(GetIndex())) {
        SetIndex(0);
    }
}

void TVeskImages::SaveOwnState(TStream& s) const {
    TVeskCustomImages::SaveOwnState(s);
    WriteFlag(s, repeat_);
    WriteFlag(s, autoScrap_);
    WriteString(s, source_);
    WriteString(s, onPlayEnd_);
    WriteString(s, onIdle_);
}

void TVeskImages::LoadOwnState(TStream& s, int version) {
    TVeskCustomImages::LoadOwnState(s, version);
    // These are captured right after the base load, because SetSource below resets them through
    // ShowPicture.
    const std::int32_t index = GetIndex(), remaining = Remaining();
    repeat_ = ReadFlag(s);
    autoScrap_ = ReadFlag(s);
    std::string source = ReadString(s);
    onPlayEnd_ = ReadString(s);
    // Records of version 103 and below hold no on-idle event.
    onIdle_ = version > 103 ? ReadString(s) : std::string();
    // The source is applied again (the pictures come from the cache), then
    // the frame the game was showing.
    source_.clear();
    // SetSource resizes the control, so the loaded size is kept here and put back afterwards.
    const std::int32_t width = GetWidth(), height = GetHeight();
    SetSource(source);
    SetIndex(index);
    SetRemaining(remaining);
    SetShownSize(width, height);
}

}  // namespace vesk
