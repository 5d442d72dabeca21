// The player's self-voicing without a game: the V key, what one frame step
// says, the state kept, the port opened once and detached before it goes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/self_voicing.h"
#include "common/cp932.h"

namespace vesk {
namespace {

// A port that keeps what it was told, shared with the test.
struct TTold {
    std::vector<std::string> said;  // UTF-8; "stop" for a Stop
    int opened = 0;
    std::vector<bool> attached;     // true: attached, false: detached
    std::vector<bool> stored;
};

class TFakeSpeech final : public platform::TSpeech {
public:
    explicit TFakeSpeech(TTold& told) : told_(told) {}
    const char* Name() const override { return "fake"; }
    void Say(const platform::TUtterance& u) override { told_.said.push_back(u.Text); }
    void Stop() override { told_.said.push_back("stop"); }

private:
    TTold& told_;
};

struct TVoicingFixture : testing::Test {
    TTold told;
    TVeskBaseList registry;
    TInputState input;

    std::unique_ptr<TSelfVoicing> Make(bool on) {
        return std::make_unique<TSelfVoicing>(
            on,
            [this] {
                ++told.opened;
                return std::make_unique<TFakeSpeech>(told);
            },
            [this](bool v) { told.stored.push_back(v); },
            [this](platform::TSpeech* s) { told.attached.push_back(s != nullptr); });
    }
    // One frame step: the keys, what the components said, its end.
    void Frame(TSelfVoicing& v, std::vector<int> keys, const std::vector<std::string>& texts) {
        for (int k : keys) input.KeyDown(k);
        input.BeginFrame(16);
        for (int k : keys) input.KeyUp(k);
        v.FrameInput(registry, input);
        for (const std::string& t : texts) v.Say(Utf8ToSjis(t));
        v.FrameDone();
    }
};

TEST_F(TVoicingFixture, VTogglesAndEachFrameIsOneUtterance) {
    setenv("LC_ALL", "C", 1);
    {
        auto v = Make(false);
        Frame(*v, {}, {"unheard"});
        EXPECT_EQ(told.opened, 0);  // nothing to say: no port
        Frame(*v, {'V'}, {"名前", "本文です。", "本文です。"});
        Frame(*v, {}, {"項目"});
        Frame(*v, {}, {""});  // an empty text is no utterance
        Frame(*v, {'V'}, {"unheard"});
        Frame(*v, {}, {"unheard"});
        Frame(*v, {'V'}, {});
        EXPECT_TRUE(v->On());
    }
    const std::vector<std::string> expected = {"Speech on 名前 本文です。", "項目", "stop", "Speech on"};
    EXPECT_EQ(told.said, expected);
    EXPECT_EQ(told.opened, 1);
    EXPECT_EQ(told.stored, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(told.attached, (std::vector<bool>{true, false}));
}

TEST_F(TVoicingFixture, StartsOnWhenTheSettingSaysSoAndOtherKeysDoNothing) {
    auto v = Make(true);
    Frame(*v, {'B', 'W', 13}, {"こんにちは"});
    EXPECT_TRUE(v->On());
    // Ctrl+V and Alt+V are not the player's key.
    for (const int modifier : {17, 18}) {
        input.KeyDown(modifier);
        Frame(*v, {'V'}, {});
        input.KeyUp(modifier);
        EXPECT_TRUE(v->On()) << modifier;
    }
    EXPECT_EQ(told.said, std::vector<std::string>{"こんにちは"});
    EXPECT_TRUE(told.stored.empty());
}

}  // namespace
}  // namespace vesk
