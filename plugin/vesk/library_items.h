#pragma once

#include "plugin/vesk/decoding_stream.h"
#include "plugin/vesk/handle_table.h"
#include "plugin/vesk/sound_item.h"
#include "plugin/vesk/video_item.h"

namespace vesk::plugin {

// Every item of the library by kind, from its Add to its Del or veskFinal.
struct TLibraryItems {
    THandleTable<TSoundItem> ogg;
    THandleTable<TSoundItem> wmp;
    THandleTable<TDecodingStream> streams;
    THandleTable<TVideoItem> videos;
};

TLibraryItems& Items();

// Frees every item and lets the sound output go.
void FreeAllItems();

}  // namespace vesk::plugin
