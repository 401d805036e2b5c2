// The exact component's module, loaded on first use from beside the program
// (its build directory) or from the library directory it was installed to.
#pragma once

#include <string>

#include "exact/exact_module.h"

namespace polyroots {

// The module's entries, or why there are none.
struct ExactModule {
  ExactEntry entry = nullptr;
  CountEntry count = nullptr;  // with entry
  std::string error;  // when entry is null: one line, without the program's
                      // name
};

// Loads the module once, on whichever thread asks first; it stays loaded.
// Without the exact component built, the entry is null and the error says
// so.
const ExactModule& exactModule();

}  // namespace polyroots
