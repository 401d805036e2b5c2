// The picture format a file name asks for, by its extension.
#include <algorithm>
#include <cctype>

#include "polyroots/picture.h"

namespace polyroots {

std::optional<PictureFormat> pictureFormatOf(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  // A dot followed by a slash belongs to a directory, so "out.d/roots" has no extension, though
  // rfind finds a dot in it.
  if (dot == std::string_view::npos || path.find('/', dot) != path.npos) {
    return std::nullopt;
  }
  std::string extension(path.substr(dot + 1));
  // Lower case makes "A.PNG" match too; the unsigned char parameter keeps bytes above 127 from
  // reaching tolower as negative values, which it does not allow.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (extension == "svg") return PictureFormat::svg;
  if (extension == "png") return PictureFormat::png;
  if (extension == "pdf") return PictureFormat::pdf;
  return std::nullopt;
}

}  // namespace polyroots
