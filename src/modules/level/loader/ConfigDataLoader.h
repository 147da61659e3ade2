#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "modules/level/loader/AppFileReader.h"
#include "modules/level/loader/RequestInfoData.h"

namespace qm {

// A first-in, first-out queue of text loads, served one at a time.
class ConfigDataLoader {
  public:
    static ConfigDataLoader& instance();

    void loadData(std::shared_ptr<RequestInfoData> request);

    void setFileReader(std::shared_ptr<IAppFileReader> reader);
    bool isBusy() const { return _busy; }
    std::size_t queuedCount() const { return _queue.size(); }
    // Tests: an empty queue, not busy, the default reader.
    void reset();

  private:
    ConfigDataLoader();
    void sendNext();
    void onComplete(std::uint64_t serial, const std::string& text);
    void onError(std::uint64_t serial, const std::string& error);

    std::deque<std::shared_ptr<RequestInfoData>> _queue;
    bool _busy = false;
    std::uint64_t _serial = 0;  // tells answers to an abandoned load apart
    std::shared_ptr<IAppFileReader> _reader;
};

}  // namespace qm
