// The pictures of a build without Cairo: each one fails, saying why.
#include "polyroots/picture.h"

namespace polyroots {

namespace {

// Each writeRootPicture and writeDensityPicture overload ignores its data and returns the text of
// noPicture, so the failure reaches the caller as the returned string, with the requested path in
// it.
std::string noPicture(const std::string& path) {
  return "Cannot write picture: " + path +
         ": this polyroots was built without Cairo, which draws pictures.";
}

}  // namespace

std::string writeRootPicture(const Solution&, const std::string& path) {
  return noPicture(path);
}

// The watch stays unnamed because no temporary file is made here that it could follow.
std::string writeRootPicture(const Solution&, const std::string& path,
                             const TemporaryFileWatch&) {
  return noPicture(path);
}

std::string writeDensityPicture(const RootDensity&, const std::string& path) {
  return noPicture(path);
}

std::string writeDensityPicture(const RootDensity&, const std::string& path,
                                const TemporaryFileWatch&) {
  return noPicture(path);
}

}  // namespace polyroots
