#pragma once

#include <memory>
#include <string>

#include "modules/language/model/BaseLanguage.h"

namespace qm {

// The current language's texts. The one instance is made by the first setLang and by nothing
// else.
class LanguageManager {
  public:
    static inline const std::string US = "us";
    static inline const std::string TR = "tr";

    struct Key;  // only this class's source can make one
    explicit LanguageManager(const Key&);

    // Every code gets the English texts, "tr" included; the code is kept.
    static void setLang(const std::string& lang);
    // The current texts; throws std::logic_error before any setLang.
    static const BaseLanguage& data();
    static const std::string& currentLang();
    // The one instance, or null before the first setLang.
    static const LanguageManager* instance();

    // Forgets the instance, as at launch (tests start from a fresh launch).
    static void resetForLaunch();

  private:
    std::shared_ptr<BaseLanguage> _langData;
    std::string _currentLang;
};

}  // namespace qm
