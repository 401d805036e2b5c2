// Runs the built program on every dialogue input of the 2,000-polynomial
// corpus and checks its whole output and exit status against the transcript
// built from solve() on the same coefficients: the console lists exactly the
// library's roots, with the library's count, wherever it asks and wherever it
// does not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "polyroots/polyroots.h"

namespace polyroots {
namespace {

namespace fs = std::filesystem;

constexpr int kCorpusSize = 2000;

// One dialogue input: the coefficients and the pair of starting values typed
// at the first recovery prompt; the input ends after them.
struct CorpusInput {
  std::vector<double> coefficients;
  double r = 0;
  double s = 0;
};

// Numbers parsed as the console parses them.
CorpusInput readInput(const fs::path& path) {
  std::ifstream in(path);
  int n = 0;
  in >> n;
  CorpusInput input;
  std::string word;
  for (int i = 0; i <= n && in >> word; ++i) {
    input.coefficients.push_back(std::strtod(word.c_str(), nullptr));
  }
  in >> word;
  input.r = std::strtod(word.c_str(), nullptr);
  in >> word;
  input.s = std::strtod(word.c_str(), nullptr);
  return input;
}

std::string readFile(const fs::path& path) {
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

struct Transcript {
  std::string output;
  int status = 0;
  int prompts = 0;
};

// The console's transcript for the input, with every root and count taken
// from solve().
Transcript expectedTranscript(const CorpusInput& input) {
  const int n = static_cast<int>(input.coefficients.size()) - 1;
  Transcript expected;
  std::string& out = expected.output;
  out =
      "Polynomial order (1 <= n <= 20): "
      "Enter coefficients, high order to low order\n";
  for (int k = n; k >= 0; --k) {
    out += "C[" + std::to_string(k) + "] * x^" + std::to_string(k) + " : ";
  }
  Options options;
  options.restarts = 0;  // the console asks at the first failed series
  options.polish = false;
  options.askForNewStart = [&](QuadraticFactor& factor) {
    out +=
        "Error! Convergence failure in quadratic x^2 + r*x + s.\n"
        "Enter new trial value for 'r': ";
    if (++expected.prompts > 1) {
      out += "Error! Unexpected end of input.\n";
      return false;
    }
    out += "Enter new trial value for 's' ( 0 to exit): ";
    if (input.s == 0.0) return false;
    factor = {.r = input.r, .s = input.s};
    return true;
  };
  const Solution solution = solve(input.coefficients, options);
  if (solution.status == Status::invalidInput) {
    out += "Error! " + solution.message + "\n";
  }
  if (solution.status != Status::solved) {
    expected.status = 1;
    return expected;
  }
  out += "\nRoots (" + std::to_string(solution.found) + " found):\n";
  for (const std::complex<double>& root : solution.roots) {
    if (root.real() == 0.0 && root.imag() == 0.0) continue;
    char line[64];
    std::snprintf(line, sizeof line, "%+.15e %+.15eI\n", root.real(),
                  root.imag());
    out += line;
  }
  return expected;
}

TEST(SolveOnCorpus, GivesWhatTheProgramPrints) {
  const fs::path work = fs::temp_directory_path() /
                        ("polyroots_api_corpus_" + std::to_string(::getpid()));
  fs::remove_all(work);
  const std::string generate =
      std::string(POLYROOTS_CORPUS_GENERATOR) + " '" + work.string() + "'";
  ASSERT_EQ(std::system(generate.c_str()), 0);
  // Each run writes NAME.out and NAME.status next to NAME.in.
  const std::string runAll =
      "cd '" + work.string() +
      "' && ls | grep '[.]in$' | xargs -P 8 -n 25 sh -c 'for f; do "
      "\"" POLYROOTS_PROGRAM
      "\" < \"$f\" > \"${f%.in}.out\"; "
      "echo $? > \"${f%.in}.status\"; done' sh";
  ASSERT_EQ(std::system(runAll.c_str()), 0);

  std::vector<fs::path> inputs;
  for (const fs::directory_entry& entry : fs::directory_iterator(work)) {
    if (entry.path().extension() == ".in") inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  ASSERT_EQ(inputs.size(), kCorpusSize);

  int withoutPrompt = 0;
  int solvedAfterPrompt = 0;
  int rejected = 0;
  for (const fs::path& input : inputs) {
    const Transcript expected = expectedTranscript(readInput(input));
    fs::path run = input;
    const std::string output = readFile(run.replace_extension(".out"));
    const int status = std::stoi(readFile(run.replace_extension(".status")));
    EXPECT_EQ(output, expected.output) << input.filename();
    EXPECT_EQ(status, expected.status) << input.filename();
    if (expected.prompts == 0) ++withoutPrompt;
    if (expected.prompts == 1 && expected.status == 0) ++solvedAfterPrompt;
    if (expected.output.find("Error! Coefficients") != std::string::npos) {
      ++rejected;
    }
  }
  std::printf(
      "%zu inputs compared: %d needed no prompt (%d of them rejected), "
      "%d a prompt (%d solved after it)\n",
      inputs.size(), withoutPrompt, rejected,
      static_cast<int>(inputs.size()) - withoutPrompt, solvedAfterPrompt);
  fs::remove_all(work);
}

}  // namespace
}  // namespace polyroots
