/*
 * Lists the plug-in's media entry points once, as an X-macro, so the function table here and the
 * binding in TVeskDll::Bind stay in step. TVeskApi expands the list into one function-pointer
 * field per name. Bind expands it again to look each name up as a string in the loaded library,
 * and it refuses the library when any lookup comes back null. Adding a name to the list adds both
 * the field and its lookup.
 */
#pragma once

#include "plugin/vesk/vesk_api.h"

namespace vesk {

// Every media entry point of the plug-in library, bound by name.
#define VESK_MEDIA_ENTRY_POINTS(X) \
    X(veskOggmanSetUseThread) \
    X(veskOggmanAdd) \
    X(veskOggmanDel) \
    X(veskOggmanRestore) \
    X(veskOggPlay) \
    X(veskOggPause) \
    X(veskOggIsPlaying) \
    X(veskOggIsPaused) \
    X(veskOggIsEnd) \
    X(veskOggGetLen) \
    X(veskOggGetPosition) \
    X(veskOggSetPosition) \
    X(veskOggGetVol) \
    X(veskOggSetVol) \
    X(veskOggGetPan) \
    X(veskOggSetPan) \
    X(veskOggGetAutoRepeat) \
    X(veskOggSetAutoRepeat) \
    X(veskOggGetRepeatPos) \
    X(veskOggSetRepeatPos) \
    X(veskOggStrmanAdd) \
    X(veskOggStrmanDel) \
    X(veskOggStrGetFormat) \
    X(veskOggStrRead) \
    X(veskOggStrGetSize) \
    X(veskOggStrGetPos) \
    X(veskOggStrSetPos) \
    X(veskOggStrGetLen) \
    X(veskWmpmanAdd) \
    X(veskWmpmanDel) \
    X(veskWmpmanRestore) \
    X(veskWmpmanProcessEvent) \
    X(veskWmpPlay) \
    X(veskWmpPause) \
    X(veskWmpIsPlaying) \
    X(veskWmpIsPaused) \
    X(veskWmpIsEnd) \
    X(veskWmpGetLen) \
    X(veskWmpGetPosition) \
    X(veskWmpSetPosition) \
    X(veskWmpGetVol) \
    X(veskWmpSetVol) \
    X(veskWmpGetPan) \
    X(veskWmpSetPan) \
    X(veskWmpGetAutoRepeat) \
    X(veskWmpSetAutoRepeat) \
    X(veskVidmanAdd) \
    X(veskVidmanDel) \
    X(veskVidmanSuspend) \
    X(veskVidmanResume) \
    X(veskVidmanProcessEvent) \
    X(veskVideoPlay) \
    X(veskVideoPause) \
    X(veskVideoIsPlaying) \
    X(veskVideoIsPaused) \
    X(veskVideoIsEnd) \
    X(veskVideoGetLen) \
    X(veskVideoGetPosition) \
    X(veskVideoSetPosition) \
    X(veskVideoGetVol) \
    X(veskVideoSetVol) \
    X(veskVideoGetPan) \
    X(veskVideoSetPan) \
    X(veskVideoGetAutoRepeat) \
    X(veskVideoSetAutoRepeat) \
    X(veskVideoGetSourceWidth) \
    X(veskVideoGetSourceHeight) \
    X(veskVideoGetVisible) \
    X(veskVideoSetVisible) \
    X(veskVideoSetRect) \
    X(veskVideoNeedPaint) \
    X(veskVideoGetDC)

// The library's media functions; the binding fills every one.
struct TVeskApi {
// decltype(&::name) takes the pointer type from the global declaration of the same name, so each
// field has that function's exact signature; a listed name with no such declaration does not
// compile.
#define VESK_API_FIELD(name) decltype(&::name) name = nullptr;
    // Every field starts null, so a default TVeskApi holds no callable entry.
    VESK_MEDIA_ENTRY_POINTS(VESK_API_FIELD)
#undef VESK_API_FIELD
};

}  // namespace vesk
