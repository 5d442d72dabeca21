#pragma once

// The C interface of the media plug-in library (libvesk.so), shared by the
// library and the player's binding. Window handles are opaque pointers;
// flags passed are -1 (true) or 0 and results are tested for non-zero.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VESK_PLUGIN_VERSION 108

#if defined(__GNUC__)
#define VESK_EXPORT __attribute__((visibility("default")))
#else
#define VESK_EXPORT
#endif

// Callbacks the player hands over: the library reads the player's streams
// through them and gives back streams it no longer needs. Setting a position
// beyond the end of a stream stops at its end, so setting the largest
// position and reading the position back gives the stream's size.
typedef void (*TVeskFreeObject)(void* object);
typedef int32_t (*TVeskStreamRead)(void* stream, void* buffer, int32_t count);
typedef int64_t (*TVeskStreamGetPosition)(void* stream);
typedef void (*TVeskStreamSetPosition)(void* stream, int64_t position);
// Save and restore the floating-point control state around decoder calls.
typedef uint32_t (*TVeskSaveFpuWord)(void);
typedef void (*TVeskRestoreFpuWord)(uint32_t word);

typedef int32_t (*TVeskVersion)(void);
typedef int32_t (*TVeskInit)(void* const* mainWindow, void* const* panel, void* instance,
                             void** soundDevice, TVeskFreeObject freeObject,
                             TVeskStreamRead streamRead, TVeskStreamGetPosition streamGetPosition,
                             TVeskStreamSetPosition streamSetPosition, TVeskSaveFpuWord saveFpu,
                             TVeskRestoreFpuWord restoreFpu, int32_t reserved);
typedef void (*TVeskFinal)(void);

VESK_EXPORT int32_t veskVersion(void);
VESK_EXPORT int32_t veskInit(void* const* mainWindow, void* const* panel, void* instance,
                             void** soundDevice, TVeskFreeObject freeObject,
                             TVeskStreamRead streamRead,
                             TVeskStreamGetPosition streamGetPosition,
                             TVeskStreamSetPosition streamSetPosition, TVeskSaveFpuWord saveFpu,
                             TVeskRestoreFpuWord restoreFpu, int32_t reserved);
VESK_EXPORT void veskFinal(void);

// Items of the library are named by handles above 0; 0 is no item (a source
// that could not be opened). Every call on an unknown handle does nothing and
// returns 0.
typedef int32_t TVeskHandle;

// The sound output the player lends the library. The player writes the
// address of one such record into the sound device slot of veskInit before it
// makes its first plug-in item; the library never opens a device itself. The
// library hands the output one fill function, which the player's device calls
// on its audio thread for interleaved signed 16-bit stereo at 44100 Hz; the
// samples arrive cleared and the fill adds its sound into them. While the slot
// is empty the library's items do not advance, as with no sound device.
// NowMs is the player's millisecond clock (the frame clock of a headless run),
// which timed video follows when it has no sound of its own.
typedef void (*TVeskAudioFill)(void* user, int16_t* samples, int32_t frames);
typedef struct TVeskSoundOutput {
    void* context;
    void (*Connect)(void* context, TVeskAudioFill fill, void* user);
    void (*Disconnect)(void* context, void* user);
    int64_t (*NowMs)(void* context);
} TVeskSoundOutput;

// The wave format record of the decoding streams (the 18 bytes of a PCM
// format header, held here field by field).
typedef struct TVeskWaveFormat {
    uint16_t formatTag;  // 1: PCM
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    uint16_t extraSize;
} TVeskWaveFormat;

// A window message forwarded by the player: window, message, two parameters.
typedef struct TVeskMessage {
    uint32_t window;
    uint32_t message;
    uint32_t wParam;
    uint32_t lParam;
} TVeskMessage;

typedef struct TVeskRect {
    int32_t left, top, right, bottom;
} TVeskRect;

