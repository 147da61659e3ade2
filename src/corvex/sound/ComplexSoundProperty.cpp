#include "corvex/sound/ComplexSoundProperty.h"

#include "platform/core/Log.h"
#include "platform/serial/Amf3.h"

namespace qm {

const std::vector<std::string>& ComplexSoundProperty::memberNames() {
    static const std::vector<std::string> names = {"id",
                                                   "transitionMaxDelay",
                                                   "transitionDelay",
                                                   "loops",
                                                   "shuffleMode",
                                                   "autoTransition",
                                                   "startingDelay",
                                                   "fadeInDuration",
                                                   "fadeOutDuration",
                                                   "startTime",
                                                   "panning",
                                                   "itemsDic",
                                                   "sounds"};
    return names;
}

void ComplexSoundProperty::registerAlias(plat::AmfClassRegistry& registry) {
    registry.add(ALIAS, memberNames());
}

plat::AmfValue ComplexSoundProperty::toAmf(const plat::AmfClassRegistry& registry) const {
    std::shared_ptr<plat::AmfObject> o = registry.make(ALIAS);
    o->set("id", id);
    o->set("transitionMaxDelay", transitionMaxDelay);
    o->set("transitionDelay", transitionDelay);
    o->set("loops", loops);
    o->set("shuffleMode", shuffleMode);
    o->set("autoTransition", autoTransition);
    o->set("startingDelay", startingDelay);
    o->set("fadeInDuration", fadeInDuration);
    o->set("fadeOutDuration", fadeOutDuration);
    o->set("startTime", startTime);
    o->set("panning", panning);
    // The items belong to the complex sound that owns this copy: a copy starts without any.
    o->set("itemsDic", plat::AmfDictionary::make());
    auto list = plat::AmfObjectVector::make("String");
    for (const std::string& url : sounds) list->push(url);
    o->set("sounds", list);
    return o;
}

ComplexSoundProperty ComplexSoundProperty::fromAmf(const plat::AmfValue& value) {
    ComplexSoundProperty p;
    std::shared_ptr<plat::AmfObject> o = value.asObject();
    if (!o) return p;
    p.id = o->get("id").asString(p.id);
    p.transitionMaxDelay = o->get("transitionMaxDelay").asInt(p.transitionMaxDelay);
    p.transitionDelay = o->get("transitionDelay").asInt(p.transitionDelay);
    p.loops = o->get("loops").asInt(p.loops);
    p.shuffleMode = o->get("shuffleMode").asBool(p.shuffleMode);
    p.autoTransition = o->get("autoTransition").asBool(p.autoTransition);
    p.startingDelay = o->get("startingDelay").asInt(p.startingDelay);
    p.fadeInDuration = o->get("fadeInDuration").asInt(p.fadeInDuration);
    p.fadeOutDuration = o->get("fadeOutDuration").asInt(p.fadeOutDuration);
    p.startTime = o->get("startTime").asInt(p.startTime);
    p.panning = o->get("panning").asNumber(p.panning);
    if (auto list = o->get("sounds").asObjectVector())
        for (const plat::AmfValue& url : list->items)
            if (url.isString()) p.sounds.push_back(*url.str());
    return p;
}

ComplexSoundProperty ComplexSoundProperty::deepCopy(const plat::AmfClassRegistry& registry) const {
    plat::Amf3EncodeResult bytes = plat::amf3Encode(toAmf(registry));
    if (bytes.ok()) {
        plat::Amf3DecodeResult back = plat::amf3Decode(bytes.bytes);
        if (back.ok()) return fromAmf(back.value);
        plat::Log::line("ComplexSoundProperty: copy of \"" + id + "\" unreadable: " + back.error->describe());
    } else {
        plat::Log::line("ComplexSoundProperty: copy of \"" + id +
                        "\" not written: " + bytes.error->describe());
    }
    // Still a copy of its own.
    ComplexSoundProperty copy = *this;
    copy.itemsDic.clear();
    return copy;
}

}  // namespace qm
