/*
 * Keeps one process-wide list of shared sound items and mixes them into the player's sound output.
 * Connect registers Fill with the output found in the state's sound device slot, once; Add retries
 * it, so earlier sounds start when the slot fills. Fill runs on the output's thread and lets each
 * item add into the cleared buffer under the items' lock, which Connect never holds.
 */
#include "plugin/vesk/sound_mixer.h"

#include <algorithm>
#include <chrono>

#include "plugin/vesk/vesk_state.h"

namespace vesk::plugin {

TSoundMixer& TSoundMixer::Instance() {
    static TSoundMixer mixer;
    return mixer;
}

void TSoundMixer::Add(std::shared_ptr<TSoundItem> item) {
    Connect();
    std::lock_guard<std::mutex> guard(itemsLock_);
    items_.push_back(std::move(item));
}

void TSoundMixer::Remove(const TSoundItem* item) {
    std::lock_guard<std::mutex> guard(itemsLock_);
    // Compares raw addresses and drops every entry for that item, so an item added twice goes at
    // once; an unknown one changes nothing.
    std::erase_if(items_, [&](const auto& i) { return i.get() == item; });
}

void TSoundMixer::Connect() {
    const TVeskSoundOutput* output = nullptr;
    {
        std::lock_guard<std::mutex> guard(StateLock());
        const auto& s = State();
        if (s.soundDevice) output = static_cast<const TVeskSoundOutput*>(*s.soundDevice);
    }
    std::lock_guard<std::mutex> guard(outputLock_);
    // Once connected, later calls return here, so Add may call this for every sound.
    if (output_ || !output || !output->Connect) return;
    // The output's lock, which Connect takes, waits for a running fill; the
    // items' lock is not held here, so that fill can finish.
    output->Connect(output->context, &Fill, this);
    output_ = output;
}

void TSoundMixer::Reset() {
    {
        std::lock_guard<std::mutex> guard(outputLock_);
        if (output_ && output_->Disconnect) output_->Disconnect(output_->context, this);
        output_ = nullptr;
    }
    // Declared before the guard, so the taken items are released only after the items' lock is
    // dropped.
    std::vector<std::shared_ptr<TSoundItem>> gone;
    std::lock_guard<std::mutex> guard(itemsLock_);
    gone.swap(items_);
}

std::int64_t TSoundMixer::NowMs() {
    {
        std::lock_guard<std::mutex> guard(outputLock_);
        if (output_ && output_->NowMs) return output_->NowMs(output_->context);
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TSoundMixer::Fill(void* user, std::int16_t* samples, std::int32_t frames) {
    if (!samples || frames <= 0) return;
    auto& mixer = *static_cast<TSoundMixer*>(user);
    std::lock_guard<std::mutex> guard(mixer.itemsLock_);
    for (const auto& item : mixer.items_) item->MixInto(samples, frames);
}

}  // namespace vesk::plugin