// A video frame. Where the interface of the original platform returns a
// device context holding the frame, this library returns this record: 32-bit
// pixels, blue, green, red and an unused byte in memory order, rows top down,
// pitch bytes apart, at the size of the destination rectangle (the source
// size until one is set). It stays valid until the next call on its item.
typedef struct TVeskFrame {
    int32_t width, height, pitch;
    const uint8_t* pixels;
} TVeskFrame;

// Ogg Vorbis and WAV sounds played by the library. Add takes over the stream
// (the library frees it through the free-object callback, also on failure).
// Positions and lengths are milliseconds; volume is in hundredths of a
// decibel (0 full, -10000 silent); pan in hundredths of a decibel taken off
// the other side (negative: right quieter, positive: left quieter).
VESK_EXPORT int32_t veskOggmanSetUseThread(int32_t flag);
VESK_EXPORT TVeskHandle veskOggmanAdd(void* stream, int32_t isOgg);
VESK_EXPORT void veskOggmanDel(TVeskHandle h);
VESK_EXPORT void veskOggmanRestore(void);
VESK_EXPORT void veskOggPlay(TVeskHandle h);
VESK_EXPORT void veskOggPause(TVeskHandle h);
VESK_EXPORT int32_t veskOggIsPlaying(TVeskHandle h);
VESK_EXPORT int32_t veskOggIsPaused(TVeskHandle h);
VESK_EXPORT int32_t veskOggIsEnd(TVeskHandle h);
VESK_EXPORT int32_t veskOggGetLen(TVeskHandle h);
VESK_EXPORT int32_t veskOggGetPosition(TVeskHandle h);
VESK_EXPORT void veskOggSetPosition(TVeskHandle h, int32_t ms);
VESK_EXPORT int32_t veskOggGetVol(TVeskHandle h);
VESK_EXPORT void veskOggSetVol(TVeskHandle h, int32_t volume);
VESK_EXPORT int32_t veskOggGetPan(TVeskHandle h);
VESK_EXPORT void veskOggSetPan(TVeskHandle h, int32_t pan);
VESK_EXPORT int32_t veskOggGetAutoRepeat(TVeskHandle h);
VESK_EXPORT void veskOggSetAutoRepeat(TVeskHandle h, int32_t flag);
VESK_EXPORT int32_t veskOggGetRepeatPos(TVeskHandle h);
VESK_EXPORT void veskOggSetRepeatPos(TVeskHandle h, int32_t ms);

// Decoding only: the sound as 16-bit PCM bytes, at its own rate when that is
// 44100 or 22050 Hz (else 44100) and in mono or stereo as the source is (more
// channels are mixed down to stereo). Size, position and reads are in bytes;
// positions are aligned down to whole frames. Len is milliseconds.
VESK_EXPORT TVeskHandle veskOggStrmanAdd(void* stream, int32_t isOgg);
VESK_EXPORT void veskOggStrmanDel(TVeskHandle h);
VESK_EXPORT int32_t veskOggStrGetFormat(TVeskHandle h, TVeskWaveFormat* format);
VESK_EXPORT int32_t veskOggStrRead(TVeskHandle h, void* buffer, int32_t count);
VESK_EXPORT int32_t veskOggStrGetSize(TVeskHandle h);
VESK_EXPORT int32_t veskOggStrGetPos(TVeskHandle h);
VESK_EXPORT void veskOggStrSetPos(TVeskHandle h, int32_t position);
VESK_EXPORT int32_t veskOggStrGetLen(TVeskHandle h);

