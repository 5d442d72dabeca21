// HTTP downloads against a server on 127.0.0.1: the body and its text, the
// end notice on the main thread's update pass, the limits, refused
// schemes, addresses held by another download, and destruction while a
// download runs.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "components/kinds/vhttp.h"
#include "tests/components/http_server.h"
#include "tests/components/scene_fixture.h"

namespace vesk {
namespace {

using namespace vesk::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string Str(TVeskObject& o, int prop) {
    TParamStr v;
    GetProp(v, o, prop);
    return v.AsStr();
}

struct Downloads : TScene {
    platform::THttpLimits limits;
    Downloads() {
        limits.Total = 1000ms;
        limits.Connect = 1000ms;
        limits.MaxBody = 64 * 1024;
        r.SetHttpClientFactory([this] { return platform::OpenHttpClient(limits); });
    }
    TVeskHttp& Http(const std::string& name) {
        auto& h = static_cast<TVeskHttp&>(*r.CreateKind(LT_HTTP));
        SetStr(h, PR_NAME, name);
        SetStr(h, PR_ONPLAYEND, name + ".vks:done");
        return h;
    }
    // Frames of 16 ms until the component's end notice is queued; false
    // when none came within the deadline.
    bool AwaitEnd(TVeskHttp& h, std::chrono::milliseconds deadline = 10s) {
        const auto until = Clock::now() + deadline;
        while (Clock::now() < until) {
            Frame(16);
            for (int i = 0; i < r.EventQueue().Count(); ++i) {
                const TTimerData& e = r.EventQueue().Item(i);
                if (e.Sender == h.Id() && e.Code == PR_ONPLAYEND) {
                    EXPECT_EQ(e.Page, h.Name() + ".vks:done");
                    EXPECT_TRUE(e.Args.empty());
                    return true;
                }
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
};

TEST_F(Downloads, TheBodyArrivesItsEndIsQueuedAndItsTextIsShiftJisLines) {
    // "漢字" and a half-width "ｱ" in EUC-JP, over three lines, with a 0 byte.
    const std::string body = std::string("line1\r\n\xB4\xC1\xBB\xFA\n\x8E\xB1", 14) + std::string("\0x", 2);
    TTinyHttpServer server(TBodies{{"/page", body}});
    TVeskHttp& h = Http("h");
    SetStr(h, PR_SOURCE, server.Url("/page"));
    EXPECT_TRUE(h.Downloading());
    EXPECT_EQ(Str(h, PR_TEXT), "");  // nothing is read while the thread writes
    ASSERT_TRUE(AwaitEnd(h));
    EXPECT_FALSE(h.Downloading());
    EXPECT_EQ(h.Body(), body);
    EXPECT_EQ(Str(h, PR_TEXT), "line1\x01\x8A\xBF\x8E\x9A\x01\xB1 x");
    EXPECT_EQ(Str(h, PR_SOURCE), server.Url("/page"));
    // Exactly one notice.
    for (int i = 0; i < 3; ++i) Frame(16);
    EXPECT_EQ(r.EventQueue().Count(), 1);
}

TEST_F(Downloads, AnAddressHeldByAnotherDownloadsBodyIsFetched) {
    TTinyHttpServer server(TBodies{{"/second", "payload"}});
    // The first download's body is the address of the second.
    TTinyHttpServer index(TBodies{{"/first", server.Url("/second")}});
    TVeskHttp& a = Http("a");
    SetStr(a, PR_SOURCE, index.Url("/first"));
    ASSERT_TRUE(AwaitEnd(a));
    TVeskHttp& b = Http("b");
    SetStr(b, PR_SOURCE, "!a");
    ASSERT_TRUE(AwaitEnd(b));
    EXPECT_EQ(b.Body(), "payload");
    // A name that holds no HTTP component gives no address: refused at once.
    Box("box", 0, 0, 4, 4, 0);
    TVeskHttp& c = Http("c");
    SetStr(c, PR_SOURCE, "!box");
    Frame(16);
    EXPECT_FALSE(c.Downloading());
    EXPECT_EQ(c.Body(), "");
}

TEST_F(Downloads, OtherSchemesAreRefusedAtOnceAndStillNotify) {
    TTinyHttpServer server(TBodies{{"/x", "secret"}});
    for (const std::string& url : {std::string("ftp://127.0.0.1/x"), std::string("file:///etc/passwd"),
                                   std::string("127.0.0.1/x"), std::string("")}) {
        SCOPED_TRACE(url);
        r.EventQueue().Clear();
        TVeskHttp& h = Http("h");
        SetStr(h, PR_SOURCE, url);
        Frame(16);
        EXPECT_FALSE(h.Downloading());
        ASSERT_EQ(r.EventQueue().Count(), 1);
        EXPECT_EQ(r.EventQueue().Item(0).Code, PR_ONPLAYEND);
        EXPECT_EQ(h.Body(), "");
        r.Destroy(h);
    }
    EXPECT_EQ(server.Requests(), 0);
    // Upper-case schemes are http all the same.
    TVeskHttp& h = Http("h");
    SetStr(h, PR_SOURCE, "HTTP://127.0.0.1:" + server.Url("/x").substr(17));
    ASSERT_TRUE(AwaitEnd(h));
    EXPECT_EQ(h.Body(), "secret");
}

TEST_F(Downloads, AServerThatNeverAnswersEndsAtTheTimeLimit) {
    TTinyHttpServer server(TBodies{}, true);
    TVeskHttp& h = Http("h");
    const auto started = Clock::now();
    SetStr(h, PR_SOURCE, server.Url("/slow"));
    // Setting the source while the download runs is ignored.
    SetStr(h, PR_SOURCE, "http://127.0.0.1:1/other");
    EXPECT_EQ(Str(h, PR_SOURCE), server.Url("/slow"));
    ASSERT_TRUE(AwaitEnd(h, 8s));
    EXPECT_GE(Clock::now() - started, 900ms);
    EXPECT_EQ(h.Body(), "");
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(Downloads, ABodyOverTheLimitIsCutThere) {
    std::string big(200 * 1024, 'a');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    TTinyHttpServer server(TBodies{{"/big", big}, {"/exact", big.substr(0, 64 * 1024)}});
    TVeskHttp& h = Http("h");
    SetStr(h, PR_SOURCE, server.Url("/big"));
    ASSERT_TRUE(AwaitEnd(h));
    EXPECT_EQ(h.Body(), big.substr(0, 64 * 1024));
    TVeskHttp& exact = Http("exact");
    SetStr(exact, PR_SOURCE, server.Url("/exact"));
    ASSERT_TRUE(AwaitEnd(exact));
    EXPECT_EQ(exact.Body().size(), 64u * 1024);
}

TEST_F(Downloads, DestroyingADownloadStopsItAndWaitsForItsThread) {
    limits.Total = 30s;  // only the stop can end it soon
    TTinyHttpServer server(TBodies{}, true);
    TVeskHttp& h = Http("h");
    SetStr(h, PR_SOURCE, server.Url("/slow"));
    for (const auto until = Clock::now() + 5s; server.Requests() == 0 && Clock::now() < until;)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(server.Requests(), 1);
    const auto started = Clock::now();
    r.Destroy(h);
    EXPECT_LT(Clock::now() - started, 5s);
    EXPECT_EQ(r.EventQueue().Count(), 0);
    // Going with the registry works the same way.
    TVeskHttp& again = Http("again");
    SetStr(again, PR_SOURCE, server.Url("/slow"));
    r.Reset();
}

TEST(HttpClient, OutcomesOfTheLibcurlClient) {
    TTinyHttpServer server(TBodies{{"/ok", "fine"}});
    const std::atomic<bool> go{false}, stop{true};
    platform::THttpLimits limits;
    limits.MaxBody = 2;
    const auto capped = platform::OpenHttpClient(limits)->Get(server.Url("/ok"), go);
    EXPECT_EQ(capped.Outcome, platform::THttpOutcome::Capped);
    EXPECT_EQ(capped.Body, "fi");
    const auto client = platform::OpenHttpClient();
    const auto ok = client->Get(server.Url("/ok"), go);
    EXPECT_EQ(ok.Outcome, platform::THttpOutcome::Done);
    EXPECT_EQ(ok.Status, 200);
    EXPECT_EQ(ok.Body, "fine");
    const auto missing = client->Get(server.Url("/nothing"), go);
    EXPECT_EQ(missing.Outcome, platform::THttpOutcome::Done);
    EXPECT_EQ(missing.Status, 404);
    EXPECT_EQ(client->Get("gopher://127.0.0.1/", go).Outcome, platform::THttpOutcome::Refused);
    EXPECT_EQ(client->Get(server.Url("/ok"), stop).Outcome, platform::THttpOutcome::Aborted);
}

}  // namespace
}  // namespace vesk
