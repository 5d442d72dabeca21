/*
 * Decodes picture files into shared, counted cache items and keeps their surfaces at the current
 * decode depth. Acquire finds a live item by its file-plus-suffix key or loads a new one, and each
 * TFenkRef holds one use that Release gives back. An item is deleted when its count reaches zero.
 * Drop hides every item of a file from later lookups, and a depth change reloads every item in
 * place.
 */
#include "components/registry/fenkcollection.h"

#include <utility>

#include "archive/vrfiles.h"
#include "common/error.h"
#include "common/sjis.h"
#include "common/stream.h"
#include "common/stream_io.h"
#include "gfx/fenks.h"

namespace vesk {

TFenkItem::TFenkItem(std::string key, std::string file, bool masks, bool offsets)
    : THashCollectionItem(std::move(key)), file_(std::move(file)), masks_(masks), offsets_(offsets) {}

void TFenkItem::LoadPlaceholder(int bitCount) {
    TFenkItemFrame f;
    f.Surface = std::make_unique<TDIBX>(8, 8, bitCount);
    f.Surface->Fill(0);
    f.TransColor = 0;
    f.Surface->TransparentColor = f.Surface->ColorToPixel(0);
    if (masks_) {
        // Keyed on black, the placeholder's mask is clear everywhere.
        f.Mask = std::make_unique<TDIBX>(8, 8, 8);
        f.Mask->Fill(0);
    }
    frames_.push_back(std::move(f));
}

void TFenkItem::Load(std::int32_t idCode, int bitCount) {
    // Clearing first lets a reload replace every frame. After either branch, frames_ holds at
    // least one frame, so front() below is valid.
    frames_.clear();
    width_ = height_ = duration_ = 0;
    TFenkFrameList list(idCode);
    bool decoded = false;
    if (VrFileManager().Exists(file_)) {
        // A damaged picture shows as the placeholder, like a missing one:
        // a game never stops over a picture.
        try {
            TMemoryStream data;
            VrFileManager().Read(file_, data);
            list.LoadFromNamedStream(file_, data, false, false);
            if (masks_) list.BuildMasks(false);
            decoded = list.Count() > 0;
        } catch (const EVeskError&) {
            decoded = false;
        }
    }
    if (!decoded) {
        LoadPlaceholder(bitCount);
    } else {
        for (int i = 0; i < list.Count(); ++i) {
            TFenkFrame& fr = list[i];
            TFenkItemFrame f;
            if (offsets_) {
                const TRect kept = fr.Trim();
                f.Left = kept.Left;
                f.Top = kept.Top;
            }
            f.Surface = std::make_unique<TDIBX>();
            f.Surface->SetBitCount(bitCount);
            list.CopyToSurface(i, *f.Surface);
            f.TransColor = fr.TransColor;
            // A negative key means no transparent colour; otherwise the platform colour is mapped
            // to the surface's pixel value at this depth.
            f.Surface->TransparentColor = fr.TransColor < 0 ? -1 : f.Surface->ColorToPixel(fr.TransColor);
            // A frame gets a mask only when its image has alpha; for ?m items BuildMasks above
            // runs first.
            if (fr.Image.HasAlpha()) {
                f.Mask = std::make_unique<TDIBX>();
                list.CopyMaskTo(i, *f.Mask);
            }
            // A zero or negative delay becomes 1 ms, so the summed duration is at least the frame
            // count.
            f.Delay = fr.Delay > 0 ? fr.Delay : 1;
            frames_.push_back(std::move(f));
        }
    }
    width_ = frames_.front().Surface->Width();
    height_ = frames_.front().Surface->Height();
    for (const TFenkItemFrame& f : frames_) duration_ += f.Delay;
}

TFenkRef& TFenkRef::operator=(TFenkRef&& other) noexcept {
    if (this != &other) {
        // The use held before the move is given back first; the self-move guard keeps an item from
        // being released while it is still held.
        Reset();
        owner_ = other.owner_;
        item_ = std::exchange(other.item_, nullptr);
    }
    return *this;
}

void TFenkRef::Reset() {
    if (item_ && owner_) owner_->Release(item_);
    item_ = nullptr;
}

std::string TFenkCollection::Key(const std::string& file, bool masks, bool offsets) {
    // Example: "a.png" with masks and offsets gives "a.png?m?t", with masks alone "a.png?m"; the
    // same file with other suffixes is a separate item.
    return file + (masks ? "?m" : "") + (offsets ? "?t" : "");
}

TFenkItem* TFenkCollection::FindItem(const std::string& key) const {
    const int i = Find(key);
    // Every item of a file is dropped at once and newer ones are found
    // first, so a dropped item found means no live one exists.
    TFenkItem* item = i < 0 ? nullptr : static_cast<TFenkItem*>(&Item(i));
    return item && !item->Dropped() ? item : nullptr;
}

void TFenkCollection::Drop(const std::string& file) {
    for (int i = 0; i < Count(); ++i) {
        auto& item = static_cast<TFenkItem&>(Item(i));
        // Every suffix variant of the file is marked; the items stay in the collection until their
        // last use is released.
        if (SjisSameText(item.FileName(), file)) item.dropped_ = true;
    }
}

TFenkRef TFenkCollection::Acquire(const std::string& file, bool masks, bool offsets) {
    const std::string key = Key(file, masks, offsets);
    TFenkItem* item = FindItem(key);
    if (!item) {
        auto made = std::make_unique<TFenkItem>(key, file, masks, offsets);
        // The item is decoded before it is added, at the depth current at this moment.
        made->Load(IdCode, DecodeBitCount());
        item = static_cast<TFenkItem*>(&Add(std::move(made)));
    }
    ++item->users_;
    return TFenkRef(this, item);
}

void TFenkCollection::Release(TFenkItem* item) {
    // Only the last release removes the item. Its slot is found by address, because a dropped item
    // and a newer live one can share a key.
    if (--item->users_ > 0) return;
    for (int i = 0; i < Count(); ++i)
        if (&Item(i) == item) return Delete(i);
}

void TFenkCollection::SetScreenDepth(bool on) {
    if (on == screenDepth_) return;
    screenDepth_ = on;
    // Load reruns on every item, dropped ones too, and rereads each file at the new depth; frame
    // pointers handed out before are freed by the clear.
    ReloadSurfaces();
}

void TFenkCollection::SetBitCount(int bitCount) {
    if (bitCount == bitCount_) return;
    bitCount_ = bitCount;
    ReloadSurfaces();
}

void TFenkCollection::ReleaseSurfaces() {
    for (int i = 0; i < Count(); ++i) static_cast<TFenkItem&>(Item(i)).ReleaseSurfaces();
}

void TFenkCollection::ReloadSurfaces() {
    for (int i = 0; i < Count(); ++i) static_cast<TFenkItem&>(Item(i)).Load(IdCode, DecodeBitCount());
}

void TFenkCollection::SaveToStream(TStream& s) const { WriteFlag(s, screenDepth_); }

void TFenkCollection::LoadFromStream(TStream& s, int version) {
    // Older records carry no flag and leave the current setting.
    if (version > 100) SetScreenDepth(ReadFlag(s));
}

}  // namespace vesk
