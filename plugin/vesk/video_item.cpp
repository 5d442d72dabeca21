/*
 * Plays one film from its input in step with a millisecond clock taken from the mixer's NowMs.
 * Advance, run by IsPlaying, IsEnd, NeedPaint and Frame, decodes one picture ahead and swaps it in
 * once the clock reaches its stamp, then ends or loops the film at its end. The optional
 * soundtrack follows play, pause, seeks, volume and pan. Frame crops the current picture to the
 * source rectangle and scales it to the destination as BGRA, keeping the result until the picture
 * or the rectangles change.
 */
#include "plugin/vesk/video_item.h"

#include <algorithm>

#include "plugin/vesk/sound_mixer.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace vesk::plugin {

namespace {

// Six hours; a stated length above it, like a missing one, leaves lengthMs_ at 0 (unknown).
constexpr std::int64_t kMaxLengthMs = 6LL * 3600 * 1000;

int Width(const TVeskRect& r) { return r.right - r.left; }
int Height(const TVeskRect& r) { return r.bottom - r.top; }

bool Usable(const TVeskRect& r) {
    return Width(r) > 0 && Height(r) > 0 && Width(r) <= kMaxVideoSide && Height(r) <= kMaxVideoSide;
}

}  // namespace

std::unique_ptr<TVideoItem> TVideoItem::Open(std::unique_ptr<TAvInput> input, bool grabFrames,
                                             std::shared_ptr<TSoundItem> soundtrack) {
    if (!input) return nullptr;
    std::unique_ptr<TVideoItem> v(new TVideoItem);
    v->codec_ = OpenDecoder(input->Format(), AVMEDIA_TYPE_VIDEO, &v->stream_);
    if (!v->codec_) return nullptr;
    v->width_ = v->codec_->width;
    v->height_ = v->codec_->height;
    if (v->width_ <= 0 || v->height_ <= 0 || v->width_ > kMaxVideoSide || v->height_ > kMaxVideoSide)
        return nullptr;
    v->packet_.reset(av_packet_alloc());
    v->current_.reset(av_frame_alloc());
    v->next_.reset(av_frame_alloc());
    if (!v->packet_ || !v->current_ || !v->next_) return nullptr;
    const AVStream* stream = input->Format()->streams[v->stream_];
    std::int64_t length = AV_NOPTS_VALUE;
    // Stream duration in its time base, else the container's in microseconds: 90000 at 1/90000
    // gives 1000 ms, 5000000 gives 5000 ms.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        length = av_rescale_q(stream->duration, stream->time_base, AVRational{1, 1000});
    else if (input->Format()->duration > 0)
        length = input->Format()->duration / 1000;
    if (length != AV_NOPTS_VALUE && length > 0 && length <= kMaxLengthMs) v->lengthMs_ = length;
    const AVRational rate = av_guess_frame_rate(input->Format(), const_cast<AVStream*>(stream), nullptr);
    // Milliseconds per picture: 25/1 gives 40 and 30000/1001 gives 33 after truncation; an unknown
    // rate keeps the default 40.
    if (rate.num > 0 && rate.den > 0) v->frameMs_ = std::clamp<std::int64_t>(1000LL * rate.den / rate.num, 1, 1000);
    v->source_ = {0, 0, v->width_, v->height_};
    v->destination_ = v->source_;
    v->grab_ = grabFrames;
    v->input_ = std::move(input);
    v->sound_ = std::move(soundtrack);
    return v;
}

TVideoItem::~TVideoItem() {
    if (sound_) TSoundMixer::Instance().Remove(sound_.get());
    sws_freeContext(sws_);
}

std::int64_t TVideoItem::Now() const { return TSoundMixer::Instance().NowMs(); }

// Play stores startMs_ as Now() minus the position, so with heldMs_ 2000 at Now 10000 the clock
// reads 2500 half a second later.
std::int64_t TVideoItem::ClockMs() const {
    const bool running = playing_ && !paused_ && !ended_ && !suspended_;
    return running ? Now() - startMs_ : heldMs_;
}

std::int64_t TVideoItem::StampMs(const AVFrame& f) const {
    const AVStream* stream = input_->Format()->streams[stream_];
    // A picture without a timestamp follows the current one by one picture duration, or starts at
    // 0 before any.
    if (f.best_effort_timestamp == AV_NOPTS_VALUE) return haveCurrent_ ? currentMs_ + frameMs_ : 0;
    const std::int64_t start = StartOf(*stream);
    return av_rescale_q(f.best_effort_timestamp - start, stream->time_base, AVRational{1, 1000});
}

