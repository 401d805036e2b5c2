// Loading the exact component's module with dlopen.
#include "app/exact_module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace polyroots {

namespace {

#ifdef POLYROOTS_HAS_EXACT
// The directory of the running program, with its final slash.
std::string programDirectory() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  const std::string program(path, static_cast<std::size_t>(length));
  return program.substr(0, program.rfind('/') + 1);
}

ExactModule load() {
  ExactModule module;
  const std::string directory = programDirectory();
  // Beside the program in the build tree; under the library directory once
  // installed.
  for (const std::string& path :
       {directory + POLYROOTS_EXACT_MODULE,
        directory + POLYROOTS_EXACT_MODULE_INSTALLED}) {
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      module.error = ::dlerror();
      continue;
    }
    module.entry =
        reinterpret_cast<ExactEntry>(::dlsym(handle, kExactEntryName));
    module.count =
        reinterpret_cast<CountEntry>(::dlsym(handle, kCountEntryName));
    if (module.entry != nullptr && module.count != nullptr) return module;
    module.entry = nullptr;
    module.error = ::dlerror();
  }
  module.error = "the exact component could not be loaded: " + module.error;
  return module;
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
