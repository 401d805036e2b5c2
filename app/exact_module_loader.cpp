// Loading the exact component's module with dlopen.
#include "app/exact_module_loader.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace polyroots {

namespace {

#ifdef POLYROOTS_HAS_EXACT
constexpr const char* kCannotLoad = "cannot load the exact component: ";

// What the dynamic loader said of its last failure.
std::string loaderError() {
  const char* error = ::dlerror();
  return error != nullptr ? error : "unknown dynamic loader error";
}

// The module at path, if its table carries this build's stamp.
ExactModule loadFrom(const std::filesystem::path& path) {
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return {.entry = nullptr, .error = loaderError()};
  const auto* table = static_cast<const ExactModuleTable*>(
      ::dlsym(handle, kExactModuleTableName));
  if (table == nullptr) {
    ExactModule module{.entry = nullptr, .error = loaderError()};
    ::dlclose(handle);
    return module;
  }
  std::string stranger;
  if (std::strcmp(table->version, kExactModuleStamp.version) != 0) {
    stranger = path.string() + " is of polyroots " + table->version + ", not " +
               kExactModuleStamp.version;
  } else if (table->requestSize != kExactModuleStamp.requestSize ||
             table->solutionSize != kExactModuleStamp.solutionSize ||
             table->countRequestSize != kExactModuleStamp.countRequestSize ||
             table->countSize != kExactModuleStamp.countSize) {
    stranger = path.string() + " is of another build of polyroots " +
               kExactModuleStamp.version;
  }
  if (!stranger.empty()) {
    ::dlclose(handle);
    return {.entry = nullptr, .error = stranger};
  }
  return {.entry = table->solve, .count = table->count, .error = ""};
}

// The module from the first place that holds one: beside the program in
// the build tree, then where an install puts it relative to the program.
// Nothing is looked up relative to the working directory or on the library
// path.
ExactModule load() {
  std::error_code failure;
  const std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe", failure);
  if (failure) {
    return {.entry = nullptr,
            .error = std::string(kCannotLoad) +
                     "the program's own path is unknown (/proc/self/exe: " +
                     failure.message() + ")"};
  }
  const std::filesystem::path directory = program.parent_path();
  const std::filesystem::path installed =
      (directory / POLYROOTS_EXACT_MODULE_INSTALLED).lexically_normal();
  for (const std::filesystem::path& path :
       {directory / POLYROOTS_EXACT_MODULE, installed}) {
    if (!std::filesystem::exists(path, failure)) continue;
    ExactModule module = loadFrom(path);
    if (module.entry == nullptr) module.error.insert(0, kCannotLoad);
    return module;
  }
  return {.entry = nullptr,
          .error =
              std::string(kCannotLoad) + installed.string() + ": no such file"};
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
  static const ExactModule module = load();
  return module;
}

}  // namespace polyroots
