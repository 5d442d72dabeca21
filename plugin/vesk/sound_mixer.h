#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "plugin/vesk/sound_item.h"
#include "plugin/vesk/vesk_api.h"

namespace vesk::plugin {

// Mixes the library's sounds into the sound output the player lends it (the
// record in the sound device slot of veskInit). Sounds added before the
// player filled the slot start to play as soon as it has.
class TSoundMixer {
public:
    static TSoundMixer& Instance();

    void Add(std::shared_ptr<TSoundItem> item);
    void Remove(const TSoundItem* item);
    // Connects to the player's output once its slot holds one.
    void Connect();
    // Lets the output go and forgets every sound (veskFinal).
    void Reset();
    // The player's clock when its output has one, else the library's own.
    std::int64_t NowMs();

private:
    static void Fill(void* user, std::int16_t* samples, std::int32_t frames);

    std::mutex itemsLock_;  // the items; taken by the output's thread
    std::vector<std::shared_ptr<TSoundItem>> items_;
    std::mutex outputLock_;  // the connection; never held while mixing
    const TVeskSoundOutput* output_ = nullptr;
};

}  // namespace vesk::plugin
