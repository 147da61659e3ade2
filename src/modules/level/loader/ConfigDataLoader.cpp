#include "modules/level/loader/ConfigDataLoader.h"

#include <exception>

#include "platform/core/Log.h"

namespace qm {

namespace {
// A callback that throws is logged and the queue goes on, so one bad handler cannot leave the
// loader busy for ever.
void runGuarded(const std::function<void(RequestInfoData&)>& fn, RequestInfoData& request,
                const char* which) {
    if (!fn) return;
    try {
        fn(request);
    } catch (const std::exception& e) {
        plat::Log::line(std::string("ConfigDataLoader: the ") + which + " callback for " + request.url +
                        " failed: " + e.what());
    } catch (...) {
        plat::Log::line(std::string("ConfigDataLoader: the ") + which + " callback for " + request.url +
                        " failed");
    }
}
}  // namespace

ConfigDataLoader& ConfigDataLoader::instance() {
    static ConfigDataLoader loader;
    return loader;
}

ConfigDataLoader::ConfigDataLoader() : _reader(std::make_shared<AppFileReader>()) {}

void ConfigDataLoader::setFileReader(std::shared_ptr<IAppFileReader> reader) {
    _reader = reader ? std::move(reader) : std::make_shared<AppFileReader>();
}

void ConfigDataLoader::reset() {
    _queue.clear();
    _busy = false;
    ++_serial;
    _reader = std::make_shared<AppFileReader>();
}

void ConfigDataLoader::loadData(std::shared_ptr<RequestInfoData> request) {
    if (!request) return;
    _queue.push_back(std::move(request));
    sendNext();
}

void ConfigDataLoader::sendNext() {
    if (_queue.empty() || _busy) return;
    _busy = true;
    const std::uint64_t serial = ++_serial;
    auto reader = _reader;
    reader->readText(
        _queue.front()->url, [this, serial](const std::string& text) { onComplete(serial, text); },
        [this, serial](const std::string& error) { onError(serial, error); });
}

void ConfigDataLoader::onComplete(std::uint64_t serial, const std::string& text) {
    if (serial != _serial || _queue.empty()) return;
    auto request = _queue.front();  // stays at the head while its callback runs
    request->urlLoader = std::make_shared<UrlLoader>();
    request->urlLoader->data = text;
    runGuarded(request->callBackFunctionOnComplete, *request, "completion");
    plat::Log::line("loaderCompleteCheck url : " + request->url);
    if (serial == _serial && !_queue.empty() && _queue.front() == request) _queue.pop_front();
    _busy = false;
    sendNext();
}

void ConfigDataLoader::onError(std::uint64_t serial, const std::string& error) {
    if (serial != _serial || _queue.empty()) return;
    auto request = _queue.front();
    request->urlLoader = std::make_shared<UrlLoader>();
    request->urlLoader->error = error;
    runGuarded(request->callBackFunctionOnError, *request, "error");
    // Requests waiting behind a failed one are dropped unanswered.
    _queue.clear();
    _busy = false;
}

}  // namespace qm
