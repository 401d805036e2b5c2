// A picture drawn with Cairo and written to a file whole or not at all.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

#include "polyroots/picture.h"

namespace polyroots {

// Draws on a canvas of width by height (pixels of a PNG, points of an SVG or
// PDF) and writes it to path in the format: first to a new file beside it,
// which watch is told of and which then takes path's place, so that path
// holds either its old contents or the whole picture. Where path is a
// symbolic link the picture replaces its target; an existing file keeps its
// permissions, and one that may not be written is left as it is. Returns an
// empty string when written, otherwise "Cannot write picture: PATH: REASON."
std::string writePictureFile(const std::string& path, PictureFormat format,
                             int width, int height,
                             const std::function<void(cairo_t*)>& draw,
                             const TemporaryFileWatch& watch);

}  // namespace polyroots
