// Self-check of a written asset folder against the texture names the game asks for.
#pragma once

#include <string>
#include <vector>

namespace art {

// Fills `problems` with everything that is wrong; true when there is nothing.
bool checkAssetFolder(const std::string& dir, std::vector<std::string>& problems, std::string& summary);

}  // namespace art
