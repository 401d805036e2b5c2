// The program's loadable modules (the exact component, the pictures), each
// loaded with dlopen on first use from beside the program (its build
// directory) or from where an install puts it relative to the program, and
// taken only where its table is of this very build.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace polyroots {

// Where a module lies and what it exports.
struct ModuleSite {
  const char* what;       // what the messages call it: "the exact component"
  const char* file;       // its file name, looked for beside the program
  const char* installed;  // its path relative to the program's directory
  const char* table;      // the name under which it exports its table
};

// A module's table, or why there is none.
struct LoadedTable {
  const void* table = nullptr;
  std::string error;  // when table is null: one line, "cannot load WHAT: ...",
                      // without the program's name
};

// Loads the module from the first place that holds one and returns its
// table. The table's first member is the version of polyroots that built it
// (a const char*), in every layout; a table of another version, or of this
// version where sameBuild says its records differ from this build's, is
// refused and the module closed again. Nothing is looked up relative to the
// working directory or on the library path. A module once taken stays
// loaded.
LoadedTable loadModuleTable(
    const ModuleSite& site,
    const std::function<bool(const void* table)>& sameBuild);

// The same, typed: Table is a module's table, standard layout with the
// version first.
template <class Table>
struct ModuleTable {
  const Table* table = nullptr;
  std::string error;
};

template <class Table>
ModuleTable<Table> loadModule(const ModuleSite& site,
                              bool (*sameBuild)(const Table& table)) {
  static_assert(
      std::is_standard_layout_v<Table> && offsetof(Table, version) == 0,
      "a module's table begins with its version");
  LoadedTable loaded = loadModuleTable(site, [sameBuild](const void* table) {
    return sameBuild(*static_cast<const Table*>(table));
  });
  return {.table = static_cast<const Table*>(loaded.table),
          .error = std::move(loaded.error)};
}

}  // namespace polyroots
