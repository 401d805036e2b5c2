// The table of the picture module, through which the console draws its
// pictures. The console loads the module only when it draws, so that every
// other run neither maps Cairo and the score of libraries it needs (X11's,
// the fonts', PNG's) nor binds their symbols at start-up, nor leaves them in
// the scope that each later symbol lookup walks, as the exact component's
// module's do. Only standard and polyroots types cross, and the module is
// built with the program.
#pragma once

#include <cstddef>
#include <string>

#include "polyroots/picture.h"
#include "polyroots/version.h"

namespace polyroots {

// Draws as writeRootPicture does.
using RootPictureEntry = std::string (*)(const Solution& solution,
                                         const std::string& path,
                                         const TemporaryFileWatch& watch);

// Draws as writeDensityPicture does.
using DensityPictureEntry = std::string (*)(const RootDensity& density,
                                            const std::string& path,
                                            const TemporaryFileWatch& watch);

// What the module exports. The records that cross are laid out by the
// build that made them, so the console draws only through a module of its
// own version whose records have the sizes of its own: a module left from
// another build is refused, never called. The version comes first in every
// layout of the table.
struct PictureModuleTable {
  const char* version;
  std::size_t solutionSize;
  std::size_t densitySize;
  std::size_t watchSize;
  RootPictureEntry rootPicture;
  DensityPictureEntry densityPicture;
};

// This build's stamp, which the module's table must carry.
inline constexpr PictureModuleTable kPictureModuleStamp{
    .version = POLYROOTS_VERSION_STRING,
    .solutionSize = sizeof(Solution),
    .densitySize = sizeof(RootDensity),
    .watchSize = sizeof(TemporaryFileWatch),
    .rootPicture = nullptr,
    .densityPicture = nullptr};

// The name under which the module exports its table (extern "C").
inline constexpr const char* kPictureModuleTableName =
    "polyroots_picture_module";

}  // namespace polyroots
