// The pictures the program draws, through the picture module, loaded on
// first use from beside the program (its build directory) or from the
// library directory it was installed to.
#pragma once

#include <string>

#include "polyroots/picture.h"

namespace polyroots {

// writeRootPicture and writeDensityPicture through the module, with their
// results; where the module cannot be loaded, the picture fails as theirs
// do, "Cannot write picture: PATH: cannot load the picture module: WHY."
// The module is loaded once, by whichever thread draws first, and stays
// loaded.
std::string drawRootPicture(const Solution& solution, const std::string& path,
                            const TemporaryFileWatch& watch);
std::string drawDensityPicture(const RootDensity& density,
                               const std::string& path,
                               const TemporaryFileWatch& watch);

}  // namespace polyroots
