/*
 * Records speech for scripted runs. Say keeps every utterance and appends its text and a newline
 * to the stream. OpenSpeechRecording creates the file and reports a failed open through *error.
 */
#include "platform/headless/recording_speech.h"

#include "common/error.h"
#include "platform/files.h"

namespace vesk::platform {

void TRecordingSpeech::Say(const TUtterance& utterance) {
    said_.push_back(utterance);
    if (!text_) return;
    const std::string line = utterance.Text + '\n';
    try {
        text_->WriteBuffer(line.data(), static_cast<std::int64_t>(line.size()));
    } catch (const EStreamError& e) {
        writeError_ = e.what();
        // Dropping the stream after a failed write keeps WriteError at that first failure. Later
        // utterances go to said_ only.
        text_.reset();
    }
}

std::unique_ptr<TSpeech> OpenSpeechRecording(const std::string& file, std::string* error) {
    try {
        return std::make_unique<TRecordingSpeech>(OpenFile(file, FileMode::Create));
    } catch (const EStreamError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

}  // namespace vesk::platform
