/*
 * Shows the desktop's file chooser through the xdg-desktop-portal D-Bus interface with sd-bus, and
 * turns its answer into a native path. ChooseWithPortal connects to the user bus and first
 * subscribes to two signals: Response at the request path it predicts from its unique name and a
 * fresh token, and NameOwnerChanged. It then calls OpenFile or SaveFile with options built by
 * AppendOptions. The reply only names the request; the answer arrives later as a signal, which
 * OnResponse or OnOwnerChanged record in a shared TWait while the bus is processed. PathOfFileUri
 * then decodes the chosen URI.
 */
#include "platform/portal_chooser.h"

#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/locale.h"

namespace vesk::platform {

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kChooser = "org.freedesktop.portal.FileChooser";
// Long enough for a portal that is started by the call itself.
constexpr std::uint64_t kCallTimeoutUs = 30'000'000;

// These deleters release the bus, messages and match slots on every early return, and the bus is
// flushed before it is closed.
struct TBusClose {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct TMessageUnref {
    void operator()(sd_bus_message* m) const { sd_bus_message_unref(m); }
};
struct TSlotUnref {
    void operator()(sd_bus_slot* s) const { sd_bus_slot_unref(s); }
};
using TBus = std::unique_ptr<sd_bus, TBusClose>;
using TMessage = std::unique_ptr<sd_bus_message, TMessageUnref>;
using TSlot = std::unique_ptr<sd_bus_slot, TSlotUnref>;

// What the wait for the portal's answer learns.
struct TWait {
    bool done = false;
    bool vanished = false;   // the portal left the bus without answering
    std::uint32_t code = 2;  // 0 chosen, 1 cancelled, 2 other
    // The list is filled from the "uris" entry of the answer. Anything other than exactly one URI
    // makes the choice count as cancelled.
    std::vector<std::string> uris;
};

// Reads the variant under the "uris" key as an array of strings and appends each one. When
// entering the variant gives 0, the variant is skipped instead. A negative result is passed up, so
// the caller stops reading the answer.
int ReadUris(sd_bus_message* m, std::vector<std::string>& uris) {
    int r = sd_bus_message_enter_container(m, 'v', "as");
    if (r <= 0) return r < 0 ? r : sd_bus_message_skip(m, "v");
    if ((r = sd_bus_message_enter_container(m, 'a', "s")) < 0) return r;
    const char* uri = nullptr;
    while ((r = sd_bus_message_read(m, "s", &uri)) > 0) uris.emplace_back(uri);
    if (r < 0) return r;
    // Two exits are needed: first the array, then the variant.
    if ((r = sd_bus_message_exit_container(m)) < 0) return r;
    return sd_bus_message_exit_container(m);
}

int OnResponse(sd_bus_message* m, void* data, sd_bus_error*) {
    auto& wait = *static_cast<TWait*>(data);
    // The wait is marked done first, so even an unreadable answer ends it. Such an answer gets
    // code 2, which ChooseWithPortal treats as cancelled.
    wait.done = true;
    if (sd_bus_message_read(m, "u", &wait.code) < 0 || sd_bus_message_enter_container(m, 'a', "{sv}") < 0) {
        wait.code = 2;
        return 0;
    }
    // Walks the results dictionary one entry at a time and skips keys other than "uris". A read
    // error stops the walk, keeping the URIs gathered so far.
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
        const char* key = nullptr;
        if (sd_bus_message_read(m, "s", &key) < 0) break;
        const int r = std::strcmp(key, "uris") == 0 ? ReadUris(m, wait.uris) : sd_bus_message_skip(m, "v");
        if (r < 0 || sd_bus_message_exit_container(m) < 0) break;
    }
    return 0;
}

int OnOwnerChanged(sd_bus_message* m, void* data, sd_bus_error*) {
    const char *name = nullptr, *before = nullptr, *after = nullptr;
    if (sd_bus_message_read(m, "sss", &name, &before, &after) < 0) return 0;
    // Only the portal's name losing its owner (an empty new owner) counts. Any other name change,
    // and the portal gaining an owner, are ignored.
    if (std::strcmp(name, kPortal) == 0 && after[0] == '\0') {
        auto& wait = *static_cast<TWait*>(data);
        // Both flags are set, so the wait ends and ChooseWithPortal reports the portal as
        // unavailable rather than cancelled.
        wait.done = wait.vanished = true;
    }
    return 0;
}

const char* Title(TChooserKind kind) {
    // The dialog title follows the system language: Japanese when that is the system language,
    // English otherwise.
    const bool ja = SystemLanguageIsJapanese();
    switch (kind) {
    case TChooserKind::Open: return ja ? "ファイルを開く" : "Open File";
    case TChooserKind::Save: return ja ? "名前を付けて保存" : "Save File";
    case TChooserKind::Folder: return ja ? "フォルダーの選択" : "Select Folder";
    }
    return "";
}

// The options of the call: the token that names the request, modal, a
// folder choice, the filters as (description, [(0, glob)]), the start
// folder as a byte string with its terminating zero.
int AppendOptions(sd_bus_message* m, const TChooserRequest& request, const std::string& token) {
    int r = sd_bus_message_open_container(m, 'a', "{sv}");
    if (r < 0) return r;
    if ((r = sd_bus_message_append(m, "{sv}", "handle_token", "s", token.c_str())) < 0) return r;
    if ((r = sd_bus_message_append(m, "{sv}", "modal", "b", 1)) < 0) return r;
    // Only folder requests carry "directory", and they get no filters.
    if (request.Kind == TChooserKind::Folder && (r = sd_bus_message_append(m, "{sv}", "directory", "b", 1)) < 0)
        return r;
    const std::vector<TChooserFilter> filters =
        request.Kind == TChooserKind::Folder ? std::vector<TChooserFilter>() : ParseChooserFilter(request.Filter);
    if (!filters.empty()) {
        // Opens, from the outside in, the dictionary entry, its variant and the array of filters.
        // All three are closed after the loop.
        if ((r = sd_bus_message_open_container(m, 'e', "sv")) < 0 || (r = sd_bus_message_append(m, "s", "filters")) < 0 ||
            (r = sd_bus_message_open_container(m, 'v', "a(sa(us))")) < 0 ||
            (r = sd_bus_message_open_container(m, 'a', "(sa(us))")) < 0)
            return r;
        for (const TChooserFilter& f : filters) {
            if ((r = sd_bus_message_open_container(m, 'r', "sa(us)")) < 0 ||
                (r = sd_bus_message_append(m, "s", f.Description.c_str())) < 0 ||
                (r = sd_bus_message_open_container(m, 'a', "(us)")) < 0)
                return r;
            for (const std::string& p : f.Patterns)
                if ((r = sd_bus_message_append(m, "(us)", 0u, p.c_str())) < 0) return r;
            // Closes each filter's pattern array, then its struct.
            if ((r = sd_bus_message_close_container(m)) < 0 || (r = sd_bus_message_close_container(m)) < 0) return r;
        }
        for (int i = 0; i < 3; ++i)
            if ((r = sd_bus_message_close_container(m)) < 0) return r;
    }
    if (!request.StartFolder.empty()) {
        if ((r = sd_bus_message_open_container(m, 'e', "sv")) < 0 ||
            (r = sd_bus_message_append(m, "s", "current_folder")) < 0 ||
            (r = sd_bus_message_open_container(m, 'v', "ay")) < 0 ||
            (r = sd_bus_message_append_array(m, 'y', request.StartFolder.c_str(), request.StartFolder.size() + 1)) < 0 ||
            (r = sd_bus_message_close_container(m)) < 0 || (r = sd_bus_message_close_container(m)) < 0)
            return r;
    }
    // Closes the options array opened at the start; after a failed step the message is left half
    // built, and the caller drops it.
    return sd_bus_message_close_container(m);
}

// The object path of the request the portal makes for this connection and
// token: the unique name without its ':' and with '.' as '_'.
std::string RequestPath(sd_bus* bus, const std::string& token) {
    const char* unique = nullptr;
    if (sd_bus_get_unique_name(bus, &unique) < 0 || !unique) return {};
    // For the unique name ":1.42" and the token "t", the path is
    // /org/freedesktop/portal/desktop/request/1_42/t.
    std::string sender(unique[0] == ':' ? unique + 1 : unique);
    for (char& c : sender)
        if (c == '.') c = '_';
    return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

std::string NewToken() {
    static std::atomic<unsigned> counter{0};
    // The process id and a counter make tokens differ between requests, for example "vesk1234_0"
    // and then "vesk1234_1", so their request paths differ too.
    return "vesk" + std::to_string(getpid()) + "_" + std::to_string(counter++);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> PathOfFileUri(const std::string& uri) {
    constexpr std::string_view kScheme = "file://";
    if (uri.compare(0, kScheme.size(), kScheme) != 0) return std::nullopt;
    const std::size_t slash = uri.find('/', kScheme.size());
    if (slash == std::string::npos) return std::nullopt;
    const std::string host = uri.substr(kScheme.size(), slash - kScheme.size());
    if (!host.empty() && host != "localhost") return std::nullopt;
    std::string path;
    for (std::size_t i = slash; i < uri.size(); ++i) {
        if (uri[i] != '%') {
            path += uri[i];
            continue;
        }
        // An escape needs two more characters, both hex digits. lo is read only when hi is valid
        // and stays -1 otherwise, so a single test catches a short escape and a bad one.
        const int hi = i + 2 < uri.size() ? HexValue(uri[i + 1]) : -1, lo = hi >= 0 ? HexValue(uri[i + 2]) : -1;
        if (lo < 0) return std::nullopt;
        const char byte = static_cast<char>(hi * 16 + lo);
        // A decoded zero byte is refused, because it would cut the native path short.
        if (byte == '\0') return std::nullopt;
        path += byte;
        // Together with the loop's own step, this moves past all three characters of the escape.
        i += 2;
    }
    return path;
}

TPortalResult ChooseWithPortal(const TChooserRequest& request) {
    TPortalResult result;
    sd_bus* raw = nullptr;
    // Without a user bus, the default result, Unavailable, is returned.
    if (sd_bus_open_user(&raw) < 0) return result;
    const TBus bus(raw);

    // The answer comes as a signal on the request's object, which can come
    // before the call returns: the match is made first.
    const std::string token = NewToken();
    const std::string expected = RequestPath(bus.get(), token);
    // An empty path means the connection's unique name could not be read.
    if (expected.empty()) return result;
    TWait wait;
    sd_bus_slot* slot = nullptr;
    if (sd_bus_match_signal(bus.get(), &slot, nullptr, expected.c_str(), "org.freedesktop.portal.Request", "Response",
                            OnResponse, &wait) < 0)
        return result;
    // Each slot is owned at once, so its match is removed on any early return; the raw slot
    // variable is then reused.
    const TSlot response(slot);
    // Name owners are watched so that the wait also ends if the portal quits without answering.
    if (sd_bus_match_signal(bus.get(), &slot, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                            "NameOwnerChanged", OnOwnerChanged, &wait) < 0)
        return result;
    const TSlot owner(slot);

    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(bus.get(), &call, kPortal, kPortalPath, kChooser,
                                       request.Kind == TChooserKind::Save ? "SaveFile" : "OpenFile") < 0)
        return result;
    const TMessage message(call);
    // The two leading strings are the parent window, left empty, and the title.
    if (sd_bus_message_append(call, "ss", "", Title(request.Kind)) < 0 || AppendOptions(call, request, token) < 0)
        return result;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // Blocks for up to kCallTimeoutUs waiting for the reply, which holds only the object path of
    // the request.
    const int called = sd_bus_call(bus.get(), call, kCallTimeoutUs, &error, &reply);
    sd_bus_error_free(&error);
    if (called < 0) return result;  // no portal, or one without a file chooser
    const TMessage replied(reply);
    const char* handle = nullptr;
    if (sd_bus_message_read(reply, "o", &handle) < 0) return result;
    // Portals older than the tokens answer on a path of their own.
    TSlot other;
    // When the portal answers on another handle, a second match is made there, and the first stays
    // in place.
    if (expected != handle) {
        if (sd_bus_match_signal(bus.get(), &slot, nullptr, handle, "org.freedesktop.portal.Request", "Response",
                                OnResponse, &wait) < 0)
            return result;
        other.reset(slot);
    }

    // The dialog is the user's: the wait lasts until the answer, or until
    // the portal or the bus goes.
    while (!wait.done) {
        // Handles queued messages one at a time until none is left (0), then sleeps until the bus
        // has more. A bus error ends the wait as Unavailable.
        const int r = sd_bus_process(bus.get(), nullptr);
        if (r < 0) return result;
        if (r > 0) continue;
        if (sd_bus_wait(bus.get(), UINT64_MAX) < 0) return result;
    }
    // If the portal left before any answer arrived, the result is Unavailable.
    if (wait.vanished) return result;
    result.Answer = TPortalAnswer::Cancelled;
    // From here the answer is Cancelled, unless code 0 came with exactly one URI that decodes to a
    // local path. A remote or malformed URI also counts as cancelled.
    if (wait.code != 0 || wait.uris.size() != 1) return result;
    if (const std::optional<std::string> path = PathOfFileUri(wait.uris.front())) {
        result.Answer = TPortalAnswer::Chosen;
        result.Path = *path;
    }
    return result;
}

}  // namespace vesk::platform
