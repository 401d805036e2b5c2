// Files for the picture tests: a directory of their own, and PNGs read back
// pixel by pixel with Cairo.
#pragma once

#include <cairo.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace polyroots::tests {

// Owns its directory from construction to destruction, so a test's files last just as long as the
// object in its scope.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    // A writable array, since mkdtemp replaces the X's in place with the name it chose.
    char pattern[] = "/tmp/polyroots_picture_XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TemporaryDirectory() { std::filesystem::remove_all(path_); }
  // Only builds the path; nothing is created.
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::vector<std::string> names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename());
    }
    // Directory iteration has no fixed order, so the names are sorted to compare with a plain
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

// A PNG read back: the red, green and blue of each pixel, 0 to 255.
class Png {
 public:
  // Cairo reports a failed read through the surface's status, not by a null pointer, so ok() has
  // to be checked before pixels are read.
  explicit Png(const std::string& path)
      : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Png() { cairo_surface_destroy(surface_); }
  bool ok() const {
    return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
  }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }
  struct Colour {
    int red, green, blue;
    bool operator==(const Colour&) const = default;
  };
  // Coordinates are cut to whole pixels, 10.7 to 10, and must lie inside the image. Rows are a
  // stride apart in bytes, which may be more than 4 times the width.
  Colour at(double x, double y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const auto pixel = *reinterpret_cast<const std::uint32_t*>(
        data + static_cast<int>(y) * stride + 4 * static_cast<int>(x));
    // Reading the pixel as one 32-bit number makes the shifts independent of byte order:
    // 0x00ff8000 gives 255, 128, 0. The top byte is ignored.
    return {static_cast<int>(pixel >> 16 & 0xff),
            static_cast<int>(pixel >> 8 & 0xff),
            static_cast<int>(pixel & 0xff)};
  }

 private:
  cairo_surface_t* surface_;
};

// The margins here and in isDark leave room for slight shading, and colours between the two are
// neither.
inline bool isWhite(Png::Colour c) {
  return c.red > 245 && c.green > 245 && c.blue > 245;
}
inline bool isDark(Png::Colour c) {
  return c.red < 60 && c.green < 60 && c.blue < 60;
}

}  // namespace polyroots::tests
