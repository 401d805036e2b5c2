// Fuzzes the argument and batch modes. The first byte picks the mode, the
// output format, the count of threads and whether batch lines are keyed; the
// rest is the batch input, or the words of the command line. The run must
// end, every polynomial line must have its one record, in input order and
// with its key, in a well-formed output, and the exit status must say
// whether any failed.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/argument_mode.h"
#include "app/batch.h"

namespace {

using polyroots::Format;

struct Run {
  std::string_view input;
  std::string output;
  std::string errors;
  int status;
};

[[noreturn]] void fail(const Run& run, const char* property) {
  std::fprintf(stderr,
               "Property failed: %s\nstatus: %d\n--- input ---\n%.*s\n"
               "--- output ---\n%s\n--- errors ---\n%s\n",
               property, run.status, static_cast<int>(run.input.size()),
               run.input.data(), run.output.c_str(), run.errors.c_str());
  std::abort();
}

void require(const Run& run, bool holds, const char* property) {
  if (!holds) fail(run, property);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// An input line that holds a polynomial: its number and its first field,
// the key of a keyed batch.
struct PolynomialLine {
  long long number;
  std::string firstField;
};

// The first field of a line: up to a blank or a comma.
std::string firstField(std::string_view line) {
  return std::string(line.substr(0, line.find_first_of(" \t,")));
}

// The input lines that hold a polynomial: not blank and not a comment.
// Lines end at \n, \r\n or a lone \r; a last line without a line end
// counts when it is not empty.
std::vector<PolynomialLine> polynomialLines(std::string_view input) {
  std::string text(input);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') continue;
    if (i + 1 < text.size() && text[i + 1] == '\n') {
      text.erase(i, 1);
    } else {
      text[i] = '\n';
    }
  }
  std::vector<std::string_view> lines = split(text, '\n');
  if (lines.back().empty()) lines.pop_back();
  std::vector<PolynomialLine> polynomials;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    if (!line.empty() && line.front() != '#') {
      polynomials.push_back({static_cast<long long>(i) + 1, firstField(line)});
    }
  }
  return polynomials;
}

