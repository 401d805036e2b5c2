// Loading the exact component's module.
#include "app/exact_module_loader.h"

#include "app/module_loader.h"

namespace polyroots {

namespace {

#ifdef POLYROOTS_HAS_EXACT
// A table of this build carries its records' sizes.
bool sameBuild(const ExactModuleTable& table) {
  // A single differing size rejects the table, so that no record is passed to a module that lays
  // it out at another size.
  return table.requestSize == kExactModuleStamp.requestSize &&
         table.solutionSize == kExactModuleStamp.solutionSize &&
         table.countRequestSize == kExactModuleStamp.countRequestSize &&
         table.countSize == kExactModuleStamp.countSize;
}

ExactModule load() {
  const ModuleTable<ExactModuleTable> loaded =
      loadModule({.what = "the exact component",
                  .file = POLYROOTS_EXACT_MODULE,
                  .installed = POLYROOTS_EXACT_MODULE_INSTALLED,
                  .table = kExactModuleTableName},
                 sameBuild);
  if (loaded.table == nullptr) {
    // count keeps its null default, so a failed load leaves both entries null and only the error
    // set.
    return {.entry = nullptr, .error = loaded.error};
  }
  return {
      .entry = loaded.table->solve, .count = loaded.table->count, .error = ""};
}
#else
ExactModule load() {
  return {.entry = nullptr,
          .error =
              "this polyroots was built without the exact component "
              "(FLINT and Arb)"};
}
#endif

}  // namespace

const ExactModule& exactModule() {
  // A local static is initialised once even when several threads arrive together; the others wait
  // for it. A failed load is kept as well, so later calls return the same error without trying
  // again.
  static const ExactModule module = load();
  return module;
}

}  // namespace polyroots
