/*
 * Keeps each media kind's items in an owned list and builds them through a manager per kind. Focus
 * changes reach the items through Suspend and Resume, which pause the playing items and mark them
 * with ResumeMark so only those play again. MediaKindOf picks the manager for a sound's file name,
 * and the CD and MIDI managers hand their single device to whichever item is current.
 */
#include "media/media_managers.h"

#include <algorithm>

#include "media/cdda_item.h"
#include "media/media_source.h"
#include "media/ogg_wave_item.h"
#include "media/plugin_items.h"

namespace vesk {

TDMediaItem& TMediaManager::Append(std::unique_ptr<TDMediaItem> item) {
    items_.push_back(std::move(item));
    return *items_.back();
}

void TMediaManager::RemoveItem(TDMediaItem* item) {
    // A pointer not in the list leaves the list as it is; a match is destroyed here, so its
    // destructor runs now.
    std::erase_if(items_, [&](const auto& i) { return i.get() == item; });
}

void TMediaManager::Suspend() {
    if (!enabled_ || suspended_) return;
    suspended_ = true;
    for (auto& item : items_) {
        // The assignment also clears marks left from before, so only items that were actually
        // playing come back on Resume.
        item->ResumeMark = item->IsPlaying() && !item->IsPaused() && !item->IsEnded();
        if (item->ResumeMark) item->Pause();
    }
}

void TMediaManager::Resume() {
    if (!enabled_ || !suspended_) return;
    suspended_ = false;
    for (auto& item : items_)
        if (item->ResumeMark) {
            item->Play();
            item->ResumeMark = false;
        }
}

void TMediaManager::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    // Suspend runs while enabled_ is still true, because it returns at once when disabled; the
    // enabling branch sets the flag first for the same reason in Resume.
    if (!enabled) {
        Suspend();
        enabled_ = false;
    } else {
        enabled_ = true;
        Resume();
    }
}

TOggManager::TOggManager(TMediaContext& context)
    : TMediaManager(context), wavOut_(context.MakeWavOut ? context.MakeWavOut() : nullptr) {}

// The items go before the engine their buffers live in.
TOggManager::~TOggManager() { FreeItems(); }

TDMediaItem& TOggManager::AddItem(const std::string& name) {
    // With DirectSound the plug-in plays the sound; without an engine the item is the silent base,
    // which answers 0 and false.
    if (Context().DirectSound) return Append(std::make_unique<TOggItem>(*this, name));
    if (!wavOut_) return Append(std::make_unique<TDMediaItem>());
    wavOut_->OpenDevice();
    return Append(std::make_unique<TOggWaveItem>(*this, name));
}

void TOggManager::Restore() { Context().Dll->Api().veskOggmanRestore(); }

TDMediaItem& TWmpManager::AddItem(const std::string& name) { return Append(std::make_unique<TWmpItem>(*this, name)); }

void TWmpManager::Restore() { Context().Dll->Api().veskWmpmanRestore(); }

TVideoItem& TVideoManager::AddItem(const std::string& name, bool grabFrames) {
    return static_cast<TVideoItem&>(Append(std::make_unique<TDsVideoItem>(*this, name, grabFrames)));
}

void TVideoManager::Suspend() {
    TMediaManager::Suspend();
    Context().Dll->Api().veskVidmanSuspend();
}

void TVideoManager::Resume() {
    TMediaManager::Resume();
    Context().Dll->Api().veskVidmanResume();
}

void TVideoManager::EndFrame() {
    // The cast holds because AddItem is the only path here that appends, and it always appends a
    // TDsVideoItem.
    for (int i = 0; i < Count(); ++i) static_cast<TVideoItem&>(Item(i)).FrameTaken();
}

// The items (and their reading threads) go before the drive.
TCddaManager::~TCddaManager() { FreeItems(); }

TDMediaItem& TCddaManager::AddItem(const std::string& name) {
    // "CD_12" gives track 12; "CD_" or "CD_1a" give 0. At most twelve characters means at most
    // nine digits, which keeps stoi within int range.
    int track = 0;
    if (name.size() > 3 && std::all_of(name.begin() + 3, name.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        name.size() <= 12)
        track = std::stoi(name.substr(3));
    return Append(std::make_unique<TCddaItem>(*this, track));
}

platform::TCdDrive* TCddaManager::Drive() {
    // The flag is set before the attempt, so a drive that fails to open is not sought again.
    if (!driveSought_) {
        driveSought_ = true;
        if (Context().OpenCdDrive) drive_ = Context().OpenCdDrive();
    }
    return drive_.get();
}

TMediaKind MediaKindOf(const std::string& name, bool listed) {
    const std::string ext = MediaExtension(name);
    const bool cd = name.size() >= 3 && name.compare(0, 3, "CD_") == 0;
    // An unlisted name reaches a manager only as a CD name; "CD_3.ogg" then goes to Ogg by its
    // extension, and a bare "CD_3" to CD audio.
    if (!listed && !cd) return TMediaKind::None;
    if (ext == ".mid" || ext == ".sgt") return TMediaKind::Midi;
    if (ext == ".wma" || ext == ".asf" || ext == ".wmv") return TMediaKind::WindowsMedia;
    if (ext == ".ogg" || ext == ".wav") return TMediaKind::Ogg;
    return cd ? TMediaKind::Cdda : TMediaKind::None;
}

}  // namespace vesk
