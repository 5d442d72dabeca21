#include "plugin/vesk/audio_decoder.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libswresample/swresample.h>
}

namespace vesk::plugin {

namespace {

// A sound longer than this is taken for a damaged header.
constexpr std::int64_t kMaxLengthSeconds = 6 * 3600;
// Stamps recorded for exact seeking: over an hour of Vorbis at 44.1 kHz.
constexpr std::size_t kMaxStampRecords = 200000;

int ChosenRate(int source) { return source == 44100 || source == 22050 ? source : 44100; }

}  // namespace

std::unique_ptr<TAudioDecoder> TAudioDecoder::Open(std::unique_ptr<TAvInput> input, int rate, int channels) {
    if (!input) return nullptr;
    std::unique_ptr<TAudioDecoder> d(new TAudioDecoder);
    d->codec_ = OpenDecoder(input->Format(), AVMEDIA_TYPE_AUDIO, &d->stream_);
    if (!d->codec_) return nullptr;
    const int sourceRate = d->codec_->sample_rate;
    const int sourceChannels = d->codec_->ch_layout.nb_channels;
    if (sourceRate <= 0 || sourceChannels <= 0) return nullptr;
    d->rate_ = rate > 0 ? rate : ChosenRate(sourceRate);
    d->channels_ = channels > 0 ? channels : std::min(sourceChannels, 2);
    d->frame_.reset(av_frame_alloc());
    d->packet_.reset(av_packet_alloc());
    if (!d->frame_ || !d->packet_) return nullptr;

    const AVStream* stream = input->Format()->streams[d->stream_];
    std::int64_t micro = AV_NOPTS_VALUE;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        micro = av_rescale_q(stream->duration, stream->time_base, AV_TIME_BASE_Q);
    else if (input->Format()->duration > 0)
        micro = input->Format()->duration;
    if (micro != AV_NOPTS_VALUE && micro > 0 && micro <= kMaxLengthSeconds * AV_TIME_BASE)
        d->length_ = av_rescale(micro, d->rate_, AV_TIME_BASE);
    d->input_ = std::move(input);
    return d;
}

TAudioDecoder::~TAudioDecoder() { swr_free(&swr_); }

std::int64_t TAudioDecoder::Read(std::int16_t* out, std::int64_t frames) {
    std::int64_t done = 0;
    while (done < frames) {
        if (pendingAt_ >= pending_.size()) {
            pending_.clear();
            pendingAt_ = 0;
            if (ended_ || !DecodeMore()) break;
            continue;
        }
        const auto available = static_cast<std::int64_t>((pending_.size() - pendingAt_) / channels_);
        const std::int64_t n = std::min(available, frames - done);
        std::memcpy(out + done * channels_, pending_.data() + pendingAt_,
                    static_cast<std::size_t>(n * channels_) * sizeof(std::int16_t));
        pendingAt_ += static_cast<std::size_t>(n * channels_);
        done += n;
    }
    position_ += done;
    // A file that ends before its stated length is as long as it played.
    if (Ended() && (length_ == 0 || position_ < length_)) length_ = position_;
    return done;
}

void TAudioDecoder::Restart() {
    avcodec_flush_buffers(codec_.get());
    swr_free(&swr_);
    pending_.clear();
    pendingAt_ = 0;
    draining_ = false;
    ended_ = false;
}

void TAudioDecoder::Seek(std::int64_t frame) {
    frame = std::max<std::int64_t>(frame, 0);
    const AVStream* stream = input_->Format()->streams[stream_];
    const std::int64_t start = StartOf(*stream);
    const std::int64_t ts = start + av_rescale_q(frame, AVRational{1, rate_}, stream->time_base);
    Restart();
    if (frame > 0 && input_->SeekBefore(stream_, ts)) {
        // The first decoded frame's stamp tells where the decoder landed.
        timeFromNextFrame_ = true;
        decodedTo_ = frame;
    } else {
        // From the start the output is counted rather than timed, which is
        // exact whatever the stamps say; a file that cannot seek is decoded
        // from its start up to the frame.
        input_->SeekBefore(stream_, start);
        timeFromNextFrame_ = false;
        decodedTo_ = 0;
    }
    dropBefore_ = frame;
    position_ = frame;
}

bool TAudioDecoder::DecodeMore() {
    for (int barren = 0; barren < kMaxBarrenPackets; ++barren) {
        const int received = avcodec_receive_frame(codec_.get(), frame_.get());
        if (received == 0) {
            // Samples dropped after a seek are progress too.
            if (frame_->nb_samples > 0) barren = 0;
            const bool produced = Convert(*frame_);
            av_frame_unref(frame_.get());
            if (produced) return true;
            continue;
        }
        if (received != AVERROR(EAGAIN)) break;  // drained, or the decoder gave up
        if (!FeedDecoder(*input_, *codec_, stream_, *packet_, &draining_)) break;
    }
    ended_ = true;
    return false;
}

bool TAudioDecoder::Convert(const AVFrame& frame) {
    if (frame.nb_samples <= 0 || frame.sample_rate <= 0 || frame.ch_layout.nb_channels <= 0) return false;
    if (frame.best_effort_timestamp != AV_NOPTS_VALUE) {
        const AVStream* stream = input_->Format()->streams[stream_];
        const std::int64_t stamp =
            av_rescale_q(frame.best_effort_timestamp - StartOf(*stream), stream->time_base, AVRational{1, rate_});
        // Some codecs stamp a frame by where its packet lay rather than by its
        // first sample (Vorbis, by a part of a window that changes with the
        // block sizes). Frames decoded in order are counted, so they record
        // the true place of each stamp; a seek that lands on a recorded
        // stamp is exact, elsewhere the nearest record below stands in.
        if (!timeFromNextFrame_) {
            if (trueFrameOf_.size() < kMaxStampRecords) trueFrameOf_.emplace(stamp, decodedTo_);
        } else {
            const auto near = trueFrameOf_.upper_bound(stamp);
            decodedTo_ = near == trueFrameOf_.begin() ? stamp
                                                      : stamp - std::prev(near)->first + std::prev(near)->second;
        }
    }
    timeFromNextFrame_ = false;
    // A stream may change its format midway; the converter follows it.
    if (!swr_ || frame.sample_rate != swrRate_ || frame.format != swrFormat_ ||
        frame.ch_layout.nb_channels != swrChannels_) {
        swr_free(&swr_);
        // A mono source is converted as mono and then written to both sides
        // at full level, as the original platform's sound devices play it
        // (FFmpeg's own upmix lowers it by 3 dB).
        AVChannelLayout out;
        av_channel_layout_default(&out, frame.ch_layout.nb_channels == 1 ? 1 : channels_);
        const int made = swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_S16, rate_, const_cast<AVChannelLayout*>(&frame.ch_layout),
                                             static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0,
                                             nullptr);
        if (made < 0 || swr_init(swr_) < 0) {
            swr_free(&swr_);
            return false;
        }
        swrRate_ = frame.sample_rate;
        swrFormat_ = frame.format;
        swrChannels_ = frame.ch_layout.nb_channels;
    }
    const int capacity = swr_get_out_samples(swr_, frame.nb_samples);
    if (capacity <= 0) return false;
    // Converted straight into the pending samples, which are used up.
    pending_.resize(static_cast<std::size_t>(capacity) * channels_);
    auto* outPtr = reinterpret_cast<std::uint8_t*>(pending_.data());
    const int got = swr_convert(swr_, &outPtr, capacity, const_cast<const std::uint8_t**>(frame.extended_data),
                                frame.nb_samples);
    if (got <= 0) {
        pending_.clear();
        return false;
    }
    if (swrChannels_ == 1 && channels_ == 2)
        for (int i = got - 1; i >= 0; --i) pending_[2 * i] = pending_[2 * i + 1] = pending_[i];
    pending_.resize(static_cast<std::size_t>(got) * channels_);
    // Samples before the frame a seek asked for are dropped.
    const std::int64_t first = decodedTo_;
    decodedTo_ += got;
    const std::int64_t skip = std::clamp<std::int64_t>(dropBefore_ - first, 0, got);
    if (skip == got) {
        pending_.clear();
        return false;
    }
    pendingAt_ = static_cast<std::size_t>(skip) * channels_;
    return true;
}

}  // namespace vesk::plugin
