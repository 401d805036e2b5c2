// Writing the counts of --count.
#include "app/count_output.h"

#include <nlohmann/json.hpp>

namespace polyroots {

// Turns one counted result into a text, JSON or CSV record. The three record writers first check
// for a solved status and a present count. Without both, text and JSON hand over to the writers of
// the root records, while CSV builds its own error row. A boundary count goes with all regions but
// real, where text and JSON drop it and CSV leaves its field empty to keep the columns aligned.
const char* regionName(Region region) {
  switch (region) {
    case Region::left:
      return "left";
    case Region::right:
      return "right";
    case Region::inside:
      return "inside";
    case Region::outside:
      return "outside";
    case Region::real:
      return "real";
    case Region::upper:
      break;
  }
  return "upper";
}

namespace {

bool hasBoundary(Region region) { return region != Region::real; }

// The dump adds the surrounding quotes and the escapes. The replace handler puts U+FFFD in place
// of invalid UTF-8, on which the default handler would throw.
std::string jsonString(const std::string& text) {
  return nlohmann::ordered_json(text).dump(
      -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Doubles each inner quote, so a"b becomes "a""b".
std::string quotedCsvField(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string textCountRecord(const NumberedSolution& result) {
  if (result.solution.status != Status::solved || !result.counted) {
    return textRecord(result);
  }
  const CountedRoots& counted = *result.counted;
  // Both lines carry the prefix: key p1 gives "p1 left: 3", then "p1 boundary: 1".
  const std::string prefix = result.key ? *result.key + ' ' : "";
  std::string text = prefix + regionName(counted.region) + ": " +
                     std::to_string(counted.count) + '\n';
  if (hasBoundary(counted.region)) {
    text += prefix + "boundary: " + std::to_string(counted.boundary) + '\n';
  }
  return text;
}

std::string jsonCountRecord(const NumberedSolution& result) {
  if (result.solution.status != Status::solved || !result.counted) {
    return jsonRecord(result);
  }
  const CountedRoots& counted = *result.counted;
  // The object stays open until the return adds its brace. A key is free text and needs escaping;
  // a line number does not.
  std::string record = result.key ? "{\"key\":" + jsonString(*result.key)
                                  : "{\"line\":" + std::to_string(result.line);
  record += ",\"status\":\"solved\",\"region\":\"";
  record += regionName(counted.region);
  record += "\",\"count\":" + std::to_string(counted.count);
  if (hasBoundary(counted.region)) {
    record += ",\"boundary\":" + std::to_string(counted.boundary);
  }
  return record + "}\n";
}

std::string csvCountHeader(bool keyed) {
  return std::string(keyed ? "key" : "line") +
         ",status,region,count,boundary,message\n";
}

std::string csvCountRows(const NumberedSolution& result) {
  // As the rows of roots: a key quoted where it holds a quote, the message
  // always.
  const std::string label = !result.key ? std::to_string(result.line)
                            : result.key->find('"') == std::string::npos
                                ? *result.key
                                : quotedCsvField(*result.key);
  if (result.solution.status != Status::solved || !result.counted) {
    // Four commas leave region, count and boundary empty, so the message falls in the sixth
    // column.
    return label + ",error,,,," + quotedCsvField(result.solution.message) +
           '\n';
  }
  const CountedRoots& counted = *result.counted;
  // The last comma opens the empty message field: "1,solved,left,3,1," or, for real,
  // "1,solved,real,2,,".
  return label + ",solved," + regionName(counted.region) + ',' +
         std::to_string(counted.count) + ',' +
         (hasBoundary(counted.region) ? std::to_string(counted.boundary)
                                      : std::string()) +
         ",\n";
}

}  // namespace polyroots