bool isAscii(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// A JSON record: its line (or when keyed its key, which is the line's
// first field where that is ASCII), and either every root as a pair of
// numbers (a part of a root marked beyond the double range may be null) or
// an error with a message. Returns whether it was solved.
bool checkJsonRecord(const Run& run, const std::string& text,
                     const PolynomialLine& expected, bool keyed) {
  const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
  require(run, record.is_object(), "each JSON line is an object");
  if (keyed) {
    require(run,
            !record.contains("line") && record.contains("key") &&
                record["key"].is_string(),
            "a keyed record has a key and no line");
    require(run,
            !isAscii(expected.firstField) ||
                record["key"].get<std::string>() == expected.firstField,
            "keyed records in input order, each with its line's key");
  } else {
    require(run, record.value("line", -1LL) == expected.number,
            "records in input order, one per polynomial line");
  }
  const std::string status = record.value("status", "");
  if (status == "error") {
    require(run,
            record.contains("message") && record["message"].is_string() &&
                !record["message"].get<std::string>().empty(),
            "an error record has a message");
    return false;
  }
  require(run, status == "solved", "status solved or error");
  const nlohmann::json& roots = record["roots"];
  require(run, roots.is_array() && !roots.empty(),
          "a solved record lists its roots");
  const nlohmann::json beyond =
      record.value("beyond_range", nlohmann::json::array());
  for (std::size_t j = 0; j < roots.size(); ++j) {
    const nlohmann::json& root = roots[j];
    const bool mayBeNull = j < beyond.size() && beyond[j] == true;
    const auto part = [&](const nlohmann::json& x) {
      return x.is_number() || (mayBeNull && x.is_null());
    };
    require(
        run,
        root.is_array() && root.size() == 2 && part(root[0]) && part(root[1]),
        "a root is a pair of numbers");
  }
  return true;
}

void checkBatch(const Run& run, Format format, bool keyed) {
  const std::vector<PolynomialLine> lines = polynomialLines(run.input);
  std::vector<std::string_view> out = split(run.output, '\n');
  require(run, out.back().empty(), "the output ends with a line end");
  out.pop_back();
  bool anyFailed = false;
  if (format == Format::json) {
    require(run, out.size() == lines.size(), "one JSON record per line");
    for (std::size_t i = 0; i < out.size(); ++i) {
      anyFailed |= !checkJsonRecord(run, std::string(out[i]), lines[i], keyed);
    }
  } else if (format == Format::csv && keyed) {
    // Two lines may share a key, so rows tell only their status.
    require(run,
            !out.empty() && out[0] == "key,status,engine,real,imag,message",
            "the keyed CSV header comes first");
    for (std::size_t i = 1; i < out.size(); ++i) {
      const std::vector<std::string_view> fields = split(out[i], ',');
      require(run, fields.size() >= 6, "six CSV fields");
      anyFailed |= fields[1] == "error";
    }
  } else if (format == Format::csv) {
    require(run,
            !out.empty() && out[0] == "line,status,engine,real,imag,message",
            "the CSV header comes first");
    std::size_t next = 0;
    for (std::size_t i = 1; i < out.size(); ++i) {
      const std::vector<std::string_view> fields = split(out[i], ',');
      require(run, fields.size() >= 6, "six CSV fields");
      const long long line = std::atoll(std::string(fields[0]).c_str());
      if (next > 0 && line == lines[next - 1].number) continue;  // the same
      require(run, next < lines.size() && line == lines[next].number,
              "CSV rows in input order");
      ++next;
      anyFailed |= fields[1] == "error";
    }
    require(run, next == lines.size(), "every polynomial line has rows");
  } else {
    for (const std::string_view line : out) {
      anyFailed |= line.starts_with(keyed ? "Error! Key " : "Error! Line ");
    }
  }
  require(run, run.status == (anyFailed ? 1 : 0),
          "status 1 exactly when a line failed");
}

// Standard error without its first line where that warns of a word that
// holds more than a double can.
std::string_view withoutLossyWordWarning(std::string_view errors) {
  const std::size_t end = errors.find('\n');
  if (errors.starts_with("polyroots: \"") && end != std::string_view::npos &&
      errors.substr(0, end).find(" holds more than a double can; ") !=
          std::string_view::npos) {
    return errors.substr(end + 1);
  }
  return errors;
}

void checkArguments(const Run& run, Format format) {
  require(run, run.status == 0 || run.status == 1, "status 0 or 1");
  const std::string_view errors = withoutLossyWordWarning(run.errors);
  if (run.status == 0) {
    require(run, errors.empty(), "nothing on standard error when solved");
  } else {
    require(
        run,
        errors.starts_with("Error! ") && errors.find('\n') == errors.size() - 1,
        "one error line when not solved");
  }
  if (format == Format::json) {
    require(run, !run.output.empty() && run.output.back() == '\n',
            "one JSON record");
    const bool solved = checkJsonRecord(
        run, run.output.substr(0, run.output.size() - 1), {1, ""}, false);
    require(run, solved == (run.status == 0), "the record agrees with status");
  }
}

int memoryFile(std::string_view contents) {
  const int fd = memfd_create("batch", 0);
  if (fd < 0 || write(fd, contents.data(), contents.size()) !=
                    static_cast<ssize_t>(contents.size())) {
    std::abort();
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::string_view input(reinterpret_cast<const char*>(data) + 1,
                               size - 1);
  const Format format = static_cast<Format>((choice >> 1) % 3);
  std::ostringstream out;
  std::ostringstream errors;
  Run run{input, "", "", 0};
  if ((choice & 1) == 0) {
    std::vector<std::string> words;
    std::istringstream split{std::string(input)};
    for (std::string word; split >> word;) words.push_back(word);
    run.status =
        polyroots::runArgumentMode(words, format, polyroots::Options{},
                                   polyroots::WordRules{}, "", out, errors);
    run.output = out.str();
    run.errors = errors.str();
    checkArguments(run, format);
  } else {
    const int fd = memoryFile(input);
    polyroots::BatchSettings settings;
    settings.format = format;
    settings.jobs = 1u + (choice >> 3) % 3;
    settings.keyed = (choice & 0x40) != 0;
    run.status = polyroots::runBatch(fd, settings, out, errors);
    close(fd);
    run.output = out.str();
    run.errors = errors.str();
    require(run, withoutLossyWordWarning(run.errors).empty(),
            "nothing on the error stream but a warning of a word that holds "
            "more than a double can");
    checkBatch(run, format, settings.keyed);
  }
  return 0;
}
