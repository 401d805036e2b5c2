// The picture module: its table, with the picture library's two drawings
// (or, built without Cairo, their refusals).
#include "picture/picture_module.h"

extern "C" __attribute__((visibility("default")))
const polyroots::PictureModuleTable polyroots_picture_module{
    .version = polyroots::kPictureModuleStamp.version,
    .solutionSize = polyroots::kPictureModuleStamp.solutionSize,
    .densitySize = polyroots::kPictureModuleStamp.densitySize,
    .watchSize = polyroots::kPictureModuleStamp.watchSize,
    .rootPicture = polyroots::writeRootPicture,
    .densityPicture = polyroots::writeDensityPicture};