bool TVideoItem::DecodeNext() {
    if (decoderDone_) return false;
    // Each pass receives a picture or feeds one more packet; too many barren passes, a decode
    // error or a failed feed mark decoding done until Seek clears decoderDone_.
    for (int barren = 0; barren < kMaxBarrenPackets; ++barren) {
        const int received = avcodec_receive_frame(codec_.get(), next_.get());
        if (received == 0) {
            if (next_->width != width_ || next_->height != height_) {
                // A film that changes its size midway is damaged; it ends.
                av_frame_unref(next_.get());
                break;
            }
            nextMs_ = StampMs(*next_);
            return haveNext_ = true;
        }
        if (received != AVERROR(EAGAIN)) break;
        if (!FeedDecoder(*input_, *codec_, stream_, *packet_, &draining_)) break;
    }
    decoderDone_ = true;
    return false;
}

void TVideoItem::Advance() {
    for (;;) {
        const std::int64_t clock = ClockMs();
        const bool more = haveNext_ || DecodeNext();
        // The first picture shows at once; later ones when the clock reaches them.
        if (more && (!haveCurrent_ || nextMs_ <= clock)) {
            // Overdue pictures are swapped in one after another, so only the latest stays current;
            // fresh_ marks it for NeedPaint and converted_ false makes Frame convert it anew.
            std::swap(current_, next_);
            av_frame_unref(next_.get());
            currentMs_ = nextMs_;
            haveCurrent_ = true;
            haveNext_ = false;
            fresh_ = true;
            converted_ = false;
            continue;
        }
        // Out of pictures, the film ends once its clock passes its end; a
        // picture stamped past the stated length (damaged) is not waited for.
        if (more && lengthMs_ == 0) return;
        // With pictures pending the film ends one picture past its stated length (10000 ms at 40
        // ms per picture gives 10040); with none left, at the later of that length and the last
        // picture's end, so a last stamp of 9960 and no length gives 10000.
        const std::int64_t end = more ? lengthMs_ + frameMs_
                                      : std::max(lengthMs_, haveCurrent_ ? currentMs_ + frameMs_ : 0);
        if (!playing_ || ended_ || clock < end) return;
        if (!repeat_) {
            ended_ = true;
            heldMs_ = end;
            return;
        }
        // Looping rewinds pictures, clock and soundtrack together, and the loop goes round again
        // to show the first picture at once.
        Seek(0);
        startMs_ = Now();
        if (sound_) {
            sound_->SetPositionMs(0);
            sound_->Play();
        }
    }
}

void TVideoItem::Seek(std::int64_t ms) {
    const AVStream* stream = input_->Format()->streams[stream_];
    const std::int64_t start = StartOf(*stream);
    input_->SeekBefore(stream_, start + av_rescale_q(ms, AVRational{1, 1000}, stream->time_base));
    // Flushing drops pictures decoded before the jump, and clearing the flags makes the next
    // Advance decode afresh and show its first picture at once; the clock is left to the caller.
    avcodec_flush_buffers(codec_.get());
    av_frame_unref(current_.get());
    av_frame_unref(next_.get());
    haveCurrent_ = haveNext_ = decoderDone_ = draining_ = false;
    ended_ = false;
}

void TVideoItem::Play() {
    std::lock_guard<std::mutex> guard(lock_);
    if (playing_ && !paused_) return;
    // Picks the clock up at heldMs_, the position kept by Pause, Suspend, the end or
    // SetPositionMs.
    startMs_ = Now() - heldMs_;
    playing_ = true;
    paused_ = false;
    if (sound_ && !suspended_) sound_->Play();
}

void TVideoItem::Pause() {
    std::lock_guard<std::mutex> guard(lock_);
    if (!playing_ || paused_) return;
    // Read before paused_ is set, so ClockMs still gives the running position.
    heldMs_ = ClockMs();
    paused_ = true;
    if (sound_) sound_->Pause();
}

bool TVideoItem::IsPlaying() {
    std::lock_guard<std::mutex> guard(lock_);
    // Advances first so that an end reached since the last call is already seen.
    Advance();
    return playing_ && !paused_ && !ended_;
}

bool TVideoItem::IsPaused() {
    std::lock_guard<std::mutex> guard(lock_);
    return paused_;
}

bool TVideoItem::IsEnd() {
    std::lock_guard<std::mutex> guard(lock_);
    Advance();
    return ended_;
}

std::int32_t TVideoItem::LengthMs() {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<std::int32_t>(lengthMs_);
}

std::int32_t TVideoItem::PositionMs() {
    std::lock_guard<std::mutex> guard(lock_);
    const std::int64_t clock = ClockMs();
    return static_cast<std::int32_t>(lengthMs_ > 0 ? std::min(clock, lengthMs_) : clock);
}

