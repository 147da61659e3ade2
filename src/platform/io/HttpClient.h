#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/io/FileIO.h"
#include "platform/io/FramePump.h"

namespace plat {

using HttpRequestId = std::uint64_t;

struct HttpOptions {
    long timeoutMs = 20000;  // whole transfer
    long connectTimeoutMs = 10000;
    std::size_t maxBytes = 8u << 20;  // body size cap
    long maxRedirects = 5;
    bool httpsOnly = false;  // refuse http, redirects included
    // Trust only the certificates in this file instead of the system's (a test's own server).
    std::string caBundle;
};

struct HttpResponse {
    HttpRequestId id = 0;
    std::string url;
    bool ok = false;  // transfer done and a 2xx status
    long status = 0;  // HTTP status, 0 when none arrived
    std::string error;
    Bytes body;
    std::string contentType;
    std::string text() const { return std::string(body.begin(), body.end()); }
};

// HTTP GET over libcurl's multi interface, driven by the frame loop: nothing blocks, and every
// result arrives through its callback on the main thread, never inside `get`. Only http and https
// (redirects included), certificates checked, with a time limit, a size cap and a redirect limit.
class HttpClient : public Trackable {
  public:
    using Callback = std::function<void(HttpResponse&)>;

    explicit HttpClient(Clock& clock = Clock::main());
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    static HttpClient& main();

    HttpRequestId get(const std::string& url, Callback done, HttpOptions options = {},
                      const Trackable* life = nullptr);
    // No callback for a cancelled request.
    bool cancel(HttpRequestId id);
    std::size_t pendingCount() const { return _requests.size(); }

    // Moves transfers on and delivers finished ones (the frame handler calls it).
    void pump();
    // Blocks up to `ms` until a transfer has something to do (tools and tests waiting on a
    // real socket); the frame loop never calls it.
    void wait(int ms);

    static bool isAllowedUrl(const std::string& url);

  private:
    struct Request;
    static std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user);
    void finish(HttpRequestId id, HttpResponse& response);

    FramePump _pump;
    void* _multi = nullptr;  // CURLM
    HttpRequestId _nextId = 1;
    std::map<HttpRequestId, std::unique_ptr<Request>> _requests;
};

}  // namespace plat
