// The speech-dispatcher port through the real client library: against a
// speech service of the test's own, a Unix socket that answers the SSIP
// protocol as the service does and keeps the commands it was sent; and
// against the real service, set up to write down what it is given to say.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "common/cp932.h"
#include "platform/speech.h"

using namespace vesk;
using namespace vesk::platform;

namespace {

// Commands are case-insensitive; the test compares them in capitals.
std::string Upper(std::string s) {
    // The cast to unsigned char keeps std::toupper defined for bytes above 0x7F, such as those of
    // the Japanese text the commands carry; such bytes pass through unchanged.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Stands in for the speech service on a Unix socket: it serves one client on its own thread,
// splits what it reads into CRLF lines, gives each the reply the client library waits for, and
// keeps the commands for the test to compare.
class TFakeSpeechService {
public:
    explicit TFakeSpeechService(std::string path) : path_(std::move(path)) {
        // A socket file left by an earlier run would make bind fail, so it goes first.
        std::filesystem::remove(path_);
        listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        // The copy stops one byte short of sun_path, so the zeroed last byte always ends the path;
        // a longer path is cut short.
        path_.copy(a.sun_path, sizeof a.sun_path - 1);
        // On any failure the listener is closed and set to -1, so Listening() reports false and no
        // serving thread is started.
        if (bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener_, 1) != 0) {
            close(listener_);
            listener_ = -1;
            return;
        }
        thread_ = std::thread([this] { Serve(); });
    }
    ~TFakeSpeechService() {
        // Shutting down the listener lets a Serve still blocked in accept return, so the join
        // below can finish.
        if (listener_ >= 0) shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) close(listener_);
        std::filesystem::remove(path_);
    }
    bool Listening() const { return listener_ >= 0; }

    // The commands received, one per entry; a SPEAK's text as "text: ...".
    std::vector<std::string> Commands() {
        std::lock_guard<std::mutex> guard(lock_);
        return commands_;
    }

private:
    void Serve() {
        // Only the first connection is served; once that client closes, the thread ends.
        const int c = accept(listener_, nullptr, nullptr);
        if (c < 0) return;
        std::string buffer;
        bool data = false;
        std::string text;
        char chunk[4096];
        // Reads are appended to the buffer and only whole lines are taken off it, so a command
        // split across two reads waits for its CRLF.
        for (ssize_t n; (n = read(c, chunk, sizeof chunk)) > 0;) {
            buffer.append(chunk, static_cast<std::size_t>(n));
            for (std::size_t end; (end = buffer.find("\r\n")) != std::string::npos;) {
                const std::string line = buffer.substr(0, end);
                buffer.erase(0, end + 2);
                std::string reply;
                if (data) {
                    if (line == ".") {
                        Keep("text: " + text);
                        text.clear();
                        data = false;
                        reply = "225-1\r\n225 OK MESSAGE QUEUED\r\n";
                    } else {
                        text += (text.empty() ? "" : "\n") + line;
                    }
                } else if (Upper(line) == "SPEAK") {
                    Keep("SPEAK");
                    data = true;
                    reply = "230 OK RECEIVING DATA\r\n";
                } else if (Upper(line) == "QUIT") {
                    Keep("QUIT");
                    reply = "231 HAPPY HACKING\r\n";
                } else if (Upper(line).starts_with("HISTORY GET CLIENT_ID")) {
                    reply = "249-1\r\n249 OK CLIENT ID SENT\r\n";
                } else {
                    Keep(line);
                    reply = "200 OK\r\n";
                }
                // A failed write ends the loop and closes the connection.
                if (!reply.empty() && write(c, reply.data(), reply.size()) < 0) break;
            }
        }
        close(c);
    }
    // The lock is needed because Commands() reads the list from the test's thread while Serve
    // appends from its own.
    void Keep(const std::string& command) {
        std::lock_guard<std::mutex> guard(lock_);
        commands_.push_back(command);
    }

    std::string path_;
    int listener_ = -1;
    std::thread thread_;
    std::mutex lock_;
    std::vector<std::string> commands_;
};

std::string SocketPath(const char* name) {
    // The process id keeps concurrent runs apart, e.g. name "ssip" and pid 4242 give TempDir +
    // "ssip4242.sock".
    return testing::TempDir() + name + std::to_string(getpid()) + ".sock";
}

}  // namespace

TEST(SpeechDispatcher, EachUtteranceCancelsTheLastAndChoosesItsLanguage) {
    const std::string path = SocketPath("ssip");
    TFakeSpeechService service(path);
    ASSERT_TRUE(service.Listening());
    // Points the client library at the fake service instead of the user's own.
    setenv("SPEECHD_ADDRESS", ("unix_socket:" + path).c_str(), 1);
    std::string error;
    {
        auto speech = OpenSpeechDispatcher(&error);
        ASSERT_TRUE(speech) << error;
        EXPECT_STREQ(speech->Name(), "speech-dispatcher");
        speech->Say(MakeUtterance(Utf8ToSjis("はじめから")));
        speech->Say(MakeUtterance(Utf8ToSjis("つづきから")));
        speech->Say(MakeUtterance("Quit"));
        speech->Stop();
    }
    unsetenv("SPEECHD_ADDRESS");
    std::vector<std::string> said;
    // The setup commands and QUIT are dropped, so only what the port sends for each Say and Stop
    // is compared.
    for (const std::string& c : service.Commands())
        if (!c.starts_with("SET SELF CLIENT_NAME") && !c.starts_with("SET SELF PRIORITY") && c != "QUIT")
            said.push_back(c);
    // The language is set only when it changes: the second Japanese utterance has no SET SELF
    // LANGUAGE, while "Quit" switches to en; each Say and the Stop cancel first.
    const std::vector<std::string> expected = {
        "CANCEL SELF", "SET SELF LANGUAGE ja", "SPEAK", "text: はじめから",
        "CANCEL SELF", "SPEAK", "text: つづきから",
        "CANCEL SELF", "SET SELF LANGUAGE en", "SPEAK", "text: Quit",
        "CANCEL SELF",
    };
    EXPECT_EQ(said, expected);
}

