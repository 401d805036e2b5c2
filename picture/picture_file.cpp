// A picture written to a temporary file and renamed over its name, so that a
// failed write leaves no partial file; through a symbolic link to its
// target, and with the permissions of the file it replaces.
#include "picture/picture_file.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>

namespace polyroots {

namespace {

// The file that receives the picture before it takes the target's place:
// it lies in the same directory, so the rename stays on one file system.
struct TemporaryFile {
  std::string path;
  // Negative when nothing was opened, and then there is nothing to close or remove.
  int fd = -1;
  int error = 0;  // the errno of a failed write
};

// ".NAME.xxxxxxxx" beside the target, NAME cut short where the whole would
// be longer than a file name may be.
TemporaryFile createBeside(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::string directory =
      slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name =
      slash == std::string::npos ? target : target.substr(slash + 1);
  constexpr std::size_t kAdded = 10;  // the dot before and the suffix
  const std::string kept = name.substr(0, NAME_MAX - kAdded);
  std::random_device entropy;
  TemporaryFile file;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", entropy());
    file.path = directory + "." + kept + suffix;
    // Created as any new file is, with the permissions the umask allows.
    file.fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                     0666);
    if (file.fd >= 0 || errno != EEXIST) break;
  }
  if (file.fd < 0) file.error = errno;
  return file;
}

// The file a picture replaces: a symbolic link's target rather than the
// link, as cp writes through one. Its permissions, which the picture keeps,
// where it exists; a file that may not be written is not replaced.
struct Target {
  std::string path;
  std::optional<mode_t> mode;
  int error = 0;
};

Target targetOf(const std::string& path) {
  Target target;
  target.path = path;
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno != ENOENT) target.error = errno;
    return target;
  }
  if (S_ISLNK(status.st_mode)) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
      target.error = errno;
      return target;
    }
    target.path = resolved;
    std::free(resolved);
    if (::stat(target.path.c_str(), &status) != 0) {
      target.error = errno;
      return target;
    }
  }
  if (S_ISREG(status.st_mode)) {
    if (::access(target.path.c_str(), W_OK) != 0) {
      target.error = errno;
      return target;
    }
    target.mode = status.st_mode & 07777;
  }
  return target;
}

cairo_status_t writeToFile(void* closure, const unsigned char* data,
                           unsigned int length) {
  TemporaryFile& file = *static_cast<TemporaryFile*>(closure);
  // A write may take fewer bytes than asked, so the rest is offered again.
  while (length > 0) {
    const ssize_t written = ::write(file.fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      // Cairo's status says only that a write failed, so the errno is kept here for drawInto to
      // report.
      file.error = errno;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    data += written;
    length -= static_cast<unsigned int>(written);
  }
  return CAIRO_STATUS_SUCCESS;
}

// Draws and writes the picture to the open file; the reason it failed, or
// empty.
std::string drawInto(TemporaryFile& file, PictureFormat format, int width,
                     int height, const std::function<void(cairo_t*)>& draw) {
  cairo_surface_t* surface = nullptr;
  switch (format) {
    case PictureFormat::png:
      surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
      break;
    case PictureFormat::svg:
      surface = cairo_svg_surface_create_for_stream(writeToFile, &file, width,
                                                    height);
      break;
    case PictureFormat::pdf:
      surface = cairo_pdf_surface_create_for_stream(writeToFile, &file, width,
                                                    height);
      break;
  }
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status == CAIRO_STATUS_SUCCESS && format == PictureFormat::png) {
    // An image surface has sent nothing so far; this call encodes it and writes it out.
    status = cairo_surface_write_to_png_stream(surface, writeToFile, &file);
  }
  // Finishing sends what an SVG or PDF still holds through writeToFile, so the surface's status
  // and file.error are final only after it.
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (file.error != 0) return std::strerror(file.error);
  if (status != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(status);
  return {};
}

// The temporary file made and its path told to the watch with every signal
// held back in between, so that a handler that removes the watched file
// never runs while the file exists unwatched.
TemporaryFile createdAndWatched(const std::string& target,
                                const TemporaryFileWatch& watch) {
  if (!watch) return createBeside(target);
  sigset_t every;
  sigset_t previous;
  ::sigfillset(&every);
  ::pthread_sigmask(SIG_BLOCK, &every, &previous);
  TemporaryFile file = createBeside(target);
  if (file.fd >= 0) watch(file.path);
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return file;
}

}  // namespace

std::string writePictureFile(const std::string& path, PictureFormat format,
                             int width, int height,
                             const std::function<void(cairo_t*)>& draw,
                             const TemporaryFileWatch& watch) {
  const Target target = targetOf(path);
  std::string reason;
  if (target.error != 0) {
    reason = std::strerror(target.error);
  } else {
    TemporaryFile file = createdAndWatched(target.path, watch);
    if (file.fd < 0) {
      reason = std::strerror(file.error);
    } else {
      reason = drawInto(file, format, width, height, draw);
      if (reason.empty() && target.mode &&
          ::fchmod(file.fd, *target.mode) != 0) {
        reason = std::strerror(errno);
      }
      if (::close(file.fd) != 0 && reason.empty()) {
        reason = std::strerror(errno);
      }
      if (reason.empty() &&
          std::rename(file.path.c_str(), target.path.c_str()) != 0) {
        reason = std::strerror(errno);
      }
      if (!reason.empty()) ::unlink(file.path.c_str());
      if (watch) watch({});
    }
  }
  if (reason.empty()) return {};
  return "Cannot write picture: " + path + ": " + reason + ".";
}

}  // namespace polyroots
