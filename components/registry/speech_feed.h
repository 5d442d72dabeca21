#pragma once

#include <string>

namespace vesk {

// Where the components hand what a reader who cannot see the screen is
// told: the text of a message page as it comes to be shown, the label of
// the item that has just come under the pointer or the keys. Texts are
// Shift-JIS and plain (no markup). What is done with them (whether speech
// is on, how it is said) is the feed's business.
class TSpeechFeed {
public:
    virtual ~TSpeechFeed() = default;
    virtual void Say(const std::string& sjisText) = 0;
};

}  // namespace vesk
