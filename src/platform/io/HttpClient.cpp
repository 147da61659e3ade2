#include "platform/io/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <vector>

namespace plat {

struct HttpClient::Request {
    HttpRequestId id = 0;
    CURL* easy = nullptr;
    Callback done;
    LifeGuard life;
    HttpOptions options;
    HttpResponse response;
    bool tooLarge = false;
    bool failedEarly = false;  // refused before any transfer; delivered on the next pump
    char errbuf[CURL_ERROR_SIZE] = {};
};

namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpClient::HttpClient(Clock& clock)
    : _pump(
          clock, [this] { pump(); }, this) {
    globalInit();
    _multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    _pump.detach();
    auto* multi = static_cast<CURLM*>(_multi);
    for (auto& [id, req] : _requests) {
        if (req->easy) {
            curl_multi_remove_handle(multi, req->easy);
            curl_easy_cleanup(req->easy);
        }
    }
    _requests.clear();
    if (multi) curl_multi_cleanup(multi);
}

HttpClient& HttpClient::main() {
    static HttpClient* client = new HttpClient(Clock::main());
    return *client;
}

bool HttpClient::isAllowedUrl(const std::string& url) {
    std::string lower;
    lower.reserve(std::min<std::size_t>(url.size(), 8));
    for (std::size_t i = 0; i < url.size() && i < 8; ++i)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    const bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    if (!scheme) return false;
    // No spaces or control characters: curl would pass some of them on.
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

HttpRequestId HttpClient::get(const std::string& url, Callback done, HttpOptions options,
                              const Trackable* life) {
    auto req = std::make_unique<Request>();
    req->id = _nextId++;
    req->done = std::move(done);
    req->life = LifeGuard(life);
    req->options = options;
    req->response.id = req->id;
    req->response.url = url;
    const HttpRequestId id = req->id;

    CURL* easy = nullptr;
    if (!isAllowedUrl(url)) {
        req->response.error = "only http and https addresses are fetched: " + url;
        req->failedEarly = true;
    } else if (!(easy = curl_easy_init())) {
        req->response.error = "cannot start a transfer";
        req->failedEarly = true;
    }
    if (easy) {
        req->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, req.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, req->errbuf);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        const char* protocols = options.httpsOnly ? "https" : "http,https";
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, std::max(0L, options.maxRedirects));
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options.caBundle.empty()) {
            curl_easy_setopt(easy, CURLOPT_CAINFO, options.caBundle.c_str());
            curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
        }
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, options.timeoutMs));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, options.connectTimeoutMs));
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Quillmere/" QM_VERSION);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, req.get());
        if (curl_multi_add_handle(static_cast<CURLM*>(_multi), easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            req->easy = nullptr;
            req->response.error = "cannot start a transfer";
            req->failedEarly = true;
        }
    }
    _requests.emplace(id, std::move(req));
    _pump.ensure();
    return id;
}

std::size_t HttpClient::writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* req = static_cast<Request*>(user);
    const size_t n = size * count;
    Bytes& body = req->response.body;
    if (body.size() + n > req->options.maxBytes) {
        req->tooLarge = true;
        return 0;  // aborts the transfer
    }
    body.insert(body.end(), data, data + n);
    return n;
}

bool HttpClient::cancel(HttpRequestId id) {
    auto it = _requests.find(id);
    if (it == _requests.end()) return false;
    if (it->second->easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), it->second->easy);
        curl_easy_cleanup(it->second->easy);
    }
    _requests.erase(it);
    return true;
}

void HttpClient::finish(HttpRequestId id, HttpResponse& response) {
    auto it = _requests.find(id);
    if (it == _requests.end()) return;
    std::unique_ptr<Request> req = std::move(it->second);
    _requests.erase(it);
    if (req->easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), req->easy);
        curl_easy_cleanup(req->easy);
        req->easy = nullptr;
    }
    response = std::move(req->response);
    if (req->done && req->life.alive()) req->done(response);
}

void HttpClient::pump() {
    auto* multi = static_cast<CURLM*>(_multi);
    std::vector<HttpRequestId> finished;
    for (auto& [id, req] : _requests)
        if (req->failedEarly) finished.push_back(id);

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Request* req = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &req);
        if (!req) continue;
        HttpResponse& r = req->response;
        long status = 0;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &status);
        r.status = status;
        char* type = nullptr;
        if (curl_easy_getinfo(msg->easy_handle, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
            r.contentType = type;
        const CURLcode code = msg->data.result;
        if (req->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "response larger than " + std::to_string(req->options.maxBytes) + " bytes";
        } else if (code != CURLE_OK) {
            r.error = req->errbuf[0] ? std::string(req->errbuf) : std::string(curl_easy_strerror(code));
        } else if (status < 200 || status > 299) {
            r.error = "HTTP status " + std::to_string(status);
        } else {
            r.ok = true;
        }
        if (!r.ok) r.body.clear();
        finished.push_back(req->id);
    }
    // Callbacks last: they may start or cancel requests.
    for (HttpRequestId id : finished) {
        auto it = _requests.find(id);
        if (it == _requests.end()) continue;
        HttpResponse response;
        finish(id, response);
    }
    if (_requests.empty()) _pump.detach();
}

void HttpClient::wait(int ms) {
    int fds = 0;
    curl_multi_poll(static_cast<CURLM*>(_multi), nullptr, 0, std::max(0, ms), &fds);
}

}  // namespace plat
