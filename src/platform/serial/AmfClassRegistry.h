#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/serial/AmfValue.h"

namespace plat {

// Class aliases of the saved records: alias -> the traits their objects are written with
// (sealed members in declared order). Objects made here share those traits, so the writer
// recognises the shape at once. The reader needs no registry: an object of any alias, known
// or not, comes back as a typed object carrying its alias.
class AmfClassRegistry {
  public:
    // Registers (or re-registers) an alias; answers the traits its objects get.
    AmfTraitsPtr add(std::string alias, std::vector<std::string> members = {}, bool dynamic = false);

    bool contains(std::string_view alias) const { return find(alias) != nullptr; }
    // Null for an unknown alias.
    AmfTraitsPtr traits(std::string_view alias) const;
    // A new object of that class with every member undefined; an unknown alias gives a typed
    // object of that name without members.
    std::shared_ptr<AmfObject> make(std::string_view alias) const;
    // In the order of registration.
    const std::vector<std::string>& aliases() const { return _order; }

  private:
    const AmfTraitsPtr* find(std::string_view alias) const;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, AmfTraitsPtr, Hash, std::equal_to<>> _byAlias;
    std::vector<std::string> _order;
};

}  // namespace plat
