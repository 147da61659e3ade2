#include "platform/serial/AmfClassRegistry.h"

namespace plat {

AmfTraitsPtr AmfClassRegistry::add(std::string alias, std::vector<std::string> members, bool dynamic) {
    auto traits = std::make_shared<AmfTraits>();
    traits->className = alias;
    traits->members = std::move(members);
    traits->dynamic = dynamic;
    auto [it, inserted] = _byAlias.insert_or_assign(std::move(alias), traits);
    if (inserted) _order.push_back(it->first);
    return traits;
}

const AmfTraitsPtr* AmfClassRegistry::find(std::string_view alias) const {
    auto it = _byAlias.find(alias);
    return it == _byAlias.end() ? nullptr : &it->second;
}

AmfTraitsPtr AmfClassRegistry::traits(std::string_view alias) const {
    const AmfTraitsPtr* t = find(alias);
    return t ? *t : nullptr;
}

std::shared_ptr<AmfObject> AmfClassRegistry::make(std::string_view alias) const {
    if (const AmfTraitsPtr* t = find(alias)) return AmfObject::make(*t);
    return AmfObject::make(std::string(alias));
}

}  // namespace plat
