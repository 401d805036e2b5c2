// Loading the program's modules with dlopen.
#include "app/module_loader.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "polyroots/version.h"

namespace polyroots {

namespace {

// What the dynamic loader said of its last failure.
std::string loaderError() {
  // dlerror clears its message as it returns it, so this is called once per failure, before any
  // other dl call.
  const char* error = ::dlerror();
  return error != nullptr ? error : "unknown dynamic loader error";
}

// The table of the module at path, if it is of this build; otherwise the
// reason, after the path where it has one.
LoadedTable loadFrom(const std::filesystem::path& path, const char* tableName,
                     const std::function<bool(const void*)>& sameBuild) {
  // RTLD_NOW resolves the module's functions here, so a missing one fails as a load error instead
  // of ending the program at a later call. RTLD_LOCAL keeps its symbols from resolving those of
  // modules loaded later.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return {.table = nullptr, .error = loaderError()};
  const void* table = ::dlsym(handle, tableName);
  if (table == nullptr) {
    // The reason is copied before dlclose, which may replace it.
    LoadedTable loaded{.table = nullptr, .error = loaderError()};
    ::dlclose(handle);
    return loaded;
  }
  // Until the versions agree, only this first member may be read, as the rest of the layout may
  // differ.
  const char* version = *static_cast<const char* const*>(table);
  std::string stranger;
  if (std::strcmp(version, POLYROOTS_VERSION_STRING) != 0) {
    // The version's text lies in the module, so it is copied into the message before dlclose can
    // unmap it.
    stranger = path.string() + " is of polyroots " + version + ", not " +
               POLYROOTS_VERSION_STRING;
  } else if (!sameBuild(table)) {
    stranger = path.string() + " is of another build of polyroots " +
               POLYROOTS_VERSION_STRING;
  }
  if (!stranger.empty()) {
    ::dlclose(handle);
    return {.table = nullptr, .error = stranger};
  }
  // The handle is dropped without dlclose, as the table points into the module's memory.
  return {.table = table, .error = ""};
}

}  // namespace

LoadedTable loadModuleTable(
    const ModuleSite& site,
    const std::function<bool(const void* table)>& sameBuild) {
  const std::string cannotLoad = std::string("cannot load ") + site.what + ": ";
  std::error_code failure;
  const std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe", failure);
  if (failure) {
    return {.table = nullptr,
            .error = cannotLoad +
                     "the program's own path is unknown (/proc/self/exe: " +
                     failure.message() + ")"};
  }
  const std::filesystem::path directory = program.parent_path();
  // Normalized as text alone: from /usr/bin, ../lib/m.so would give /usr/lib/m.so.
  const std::filesystem::path installed =
      (directory / site.installed).lexically_normal();
  // The first file that exists decides. One beside the program that is refused ends the search
  // with its error, even where an installed one would do.
  for (const std::filesystem::path& path : {directory / site.file, installed}) {
    if (!std::filesystem::exists(path, failure)) continue;
    LoadedTable loaded = loadFrom(path, site.table, sameBuild);
    if (loaded.table == nullptr) loaded.error.insert(0, cannotLoad);
    return loaded;
  }
  return {.table = nullptr,
          .error = cannotLoad + installed.string() + ": no such file"};
}

}  // namespace polyroots
