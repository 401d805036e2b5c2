// Loading the picture module and drawing through it.
#include "app/picture_module_loader.h"

#include "app/module_loader.h"
#include "picture/picture_module.h"

namespace polyroots {

namespace {

// A table of this build carries its records' sizes.
bool sameBuild(const PictureModuleTable& table) {
  // loadFrom calls this only once the version strings match, so these members are where this build
  // expects them.
  return table.solutionSize == kPictureModuleStamp.solutionSize &&
         table.densitySize == kPictureModuleStamp.densitySize &&
         table.watchSize == kPictureModuleStamp.watchSize;
}

// The static is initialized once, and other threads that arrive meanwhile wait for it. A failed
// load is kept too: later pictures get the same error without another try.
const ModuleTable<PictureModuleTable>& pictureModule() {
  static const ModuleTable<PictureModuleTable> module =
      loadModule({.what = "the picture module",
                  .file = POLYROOTS_PICTURE_MODULE,
                  .installed = POLYROOTS_PICTURE_MODULE_INSTALLED,
                  .table = kPictureModuleTableName},
                 sameBuild);
  return module;
}

// The error comes without a final period, which is added here, as in "Cannot write picture: a:
// cannot load the picture module: b: no such file."
std::string notDrawn(const std::string& path, const std::string& error) {
  return "Cannot write picture: " + path + ": " + error + ".";
}

}  // namespace

std::string drawRootPicture(const Solution& solution, const std::string& path,
                            const TemporaryFileWatch& watch) {
  const ModuleTable<PictureModuleTable>& module = pictureModule();
  // Without a table this returns before the path is touched or the watch is called.
  if (module.table == nullptr) return notDrawn(path, module.error);
  return module.table->rootPicture(solution, path, watch);
}

std::string drawDensityPicture(const RootDensity& density,
                               const std::string& path,
                               const TemporaryFileWatch& watch) {
  const ModuleTable<PictureModuleTable>& module = pictureModule();
  // Both kinds of picture share one table, so a load that failed for a root picture fails this one
  // too.
  if (module.table == nullptr) return notDrawn(path, module.error);
  return module.table->densityPicture(density, path, watch);
}

}  // namespace polyroots
