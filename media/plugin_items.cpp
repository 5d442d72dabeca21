#include "media/plugin_items.h"

#include <exception>

#include "media/media_source.h"

namespace vesk {

namespace {

// The source's bytes, or nullptr when it cannot be opened: the item then
// has no handle and stays silent, as the library answers for one.
std::unique_ptr<TStream> TryOpen(TMediaManager& manager, const std::string& name) {
    try {
        return OpenMediaSource(*manager.Context().Files, name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The first plug-in sound opens the sound output, ignoring failure.
void OpenOutput(TMediaManager& manager) {
    if (auto& open = manager.Context().OpenSoundOutput) open();
}

}  // namespace

bool TPluginSoundItem::IsEnded() {
    if (!LibraryEnded()) return false;
    if (endReported_) return false;
    endReported_ = true;
    return true;
}

TOggItem::TOggItem(TMediaManager& manager, const std::string& name) : TPluginSoundItem(manager) {
    OpenOutput(manager);
    if (auto stream = TryOpen(manager, name))
        handle_ = Api().veskOggmanAdd(TVeskDll::HandOverStream(std::move(stream)),
                                      MediaExtension(name) == ".ogg" ? -1 : 0);
}

TOggItem::~TOggItem() { Api().veskOggmanDel(handle_); }

void TOggItem::Play() {
    if (manager_.Enabled()) Api().veskOggPlay(handle_);
    else ResumeMark = true;
}

TWmpItem::TWmpItem(TMediaManager& manager, const std::string& name) : TPluginSoundItem(manager) {
    OpenOutput(manager);
    auto stream = TryOpen(manager, name);
    if (!stream) return;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream->Size()));
    if (bytes.empty() || stream->Read(bytes.data(), static_cast<std::int64_t>(bytes.size())) !=
                             static_cast<std::int64_t>(bytes.size()))
        return;
    handle_ = Api().veskWmpmanAdd(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

TWmpItem::~TWmpItem() { Api().veskWmpmanDel(handle_); }

void TWmpItem::SetPosition(std::int32_t ms) {
    Api().veskWmpSetPosition(handle_, std::max(ms, 0));
    endReported_ = false;
}

void TWmpItem::Play() {
    if (manager_.Enabled()) Api().veskWmpPlay(handle_);
    else ResumeMark = true;
}

TDsVideoItem::TDsVideoItem(TMediaManager& manager, const std::string& name, bool grabFrames)
    : manager_(manager) {
    OpenOutput(manager);
    // The library reads every film through the player's stream, so films in
    // the archive need no extraction to a real file.
    auto stream = TryOpen(manager, name);
    if (!stream) return;
    handle_ = Api().veskVidmanAdd(name.c_str(), TVeskDll::HandOverStream(std::move(stream)), grabFrames ? -1 : 0);
}

TDsVideoItem::~TDsVideoItem() { Api().veskVidmanDel(handle_); }

void TDsVideoItem::FrameTaken() {
    // Taking the picture clears the library's new-picture state.
    if (NeedPaint()) GetFrame();
}

}  // namespace vesk
