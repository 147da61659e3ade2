#include "modules/language/model/LanguageManager.h"

#include <stdexcept>

#include "modules/language/model/Eng.h"

namespace qm {

struct LanguageManager::Key {};

namespace {

std::unique_ptr<LanguageManager>& theInstance() {
    static std::unique_ptr<LanguageManager> instance;
    return instance;
}

}  // namespace

LanguageManager::LanguageManager(const Key&) {}

void LanguageManager::setLang(const std::string& lang) {
    auto& instance = theInstance();
    if (!instance) instance = std::make_unique<LanguageManager>(Key{});
    // Only English exists; other codes read it too.
    instance->_langData = std::make_shared<Eng>();
    instance->_currentLang = lang;
}

const BaseLanguage& LanguageManager::data() {
    const auto& instance = theInstance();
    if (!instance || !instance->_langData)
        throw std::logic_error("Language Instance is null. First assing a language!!");
    return *instance->_langData;
}

const std::string& LanguageManager::currentLang() {
    static const std::string none;
    const auto& instance = theInstance();
    return instance ? instance->_currentLang : none;
}

const LanguageManager* LanguageManager::instance() {
    return theInstance().get();
}

void LanguageManager::resetForLaunch() {
    theInstance().reset();
}

}  // namespace qm
