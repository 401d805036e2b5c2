// The records of --count: how many roots lie in the region and on its
// boundary, in text, JSON Lines and CSV.
#pragma once

#include <string>

#include "app/root_output.h"

namespace polyroots {

// The region's name as the command line takes it: left, right, inside,
// outside, real, upper.
const char* regionName(Region region);

// Text: "left: 3" and, but for real, "boundary: 1", each on its line and
// after the key and a space when keyed; an error as textRecord gives it.
std::string textCountRecord(const NumberedSolution& result);

// JSON: {"line":1,"status":"solved","region":"left","count":3,"boundary":1}
// (no boundary for real), or the error record of jsonRecord.
std::string jsonCountRecord(const NumberedSolution& result);

// CSV: the header line,status,region,count,boundary,message (key in place
// of line when keyed) and one row for each polynomial, the boundary empty
// for real and the message for an error.
std::string csvCountHeader(bool keyed);
std::string csvCountRows(const NumberedSolution& result);

}  // namespace polyroots
