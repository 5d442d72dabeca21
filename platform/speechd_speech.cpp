// speech-dispatcher as a speech port: the desktop's own speech service, with
// the voice and the sound output its user chose.
#include <libspeechd.h>

#include <cstdlib>

#include "platform/speech.h"

namespace vesk::platform {

namespace {

class TSpeechDispatcher final : public TSpeech {
public:
    explicit TSpeechDispatcher(SPDConnection* connection) : connection_(connection) {}
    ~TSpeechDispatcher() override { spd_close(connection_); }

    const char* Name() const override { return "speech-dispatcher"; }

    void Say(const TUtterance& utterance) override {
        spd_cancel(connection_);
        if (utterance.Language != language_ && spd_set_language(connection_, utterance.Language.c_str()) == 0)
            language_ = utterance.Language;
        spd_say(connection_, SPD_TEXT, utterance.Text.c_str());
    }

    void Stop() override { spd_cancel(connection_); }

private:
    SPDConnection* connection_;  // owned
    std::string language_;
};

}  // namespace

std::unique_ptr<TSpeech> OpenSpeechDispatcher(std::string* error) {
    char* failure = nullptr;
    // The address comes from SPEECHD_ADDRESS or the user's default socket;
    // a service that is not running is started, as the desktop's clients do.
    SPDConnection* connection = spd_open2("veskplay", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &failure);
    if (!connection) {
        if (error) *error = std::string("speech-dispatcher: ") + (failure ? failure : "no connection");
        std::free(failure);
        return nullptr;
    }
    std::free(failure);
    return std::make_unique<TSpeechDispatcher>(connection);
}

}  // namespace vesk::platform
