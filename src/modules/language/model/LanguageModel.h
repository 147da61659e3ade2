#pragma once

namespace qm {

// Selects English when the context makes it.
class LanguageModel {
  public:
    LanguageModel();
};

}  // namespace qm
