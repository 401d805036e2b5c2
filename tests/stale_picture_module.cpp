// A picture module as another build of polyroots would leave it: its table
// carries another version or, built with POLYROOTS_TEST_OTHER_RECORDS, this
// version with records of other sizes. Its drawings must never be called.
#include <cstdlib>

#include "picture/picture_module.h"

namespace {

std::string rootPicture(const polyroots::Solution&, const std::string&,
                        const polyroots::TemporaryFileWatch&) {
  std::abort();
}

std::string densityPicture(const polyroots::RootDensity&, const std::string&,
                           const polyroots::TemporaryFileWatch&) {
  std::abort();
}

#ifdef POLYROOTS_TEST_OTHER_RECORDS
constexpr const char* kVersion = polyroots::kPictureModuleStamp.version;
constexpr std::size_t kSolutionSize =
    polyroots::kPictureModuleStamp.solutionSize + sizeof(double);
#else
constexpr const char* kVersion = "0.9.0";
constexpr std::size_t kSolutionSize =
    polyroots::kPictureModuleStamp.solutionSize;
#endif

}  // namespace

extern "C" __attribute__((visibility("default")))
const polyroots::PictureModuleTable polyroots_picture_module{
    .version = kVersion,
    .solutionSize = kSolutionSize,
    .densitySize = polyroots::kPictureModuleStamp.densitySize,
    .watchSize = polyroots::kPictureModuleStamp.watchSize,
    .rootPicture = rootPicture,
    .densityPicture = densityPicture};