TEST(SpeechDispatcher, NoServiceIsAnError) {
    // Nothing listens on this path, so opening the port must fail and fill in the error.
    setenv("SPEECHD_ADDRESS", ("unix_socket:" + SocketPath("none")).c_str(), 1);
    std::string error;
    {
#if defined(__SANITIZE_ADDRESS__)
        // The client library keeps a message of its failed start for good.
        __lsan::ScopedDisabler libraryKeepsItsMessage;
#endif
        EXPECT_EQ(OpenSpeechDispatcher(&error), nullptr);
    }
    EXPECT_NE(error, "");
    unsetenv("SPEECHD_ADDRESS");
}

namespace {

// The real service on a socket of its own, with a configuration whose one
// output module appends each text it is given to speak to a file, and the
// null sound driver: it needs no sound card then. It ends when the test
// ends, or by itself a few seconds after its last client went.
class TRealSpeechService {
public:
    // Everything the service needs and writes lives under one folder per process, removed again by
    // the destructor.
    TRealSpeechService() : dir_(testing::TempDir() + "speechd-" + std::to_string(getpid())) {
        namespace fs = std::filesystem;
        fs::remove_all(dir_);
        fs::create_directories(dir_ + "/conf/modules");
        fs::create_directories(dir_ + "/home");
        fs::create_directories(dir_ + "/log");
        std::ofstream(dir_ + "/conf/speechd.conf") << "AudioOutputMethod \"libao\"\n"
                                                      "AddModule \"scribe\" \"sd_generic\" \"scribe.conf\"\n"
                                                      "DefaultModule \"scribe\"\n";
        // The generic module runs a shell command per utterance; $DATA, the text, is quoted inside
        // echo and appended to Heard().
        std::ofstream(dir_ + "/conf/modules/scribe.conf")
            << "GenericExecuteSynth \"echo \\'$DATA\\' >> '" << Heard() << "'\"\n"
            << "GenericLanguage \"ja\" \"ja\" \"utf-8\"\nGenericLanguage \"en\" \"en\" \"utf-8\"\n"
            << "AddVoice \"ja\" \"MALE1\" \"ja\"\nAddVoice \"en\" \"MALE1\" \"en\"\n";
        std::ofstream(dir_ + "/home/.libao") << "default_driver=null\n";
        // The trailing & puts the service in the background, so system returns at once with the
        // shell's status, not the service's.
        const std::string command = "HOME='" + dir_ + "/home' speech-dispatcher -s -t 5 -C '" + dir_ + "/conf' -L '" +
                                    dir_ + "/log' -P '" + dir_ + "/pid' -c unix_socket -S '" + Socket() +
                                    "' >/dev/null 2>&1 &";
        if (std::system(command.c_str()) != 0) return;
        // The socket appears once the service is ready; this waits up to 100 × 50 ms, 5 s, and the
        // test checks for the socket afterwards.
        for (int i = 0; i < 100 && !fs::exists(Socket()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~TRealSpeechService() {
        int pid = 0;
        // Without a pid file pid stays 0 and no signal is sent.
        if (std::ifstream(dir_ + "/pid") >> pid; pid > 0) kill(pid, SIGTERM);
        std::filesystem::remove_all(dir_);
    }
    std::string Socket() const { return dir_ + "/sock"; }
    std::string Heard() const { return dir_ + "/heard.txt"; }
    // Waits a while for text to be written down.
    bool Said(const std::string& text) const {
        // Polls up to 200 × 50 ms, 10 s, reading the whole file again each time, since the module
        // writes it some time after Say returns.
        for (int i = 0; i < 200; ++i) {
            std::stringstream all;
            all << std::ifstream(Heard()).rdbuf();
            if (all.str().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    std::string dir_;
};

}  // namespace

TEST(SpeechDispatcher, TheRealServiceSpeaksWhatThePortSays) {
    // The test is skipped, not failed, where the service is not installed.
    if (std::system("command -v speech-dispatcher >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no speech-dispatcher (scripts/install-deps.sh installs it)";
    TRealSpeechService service;
    ASSERT_TRUE(std::filesystem::exists(service.Socket())) << "the service did not start";
    setenv("SPEECHD_ADDRESS", ("unix_socket:" + service.Socket()).c_str(), 1);
    std::string error;
    {
        auto speech = OpenSpeechDispatcher(&error);
        ASSERT_TRUE(speech) << error;
        speech->Say(MakeUtterance(Utf8ToSjis("星ふる野原")));
        // Each text is awaited before the next Say, so a cancel from the next utterance cannot
        // keep it from being written down.
        EXPECT_TRUE(service.Said("星ふる野原"));
        speech->Say(MakeUtterance("Good night"));
        EXPECT_TRUE(service.Said("Good night"));
    }
    unsetenv("SPEECHD_ADDRESS");
}
