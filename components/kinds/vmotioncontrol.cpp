/*
 * Keeps a motion control's source, repeat and event fields and starts or stops its motion to
 * match. Setting the source always stops the current motion and starts a new one only when the
 * extension is ".vkm". Saving and loading handle the same six fields in the same order.
 */
#include "components/kinds/vmotioncontrol.h"

#include "common/stream_io.h"
#include "components/kinds/vimages.h"

namespace vesk {

void TVeskMotionControl::ApplySource(const std::string& v) {
    source_ = v;
    StopMotion();
    if (LowerExtension(v) == ".vkm") StartMotion(v);
}

void TVeskMotionControl::SetSource(const std::string& v) {
    if (v != source_) ApplySource(v);
}

void TVeskMotionControl::SetRepeat(const bool& v) {
    repeat_ = v;
    // An ended motion restarts only when repeat is turned on.
    if (v && HasMotion() && Motion()->Ended()) Motion()->Restart();
}

void TVeskMotionControl::SaveMotionFields(TStream& s) const {
    WriteString(s, onIdle_);
    WriteString(s, source_);
    WriteFlag(s, repeat_);
    WriteFlag(s, autoScrap_);
    WriteString(s, onPlayEnd_);
    WriteFlag(s, paused_);
}

void TVeskMotionControl::LoadMotionFields(TStream& s) {
    onIdle_ = ReadString(s);
    source_ = ReadString(s);
    repeat_ = ReadFlag(s);
    autoScrap_ = ReadFlag(s);
    onPlayEnd_ = ReadString(s);
    paused_ = ReadFlag(s);
}

}  // namespace vesk
