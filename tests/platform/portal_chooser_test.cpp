// The portal's file chooser against a stand-in portal: the test starts a
// bus daemon of its own and serves org.freedesktop.portal.FileChooser on it
// from a thread, recording what it was asked and answering as told.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "platform/file_chooser.h"
#include "platform/portal_chooser.h"
#include "platform/process.h"

namespace vesk::platform {
namespace {

namespace fs = std::filesystem;

// A session bus of the test's own, with no services to start: a portal is
// there only when the test serves one.
class TPrivateBus {
public:
    // Writes a bus configuration that listens in a folder of its own, then starts dbus-daemon. If
    // the daemon fails or prints too little, pid_ stays 0, Running() answers false and the tests
    // skip.
    TPrivateBus() {
        fs::create_directories(dir_);
        const fs::path config = dir_ / "bus.conf";
        // The policy lets any connection send, receive and own any name, so the fake portal can
        // take the portal's well-known name.
        std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                 "<busconfig><type>session</type><listen>unix:dir="
                              << dir_.string()
                              << "</listen><policy context=\"default\"><allow send_destination=\"*\"/>"
                                 "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n";
        // With --fork the call returns once the daemon has forked; its output is the address on
        // the first line and the pid on the second.
        const TProgramResult r = RunProgram({"dbus-daemon", "--config-file=" + config.string(), "--fork",
                                             "--print-address=1", "--print-pid=1"});
        const std::size_t line = r.Output.find('\n');
        if (!r.Started || r.ExitCode != 0 || line == std::string::npos) return;
        address_ = r.Output.substr(0, line);
        pid_ = std::atoi(r.Output.c_str() + line + 1);
        // The old address is kept for the destructor. sd-bus and libdbus clients find the session
        // bus through this variable, so they reach this daemon.
        const char* old = getenv("DBUS_SESSION_BUS_ADDRESS");
        if (old) oldAddress_ = old;
        setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }
    // Sends SIGTERM, then polls with signal 0 every 5 ms, up to 200 times (about one second),
    // until the process is gone.
    ~TPrivateBus() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // The daemon removes its socket as it goes: the folder goes after it.
            for (int i = 0; i < 200 && kill(pid_, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The environment is put back as it was: the old address, or no variable at all.
        if (oldAddress_) setenv("DBUS_SESSION_BUS_ADDRESS", oldAddress_->c_str(), 1);
        else unsetenv("DBUS_SESSION_BUS_ADDRESS");
        // Removing the folder reports errors through the error code instead of throwing from the
        // destructor.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    bool Running() const { return pid_ > 0; }
    const std::string& Address() const { return address_; }

private:
    // The process id in the name keeps test processes that run at the same time apart.
    fs::path dir_ = fs::temp_directory_path() / ("vesk-bus-" + std::to_string(getpid()));
    std::string address_;
    int pid_ = 0;
    std::optional<std::string> oldAddress_;
};

// What the stand-in portal answers to the next request.
struct TAnswer {
    // The response code sent in the Response signal; the cases use 0 with a URI for a choice and 1
    // for a cancel.
    std::uint32_t code = 0;
    const char* uri = nullptr;  // none: no "uris" in the results
    bool vanish = false;        // leave the bus instead of answering
};

// What it was asked.
struct TAsked {
    // filters is flattened: each filter adds "name:", then kind and glob followed by a comma for
    // each pattern, then ";", for example "Texts:0*.txt,0*.log,;".
    std::string method, title, token, folder, filters;
    bool directory = false, modal = false;
};

// Connects to the given bus, exports the FileChooser interface at the portal's object path, takes
// the name org.freedesktop.portal.Desktop and serves calls from a thread. Ready() is true only
// when every step worked.
class TFakePortal {
public:
    TFakePortal(const std::string& address, TAnswer answer) : answer_(answer) {
        // Marking the connection a bus client makes it greet the daemon, which it must do before
        // it can own a name.
        if (sd_bus_new(&bus_) < 0 || sd_bus_set_address(bus_, address.c_str()) < 0 ||
            sd_bus_set_bus_client(bus_, 1) < 0 || sd_bus_start(bus_) < 0)
            return;
        // Both methods take (ssa{sv}), return an object path and share one handler; OnCall tells
        // them apart by the member name.
        static const sd_bus_vtable vtable[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_METHOD("OpenFile", "ssa{sv}", "o", &TFakePortal::OnCall, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_METHOD("SaveFile", "ssa{sv}", "o", &TFakePortal::OnCall, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_VTABLE_END,
        };
        // this is the vtable's user data, which sd-bus passes to OnCall as data.
        if (sd_bus_add_object_vtable(bus_, nullptr, "/org/freedesktop/portal/desktop",
                                     "org.freedesktop.portal.FileChooser", vtable, this) < 0)
            return;
        // The portal of the case before may not have left the bus yet.
        int named = -EEXIST;
        // Flags 0 means no queueing: while the name is taken, the request fails with -EEXIST and
        // is retried every 5 ms, up to 200 times.
        for (int i = 0; i < 200 && named == -EEXIST; ++i) {
            named = sd_bus_request_name(bus_, "org.freedesktop.portal.Desktop", 0);
            if (named == -EEXIST) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (named < 0) return;
        ready_ = true;
        // The thread starts only after the name is owned, so every call it serves reaches a
        // complete portal.
        thread_ = std::thread([this] { Serve(); });
    }
    ~TFakePortal() {
        // Serve checks stop_ at least every 50 ms, so the join returns soon; the bus is closed
        // here only if Serve has not already closed it.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (bus_) sd_bus_flush_close_unref(bus_);
    }
    bool Ready() const { return ready_; }
    TAsked Asked() {
        // OnCall writes asked_ on the serving thread, so reads take the same mutex.
        std::lock_guard<std::mutex> lock(mutex_);
        return asked_;
    }

private:
    void Serve() {
        // sd_bus_process returns greater than zero while it has more work, and the loop then goes
        // on without waiting. On 0 it waits up to 50,000 µs, which is 50 ms.
        while (!stop_ && bus_) {
            const int r = sd_bus_process(bus_, nullptr);
            if (r < 0) return;
            // When the answer is to vanish, OnCall has queued only the reply. Closing flushes that
            // reply and drops the connection and its name, so no Response ever comes.
            if (gone_) {
                sd_bus_flush_close_unref(bus_);
                bus_ = nullptr;
                return;
            }
            if (r == 0) sd_bus_wait(bus_, 50'000);
        }
    }

    // Walks the a{sv} dictionary entry by entry and reads the keys it knows into asked; every
    // other value is skipped. It returns the last result: 0 at the end of the array, or a negative
    // error.
    static int ReadOptions(sd_bus_message* m, TAsked& asked) {
        int r = sd_bus_message_enter_container(m, 'a', "{sv}");
        while (r >= 0 && (r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
            const char* key = nullptr;
            sd_bus_message_read(m, "s", &key);
            const std::string k = key;
            if (k == "handle_token") {
                const char* v = nullptr;
                sd_bus_message_read(m, "v", "s", &v);
                asked.token = v;
            } else if (k == "directory" || k == "modal") {
                int v = 0;
                // D-Bus booleans are read into an int.
                sd_bus_message_read(m, "v", "b", &v);
                (k == "modal" ? asked.modal : asked.directory) = v != 0;
            } else if (k == "current_folder") {
                const void* data = nullptr;
                std::size_t size = 0;
                // The folder is a byte array copied with its full length, so its closing NUL is
                // kept, as the test's expected folder shows.
                sd_bus_message_enter_container(m, 'v', "ay");
                sd_bus_message_read_array(m, 'y', &data, &size);
                sd_bus_message_exit_container(m);
                asked.folder.assign(static_cast<const char*>(data), size);
            } else if (k == "filters") {
                sd_bus_message_enter_container(m, 'v', "a(sa(us))");
                sd_bus_message_enter_container(m, 'a', "(sa(us))");
                while (sd_bus_message_enter_container(m, 'r', "sa(us)") > 0) {
                    const char* name = nullptr;
                    sd_bus_message_read(m, "s", &name);
                    asked.filters += std::string(name) + ":";
                    sd_bus_message_enter_container(m, 'a', "(us)");
                    std::uint32_t kind = 0;
                    const char* glob = nullptr;
                    // Each (us) pair adds the kind in decimal, then the glob, then a comma; the
                    // reading loop ends when the array runs out.
                    while (sd_bus_message_read(m, "(us)", &kind, &glob) > 0)
                        asked.filters += std::to_string(kind) + glob + ",";
                    sd_bus_message_exit_container(m);
                    sd_bus_message_exit_container(m);
                    asked.filters += ";";
                }
                sd_bus_message_exit_container(m);
                sd_bus_message_exit_container(m);
            } else {
                sd_bus_message_skip(m, "v");
            }
            sd_bus_message_exit_container(m);
        }
        return r;
    }

    // Runs on the serving thread inside sd_bus_process. It records the request, replies with the
    // request handle and then answers as told.
    static int OnCall(sd_bus_message* m, void* data, sd_bus_error*) {
        auto& self = *static_cast<TFakePortal*>(data);
        TAsked asked;
        asked.method = sd_bus_message_get_member(m);
        const char *parent = nullptr, *title = nullptr;
        sd_bus_message_read(m, "ss", &parent, &title);
        asked.title = title;
        ReadOptions(m, asked);
        // The leading ':' of the sender's unique name is skipped and dots become underscores, so
        // ":1.42" becomes "1_42" in the handle path.
        std::string sender = sd_bus_message_get_sender(m) + 1;
        for (char& c : sender)
            if (c == '.') c = '_';
        // The chooser waits on this path, which it can build in advance only from its own unique
        // name and the token it sent.
        const std::string handle = "/org/freedesktop/portal/desktop/request/" + sender + "/" + asked.token;
        {
            std::lock_guard<std::mutex> lock(self.mutex_);
            self.asked_ = asked;
        }
        // The reply is queued before the signal on the same connection, so the chooser receives
        // the handle first.
        sd_bus_reply_method_return(m, "o", handle.c_str());
        if (self.answer_.vanish) {
            self.gone_ = true;
        } else if (self.answer_.uri) {
            // The results dictionary holds one entry, "uris", as an array of one string.
            sd_bus_emit_signal(self.bus_, handle.c_str(), "org.freedesktop.portal.Request", "Response", "ua{sv}",
                               self.answer_.code, 1, "uris", "as", 1, self.answer_.uri);
        } else {
            // A dictionary with no entries, so the response carries no "uris".
            sd_bus_emit_signal(self.bus_, handle.c_str(), "org.freedesktop.portal.Request", "Response", "ua{sv}",
                               self.answer_.code, 0);
        }
        // A return of 1 tells sd-bus the call was handled.
        return 1;
    }

    TAnswer answer_;
    sd_bus* bus_ = nullptr;
    bool ready_ = false;
    bool gone_ = false;
    // The destructor's thread writes stop_ and the serving thread reads it, so it is atomic. gone_
    // is set and read only on the serving thread.
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    TAsked asked_;
    std::thread thread_;
};

TEST(PortalChooser, FileUrisBecomePaths) {
    const struct {
        const char* uri;
        std::optional<std::string> path;
    } cases[] = {
        {"file:///home/u/a%20b.txt", "/home/u/a b.txt"},
        {"file://localhost/srv/x", "/srv/x"},
        {"file:///tmp/%E6%97%A5.dat", "/tmp/\xE6\x97\xA5.dat"},
        {"file://otherhost/srv/x", std::nullopt},
        {"https://example.com/x", std::nullopt},
        {"file:///a%2", std::nullopt},
        {"file:///a%zz", std::nullopt},
        {"file:///a%00b", std::nullopt},
        {"file:", std::nullopt},
    };
    // The cases cover percent decoding, localhost as host, another host, a scheme other than file,
    // a cut or bad escape, an escaped NUL and a bare "file:".
    for (const auto& c : cases) EXPECT_EQ(PathOfFileUri(c.uri), c.path) << c.uri;
}

// Each kind of chooser asks the portal with its method, its options and the
// token it then waits on, and takes the portal's answer; a cancelled
// dialog or an answer without one local file chooses nothing.
TEST(PortalChooser, AsksThePortalAndTakesItsAnswer) {
    TPrivateBus bus;
    // Without a daemon of its own the test cannot run, so it skips instead of failing.
    if (!bus.Running()) GTEST_SKIP() << "dbus-daemon cannot be started";
    struct Case {
        const char* what;
        TChooserKind kind;
        TAnswer answer;
        TPortalAnswer result;
        const char* path;
        const char* method;
        bool directory;
        const char* filters;
    } const cases[] = {
        {"open", TChooserKind::Open, {0, "file:///home/u/a%20b.txt"}, TPortalAnswer::Chosen, "/home/u/a b.txt",
         "OpenFile", false, "Texts:0*.txt,0*.log,;All:0*.*,;"},
        {"save", TChooserKind::Save, {0, "file:///tmp/%E6%97%A5.dat"}, TPortalAnswer::Chosen, "/tmp/\xE6\x97\xA5.dat",
         "SaveFile", false, "Texts:0*.txt,0*.log,;All:0*.*,;"},
        {"folder", TChooserKind::Folder, {0, "file:///srv/x"}, TPortalAnswer::Chosen, "/srv/x", "OpenFile", true, ""},
        {"cancelled", TChooserKind::Open, {1, nullptr}, TPortalAnswer::Cancelled, "", "OpenFile", false,
         "Texts:0*.txt,0*.log,;All:0*.*,;"},
        {"not a local file", TChooserKind::Open, {0, "https://example.com/x"}, TPortalAnswer::Cancelled, "",
         "OpenFile", false, "Texts:0*.txt,0*.log,;All:0*.*,;"},
        {"portal gone", TChooserKind::Save, {0, nullptr, true}, TPortalAnswer::Unavailable, "", "SaveFile", false,
         "Texts:0*.txt,0*.log,;All:0*.*,;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a fresh portal, which must wait until the name of the one before is free.
        TFakePortal portal(bus.Address(), c.answer);
        ASSERT_TRUE(portal.Ready());
        TChooserRequest request;
        request.Kind = c.kind;
        // Names and pattern lists alternate, split by '|'; each pattern after the ';' split
        // becomes a kind-0 glob, giving "Texts:0*.txt,0*.log,;All:0*.*,;". The folder case sends
        // no filters.
        request.Filter = "Texts|*.txt;*.log|All|*.*";
        request.StartFolder = "/home/u/start";
        const TPortalResult r = ChooseWithPortal(request);
        EXPECT_EQ(r.Answer, c.result);
        EXPECT_EQ(r.Path, c.path);
        const TAsked asked = portal.Asked();
        EXPECT_EQ(asked.method, c.method);
        EXPECT_EQ(asked.directory, c.directory);
        EXPECT_TRUE(asked.modal);
        EXPECT_FALSE(asked.token.empty());
        EXPECT_FALSE(asked.title.empty());
        EXPECT_EQ(asked.filters, c.filters);
        // The start folder travels as bytes with a closing NUL.
        EXPECT_EQ(asked.folder, std::string("/home/u/start") + '\0');
    }
}

// Without a portal on the bus, or without a bus, the desktop's chooser is
// the tool; with one, the tool is never started, even when the user
// cancelled.
TEST(PortalChooser, TheDesktopAsksThePortalFirstAndTheToolWithoutOne) {
    TPrivateBus bus;
    if (!bus.Running()) GTEST_SKIP() << "dbus-daemon cannot be started";
    const fs::path bin = fs::temp_directory_path() / ("vesk-portal-bin-" + std::to_string(getpid()));
    fs::create_directories(bin);
    const fs::path ran = bin / "ran";
    std::ofstream(bin / "zenity") << "#!/bin/sh\necho ran >> '" << ran.string() << "'\necho /from/zenity\n";
    fs::permissions(bin / "zenity", fs::perms::owner_all);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
    TChooserRequest request;

    // The bus runs but has no portal, so the tool answers.
    EXPECT_EQ(ChooseWithDesktop(request), std::optional<std::string>("/from/zenity"));
    EXPECT_TRUE(fs::exists(ran));
    // ran is removed, so its absence later shows that the tool did not run again.
    fs::remove(ran);
    {
        TFakePortal portal(bus.Address(), {0, "file:///from/portal"});
        ASSERT_TRUE(portal.Ready());
        EXPECT_EQ(ChooseWithDesktop(request), std::optional<std::string>("/from/portal"));
    }
    {
        TFakePortal portal(bus.Address(), {1, nullptr});
        ASSERT_TRUE(portal.Ready());
        // A cancelled portal answer gives no path and does not fall back to the tool.
        EXPECT_EQ(ChooseWithDesktop(request), std::nullopt);
    }
    EXPECT_FALSE(fs::exists(ran));
    // No bus at all.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (bin / "no-bus").string()).c_str(), 1);
    EXPECT_EQ(ChooseWithDesktop(request), std::optional<std::string>("/from/zenity"));
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
    setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(bin);
}

}  // namespace
}  // namespace vesk::platform
