#pragma once

#include <functional>
#include <memory>
#include <string>

namespace qm {

// What served a request: its text once it has arrived, or the reason it did not.
struct UrlLoader {
    std::string data;
    std::string error;
};

// One text load of the ConfigDataLoader queue.
struct RequestInfoData {
    std::string url;
    std::function<void(RequestInfoData&)> callBackFunctionOnComplete;
    std::function<void(RequestInfoData&)> callBackFunctionOnError;  // may stay unset
    std::shared_ptr<UrlLoader> urlLoader;
};

}  // namespace qm
