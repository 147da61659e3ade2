#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/io/HttpClient.h"
#include "platform/io/TempDir.h"
#include "support/TlsTestServer.h"

using namespace plat;
using qmtest::closedPort;

namespace {

// A tiny HTTP/1.1 server on 127.0.0.1 answering a few fixed paths, one connection at a time.
class LoopbackServer {
  public:
    LoopbackServer() {
        _listen = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        listen(_listen, 16);
        _thread = std::thread([this] { run(); });
    }
    ~LoopbackServer() {
        _stop = true;
        _thread.join();
        for (int fd : _held) close(fd);
        close(_listen);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

  private:
    void run() {
        while (!_stop) {
            pollfd p{_listen, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int fd = accept(_listen, nullptr, nullptr);
            if (fd < 0) continue;
            handle(fd);
        }
    }
    static void sendAll(int fd, const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;  // the client gave up (size cap): fine
            sent += static_cast<std::size_t>(n);
        }
    }
    void handle(int fd) {
        std::string request;
        char buf[2048];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) break;
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        std::string path;
        if (auto sp = request.find(' '); sp != std::string::npos)
            path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
        auto reply = [&](const std::string& status, const std::string& headers, const std::string& body) {
            sendAll(fd, "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " +
                            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        };
        if (path == "/ok") {
            reply("200 OK", "Content-Type: text/plain\r\n", "hello quillmere");
        } else if (path == "/missing") {
            reply("404 Not Found", "", "no such thing");
        } else if (path == "/slow") {
            _held.push_back(fd);  // never answered
            return;
        } else if (path == "/big") {
            reply("200 OK", "", std::string(64 * 1024, 'b'));
        } else if (path == "/stream") {
            // No length announced: only the running count can stop it.
            sendAll(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(64 * 1024, 's'));
        } else if (path == "/redirect") {
            reply("302 Found", "Location: /ok\r\n", "");
        } else if (path == "/loop") {
            reply("302 Found", "Location: /loop\r\n", "");
        } else if (path == "/to-file") {
            reply("302 Found", "Location: file:///etc/passwd\r\n", "");
        } else {
            reply("500 Internal Server Error", "", "");
        }
        close(fd);
    }

    int _listen = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::vector<int> _held;
    std::thread _thread;
};

struct HttpClientTest : ::testing::Test {
    void SetUp() override { Clock::main().reset(); }
    void TearDown() override { Clock::main().reset(); }

    // Network I/O runs in real time: wait on the sockets, then let a frame deliver.
    bool runUntil(const std::function<bool()>& done, int limitMs = 8000) {
        auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(limitMs)) return false;
            client.wait(20);
            Clock::main().advance(16);
        }
        return true;
    }
    std::optional<HttpResponse> fetch(const std::string& url, HttpOptions options = {}) {
        std::optional<HttpResponse> got;
        client.get(
            url, [&](HttpResponse& r) { got = r; }, options);
        EXPECT_FALSE(got.has_value()) << "answered inside get";
        EXPECT_TRUE(runUntil([&] { return got.has_value(); })) << url;
        return got;
    }

    EnvVar noProxy{"no_proxy", "127.0.0.1,localhost"};
    LoopbackServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, FetchesABodyOnALaterFrame) {
    auto r = fetch(server.url("/ok"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->text(), "hello quillmere");
    EXPECT_EQ(r->contentType, "text/plain");
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, FailuresAreReportedNotReturnedAsSuccess) {
    HttpOptions small;
    small.maxBytes = 16 * 1024;
    small.timeoutMs = 300;
    struct Case {
        std::string url;
        long status;
        const char* errorPart;
    };
    const std::vector<Case> cases = {
        {server.url("/missing"), 404, "404"},
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/ok", 0, "onnect"},
        {server.url("/slow"), 0, "timed out"},
        {server.url("/big"), 200, "larger than 16384 bytes"},
        {server.url("/stream"), 200, "larger than 16384 bytes"},
        {server.url("/loop"), 302, "edirect"},
        {server.url("/to-file"), 302, ""},
    };
    for (const Case& c : cases) {
        auto r = fetch(c.url, small);
        ASSERT_TRUE(r) << c.url;
        EXPECT_FALSE(r->ok) << c.url;
        EXPECT_EQ(r->status, c.status) << c.url << ": " << r->error;
        EXPECT_FALSE(r->error.empty()) << c.url;
        EXPECT_NE(r->error.find(c.errorPart), std::string::npos) << c.url << ": " << r->error;
        EXPECT_TRUE(r->body.empty()) << c.url;
    }
}

TEST_F(HttpClientTest, AnHttpsServerWithAnUntrustedCertificateIsRefused) {
    qmtest::TlsTestServer tls;
    ASSERT_TRUE(tls.listening()) << "openssl's test server did not start";
    tls.respond("ok", "200 OK", "secret");
    auto r = fetch(tls.url("/ok"));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
    EXPECT_EQ(r->status, 0);
    EXPECT_NE(r->error.find("certificate"), std::string::npos) << r->error;
    EXPECT_TRUE(r->body.empty());
}

TEST_F(HttpClientTest, ATrustBundleNamesTheOnlyCertificatesAccepted) {
    qmtest::TlsTestServer tls;
    ASSERT_TRUE(tls.listening()) << "openssl's test server did not start";
    tls.respond("ok", "200 OK", "hello over tls");
    HttpOptions trusted;
    trusted.caBundle = tls.certFile();
    trusted.httpsOnly = true;
    auto r = fetch(tls.url("/ok"), trusted);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->text(), "hello over tls");
    // https only: the plain server is refused even with the same options.
    r = fetch(server.url("/ok"), trusted);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
}

TEST_F(HttpClientTest, FollowsRedirectsWithinTheLimit) {
    auto r = fetch(server.url("/redirect"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->text(), "hello quillmere");

    HttpOptions none;
    none.maxRedirects = 0;
    r = fetch(server.url("/redirect"), none);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetched) {
    for (const char* url :
         {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x", "", "http://bad host/"}) {
        auto r = fetch(url);
        ASSERT_TRUE(r) << url;
        EXPECT_FALSE(r->ok) << url;
        EXPECT_EQ(r->status, 0);
    }
    EXPECT_TRUE(HttpClient::isAllowedUrl("HTTPS://graph.example.com/1/picture?width=100&height=100"));
    EXPECT_FALSE(HttpClient::isAllowedUrl("http://x/\n"));
}

TEST_F(HttpClientTest, CancelledOrOrphanedRequestsCallNothing) {
    int calls = 0;
    HttpRequestId id = client.get(server.url("/ok"), [&](HttpResponse&) { ++calls; });
    auto owner = std::make_unique<Trackable>();
    client.get(
        server.url("/ok"), [&](HttpResponse&) { ++calls; }, {}, owner.get());
    EXPECT_TRUE(client.cancel(id));
    owner.reset();
    EXPECT_TRUE(runUntil([&] { return client.pendingCount() == 0; }));
    EXPECT_EQ(calls, 0);
}

}  // namespace