// Windows Media audio from memory (the library keeps its own copy).
VESK_EXPORT TVeskHandle veskWmpmanAdd(const void* memory, int32_t size);
VESK_EXPORT void veskWmpmanDel(TVeskHandle h);
VESK_EXPORT void veskWmpmanRestore(void);
VESK_EXPORT void veskWmpmanProcessEvent(const TVeskMessage* message);
VESK_EXPORT void veskWmpPlay(TVeskHandle h);
VESK_EXPORT void veskWmpPause(TVeskHandle h);
VESK_EXPORT int32_t veskWmpIsPlaying(TVeskHandle h);
VESK_EXPORT int32_t veskWmpIsPaused(TVeskHandle h);
VESK_EXPORT int32_t veskWmpIsEnd(TVeskHandle h);
VESK_EXPORT int32_t veskWmpGetLen(TVeskHandle h);
VESK_EXPORT int32_t veskWmpGetPosition(TVeskHandle h);
VESK_EXPORT void veskWmpSetPosition(TVeskHandle h, int32_t ms);
VESK_EXPORT int32_t veskWmpGetVol(TVeskHandle h);
VESK_EXPORT void veskWmpSetVol(TVeskHandle h, int32_t volume);
VESK_EXPORT int32_t veskWmpGetPan(TVeskHandle h);
VESK_EXPORT void veskWmpSetPan(TVeskHandle h, int32_t pan);
VESK_EXPORT int32_t veskWmpGetAutoRepeat(TVeskHandle h);
VESK_EXPORT void veskWmpSetAutoRepeat(TVeskHandle h, int32_t flag);

// Video, read from the stream (the file name only helps to tell the format).
// Frames are decoded in time with the sound of the video, or with the
// player's clock when it has none; NeedPaint says a frame newer than the last
// one taken by GetDC is ready.
VESK_EXPORT TVeskHandle veskVidmanAdd(const char* fileName, void* stream, int32_t grabFrames);
VESK_EXPORT void veskVidmanDel(TVeskHandle h);
VESK_EXPORT void veskVidmanSuspend(void);
VESK_EXPORT void veskVidmanResume(void);
VESK_EXPORT void veskVidmanProcessEvent(const TVeskMessage* message);
VESK_EXPORT void veskVideoPlay(TVeskHandle h);
VESK_EXPORT void veskVideoPause(TVeskHandle h);
VESK_EXPORT int32_t veskVideoIsPlaying(TVeskHandle h);
VESK_EXPORT int32_t veskVideoIsPaused(TVeskHandle h);
VESK_EXPORT int32_t veskVideoIsEnd(TVeskHandle h);
VESK_EXPORT int32_t veskVideoGetLen(TVeskHandle h);
VESK_EXPORT int32_t veskVideoGetPosition(TVeskHandle h);
VESK_EXPORT void veskVideoSetPosition(TVeskHandle h, int32_t ms);
VESK_EXPORT int32_t veskVideoGetVol(TVeskHandle h);
VESK_EXPORT void veskVideoSetVol(TVeskHandle h, int32_t volume);
VESK_EXPORT int32_t veskVideoGetPan(TVeskHandle h);
VESK_EXPORT void veskVideoSetPan(TVeskHandle h, int32_t pan);
VESK_EXPORT int32_t veskVideoGetAutoRepeat(TVeskHandle h);
VESK_EXPORT void veskVideoSetAutoRepeat(TVeskHandle h, int32_t flag);
VESK_EXPORT int32_t veskVideoGetSourceWidth(TVeskHandle h);
VESK_EXPORT int32_t veskVideoGetSourceHeight(TVeskHandle h);
VESK_EXPORT int32_t veskVideoGetVisible(TVeskHandle h);
VESK_EXPORT void veskVideoSetVisible(TVeskHandle h, int32_t flag);
VESK_EXPORT void veskVideoSetRect(TVeskHandle h, const TVeskRect* source, const TVeskRect* destination);
VESK_EXPORT int32_t veskVideoNeedPaint(TVeskHandle h);
VESK_EXPORT const TVeskFrame* veskVideoGetDC(TVeskHandle h);

// The log library (libvesklog.so).
typedef void (*TVeskLogInit)(const char* path);
typedef void (*TVeskLogWrite)(const char* text);
typedef void (*TVeskLogFinal)(void);

VESK_EXPORT void VeskLogInit(const char* path);
VESK_EXPORT void VeskLogWrite(const char* text);
VESK_EXPORT void VeskLogFinal(void);

#ifdef __cplusplus
}
#endif
