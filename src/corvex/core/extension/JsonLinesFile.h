#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qm {

// A file in the storage folder that the stand-ins append records to, one JSON object a line.
// It rolls over to "<name>.old" past a megabyte, so it never grows without bound.
class JsonLinesFile {
  public:
    static constexpr std::size_t ROLL_OVER_BYTES = 1u << 20;

    explicit JsonLinesFile(std::string fileName);
    bool append(const nlohmann::json& record);
    std::filesystem::path path() const;

  private:
    std::string _fileName;
    bool _failureLogged = false;
};

}  // namespace qm