void TVideoItem::SetPositionMs(std::int32_t ms) {
    std::lock_guard<std::mutex> guard(lock_);
    // Negative positions become 0; both clock fields are set so the position holds whether the
    // clock runs or is stopped.
    const std::int64_t at = std::max(ms, 0);
    Seek(at);
    heldMs_ = at;
    startMs_ = Now() - at;
    if (sound_) sound_->SetPositionMs(static_cast<std::int32_t>(at));
}

std::int32_t TVideoItem::Volume() {
    std::lock_guard<std::mutex> guard(lock_);
    return volume_;
}

void TVideoItem::SetVolume(std::int32_t v) {
    std::lock_guard<std::mutex> guard(lock_);
    volume_ = std::clamp(v, -10000, 0);
    if (sound_) sound_->SetVolume(volume_);
}

std::int32_t TVideoItem::Pan() {
    std::lock_guard<std::mutex> guard(lock_);
    return pan_;
}

void TVideoItem::SetPan(std::int32_t p) {
    std::lock_guard<std::mutex> guard(lock_);
    pan_ = std::clamp(p, -10000, 10000);
    if (sound_) sound_->SetPan(pan_);
}

bool TVideoItem::AutoRepeat() {
    std::lock_guard<std::mutex> guard(lock_);
    return repeat_;
}

void TVideoItem::SetAutoRepeat(bool on) {
    std::lock_guard<std::mutex> guard(lock_);
    repeat_ = on;
}

bool TVideoItem::Visible() {
    std::lock_guard<std::mutex> guard(lock_);
    return visible_;
}

void TVideoItem::SetVisible(bool on) {
    std::lock_guard<std::mutex> guard(lock_);
    visible_ = on;
}

void TVideoItem::SetRect(const TVeskRect* source, const TVeskRect* destination) {
    std::lock_guard<std::mutex> guard(lock_);
    // A source rectangle is taken only when usable and inside the picture, a destination only when
    // usable; a refused one leaves the old rectangle in place.
    if (source && Usable(*source) && source->left >= 0 && source->top >= 0 && source->right <= width_ &&
        source->bottom <= height_)
        source_ = *source;
    if (destination && Usable(*destination)) destination_ = *destination;
    converted_ = false;
    // The next Frame converts again, and a picture already on hand is reported as needing paint.
    fresh_ = haveCurrent_;
}

bool TVideoItem::NeedPaint() {
    std::lock_guard<std::mutex> guard(lock_);
    Advance();
    return fresh_;
}

const TVeskFrame* TVideoItem::Frame() {
    std::lock_guard<std::mutex> guard(lock_);
    Advance();
    if (!haveCurrent_) return nullptr;
    // The picture counts as taken even when its conversion below fails.
    fresh_ = false;
    if (converted_) return &frame_;
    const int w = Width(destination_), h = Height(destination_);
    // The source rectangle is cut from the decoded picture without copying it.
    TAvFramePtr cut(av_frame_clone(current_.get()));
    if (!cut) return nullptr;
    cut->crop_left = static_cast<std::size_t>(source_.left);
    cut->crop_top = static_cast<std::size_t>(source_.top);
    // For a 640x480 picture and source {100, 50, 420, 290} the crops are 100, 50, 220 and 190,
    // leaving 320x240.
    cut->crop_right = static_cast<std::size_t>(width_ - source_.right);
    cut->crop_bottom = static_cast<std::size_t>(height_ - source_.bottom);
    if (av_frame_apply_cropping(cut.get(), AV_FRAME_CROP_UNALIGNED) < 0) return nullptr;
    // Reuses the scaling context while sizes and formats stay the same; the result is BGRA at the
    // destination size.
    sws_ = sws_getCachedContext(sws_, cut->width, cut->height, static_cast<AVPixelFormat>(cut->format), w, h,
                                AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws_) return nullptr;
    pixels_.resize(static_cast<std::size_t>(w) * h * 4);
    std::uint8_t* planes[1] = {pixels_.data()};
    const int pitches[1] = {w * 4};
    if (sws_scale(sws_, cut->data, cut->linesize, 0, cut->height, planes, pitches) <= 0) return nullptr;
    // frame_ points into pixels_, so its contents change with the next conversion.
    frame_ = {w, h, w * 4, pixels_.data()};
    converted_ = true;
    return &frame_;
}

void TVideoItem::Suspend() {
    std::lock_guard<std::mutex> guard(lock_);
    if (suspended_) return;
    // Holds the position like Pause, but apart from paused_, so Resume restarts only what Suspend
    // stopped.
    heldMs_ = ClockMs();
    suspended_ = true;
    if (sound_) sound_->Pause();
}

void TVideoItem::Resume() {
    std::lock_guard<std::mutex> guard(lock_);
    if (!suspended_) return;
    suspended_ = false;
    startMs_ = Now() - heldMs_;
    if (sound_ && playing_ && !paused_ && !ended_) sound_->Play();
}

}  // namespace vesk::plugin
