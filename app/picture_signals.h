// The temporary file of a picture being written, removed where SIGINT,
// SIGTERM or SIGHUP ends the program.
#pragma once

#include "polyroots/picture.h"

namespace polyroots {

// A watch for writeRootPicture and writeDensityPicture that keeps the
// temporary file's path where the program's signal handlers find it. It
// installs them for each of those signals that is not ignored: a handler
// removes the file, if any, and the program then ends by the same signal.
TemporaryFileWatch removedOnSignal();

}  // namespace polyroots
