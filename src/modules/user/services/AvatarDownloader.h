#pragma once

#include <functional>
#include <string>

#include "platform/io/HttpClient.h"

namespace qm {

// Fetches the profile picture; the answer arrives later, on the main thread.
class AvatarDownloader {
  public:
    using Done = std::function<void(plat::HttpResponse&)>;
    virtual ~AvatarDownloader() = default;
    virtual void fetch(const std::string& url, const plat::HttpOptions& options, Done done) = 0;
};

// Over the program's HTTP client.
class HttpAvatarDownloader : public AvatarDownloader {
  public:
    void fetch(const std::string& url, const plat::HttpOptions& options, Done done) override {
        plat::HttpClient::main().get(url, std::move(done), options);
    }
};

}  // namespace qm
