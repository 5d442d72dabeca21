/*
 * Lists the ALSA sequencer's writable MIDI ports once, at construction, and opens one of them on
 * demand as a TMidiPort. Each port's Shift-JIS name and its client:port address sit in two vectors
 * of the same length. Open makes a fresh sequencer client with one readable port and subscribes
 * that port to the chosen address. It then hands the client and port to TAlsaSeqPort, which owns
 * the client from then on and closes it in OutClose. Each short, SysEx or reset message becomes
 * one event sent straight to the port's subscribers, with no scheduling.
 */
#include "platform/alsa_seq_ports.h"

#include <alsa/asoundlib.h>

#include <vector>

#include "common/cp932.h"

namespace vesk::platform {

namespace {

// One sequencer client with a port of its own connected to the chosen
// destination; every message goes out at once, unqueued.
class TAlsaSeqPort final : public TMidiPort {
public:
    TAlsaSeqPort(snd_seq_t* seq, int port) : seq_(seq), port_(port) {}
    ~TAlsaSeqPort() override { Close(); }

protected:
    void OutShort(std::span<const std::uint8_t> m) override {
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        const int channel = m[0] & 0x0F;
        // Two-byte messages such as program change leave d2 at 0.
        const int d1 = m[1], d2 = m.size() > 2 ? m[2] : 0;
        switch (m[0] & 0xF0) {
            case 0x80: snd_seq_ev_set_noteoff(&ev, channel, d1, d2); break;
            case 0x90: snd_seq_ev_set_noteon(&ev, channel, d1, d2); break;
            case 0xA0: snd_seq_ev_set_keypress(&ev, channel, d1, d2); break;
            case 0xB0: snd_seq_ev_set_controller(&ev, channel, d1, d2); break;
            case 0xC0: snd_seq_ev_set_pgmchange(&ev, channel, d1); break;
            case 0xD0: snd_seq_ev_set_chanpress(&ev, channel, d1); break;
            // The pitch bend is 14 bits with the low seven in d1, re-centred to the sequencer's
            // signed range: d1 0x00 and d2 0x40 give 8192 - 8192 = 0, no bend, while 0x7F, 0x7F
            // give 16383 - 8192 = 8191.
            case 0xE0: snd_seq_ev_set_pitchbend(&ev, channel, (d1 | d2 << 7) - 8192); break;
            // System messages (status 0xF0 and up) have no case and are dropped.
            default: return;
        }
        Send(ev);
    }
    void OutSysEx(std::span<const std::uint8_t> m) override {
        // The sequencer takes the whole message, framing bytes included; it
        // does not change the bytes but wants a writable pointer.
        if (m[0] != 0xF0) return;
        // The member buffer is reused across calls and stays valid while Send hands the event to
        // the sequencer.
        buffer_.assign(m.begin(), m.end());
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        snd_seq_ev_set_sysex(&ev, static_cast<unsigned>(buffer_.size()), buffer_.data());
        Send(ev);
    }
    void OutReset() override {
        // Sends controller 64 (sustain pedal), 120 (all sound off) and 123 (all notes off) with
        // value 0 on each of the 16 channels, 48 events in all.
        for (int channel = 0; channel < 16; ++channel)
            for (const int controller : {64, 120, 123}) {
                snd_seq_event_t ev;
                snd_seq_ev_clear(&ev);
                snd_seq_ev_set_controller(&ev, channel, controller, 0);
                Send(ev);
            }
    }
    void OutClose() override {
        // Closing the client also removes its port and the subscription made in Open.
        snd_seq_close(seq_);
        seq_ = nullptr;
    }

private:
    // Marks the event as coming from this client's port, addressed to its subscribers (the
    // destination connected in Open) and unqueued. It then bypasses the output buffer, so no drain
    // is needed.
    void Send(snd_seq_event_t& ev) {
        snd_seq_ev_set_source(&ev, port_);
        snd_seq_ev_set_subs(&ev);
        snd_seq_ev_set_direct(&ev);
        // A device that went away drops what it is sent; sends never throw.
        snd_seq_event_output_direct(seq_, &ev);
    }

    snd_seq_t* seq_;
    int port_;
    std::vector<std::uint8_t> buffer_;
};

// A destination must accept writes both directly and through a subscription, because Open reaches
// it by subscribing.
constexpr unsigned kWritable = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;

// ALSA writes its errors to standard error by default; a machine without a
// sequencer is no error here: the list is just empty.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

TAlsaSeqPorts::TAlsaSeqPorts() {
    // Installed before any other ALSA call, so a failed open below prints nothing; the handler
    // stays set for the whole process.
    snd_lib_error_set_handler(&Quiet);
    snd_seq_t* seq = nullptr;
    // With no sequencer the open fails and names_ and addresses_ stay empty.
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) return;
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // -1 makes the first query return the lowest-numbered client, and each later query moves to
    // the next one; ports are walked the same way below.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == SND_SEQ_CLIENT_SYSTEM) continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(port);
            // Skips ports that cannot be written through a subscription and ports that ask to stay
            // hidden from other clients.
            if ((caps & kWritable) != kWritable || (caps & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
            if (!(snd_seq_port_info_get_type(port) & SND_SEQ_PORT_TYPE_MIDI_GENERIC)) continue;
            // Name and address are pushed together, so index i of both vectors describes the same
            // port.
            names_.push_back(Utf8ToSjis(snd_seq_port_info_get_name(port)));
            addresses_.push_back({id, snd_seq_port_info_get_port(port)});
        }
    }
    // The listing client is closed here; Open makes a new one for playing.
    snd_seq_close(seq);
}

std::unique_ptr<TMidiPort> TAlsaSeqPorts::Open(std::size_t index, std::string* error) const {
    auto fail = [error](const std::string& why) -> std::unique_ptr<TMidiPort> {
        if (error) *error = why;
        return nullptr;
    };
    // The index is checked before anything is opened, so a bad index leaves no client behind.
    if (index >= addresses_.size()) return fail("no such ALSA sequencer port");
    snd_seq_t* seq = nullptr;
    if (const int e = snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0); e < 0)
        return fail(std::string("the ALSA sequencer cannot be opened: ") + snd_strerror(e));
    snd_seq_set_client_name(seq, "vesk");
    // The player's port is a source: it can be read and subscribed to for reading.
    const int port = snd_seq_create_simple_port(seq, "vesk MIDI out",
                                                SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    const TAddress& to = addresses_[index];
    if (port < 0) {
        snd_seq_close(seq);
        return fail(std::string("no ALSA sequencer port: ") + snd_strerror(port));
    }
    // Subscribes the player's port to the destination; since Send addresses events to subscribers,
    // they reach this one port.
    if (const int e = snd_seq_connect_to(seq, port, to.client, to.port); e < 0) {
        snd_seq_close(seq);
        return fail("the ALSA sequencer port " + names_[index] + " cannot be connected: " + snd_strerror(e));
    }
    // From here the port object owns seq and closes it.
    return std::make_unique<TAlsaSeqPort>(seq, port);
}

}  // namespace vesk::platform
