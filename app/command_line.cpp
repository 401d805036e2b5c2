// The command line's options and the checks on how they combine.
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string_view>
#include <utility>

#include "app/coefficient_words.h"
#include "app/exact_module_loader.h"
#include "app/input_parsing.h"
#include "base/thread_pool.h"
#include "polyroots/polyroots.h"

namespace polyroots {

namespace {

// One long paragraph without line ends: HelpFormatter::make_help breaks it to kHelpWidth, so where
// the pieces of the literal end has no effect on the help.
constexpr const char* kDescription =
    "Finds every root, real and complex, of a polynomial with real "
    "coefficients: in the dialogue of order 1 to 20 by Bairstow's method with "
    "deflation, from the command line of any order by that method or the "
    "Aberth-Ehrlich iteration, which also takes complex coefficients such as "
    "1+2i, -3i or 2.5-1e-3j.";

// Goes into the help through make_footer without passing through wrapped, so the line breaks typed
// here are the ones to keep within kHelpWidth by hand. The raw string ends at the first closing
// parenthesis directly followed by a double quote, so that pair cannot occur in the text. Limits
// and defaults quoted here are plain text and do not follow the constants or options they
// describe.
constexpr const char* kFooter = R"(Modes:
  polyroots                  the dialogue: asks for the order and the
                             coefficients
  polyroots C[n] ... C[0]    solves the polynomial with these coefficients,
                             highest order first, and prints only its roots;
                             a word may hold several, separated as on a
                             batch line ("1 -3 2" or 1,-3,2)
  polyroots --batch [FILE]   one polynomial per line of FILE (or standard
                             input); coefficients highest order first,
                             separated by spaces, tabs or commas; blank lines
                             and lines starting with # are skipped; a line
                             ends at LF, CR LF or CR and holds at most 1 MiB
                             (1,048,576 bytes)

Pictures:
  --plot FILE with coefficients draws the roots into FILE (SVG, PNG or PDF
  by its extension): each root a mark, its proven disk a circle where it is
  larger than the mark, the roots of a group of overlapping disks in one
  colour with the group's size beside them, the axes and the unit circle.
  --density FILE.png with --batch shades how many roots of the batch fall
  into each pixel, on a logarithmic scale with a colour bar. Its window is
  --window, or else the smallest one holding all but 0.1% of the roots of
  the first 4,096 polynomials on each side; --size WxH (or W) gives its
  pixels, by default 1024 wide and as high as square pixels make it.

Output formats (arguments and batch):
  text  one line per root: real part, imaginary part and I, to 16
        significant digits; in a batch an empty line between polynomials
        and "Error! Line N: ..." for a line that failed
  json  one JSON object per polynomial: {"line":1,"status":"solved",
        "engine":"bairstow","roots":[[3,0],[2,0],[1,0]]} or
        "status":"error" with "message"
  csv   a header row, then one row per root:
        line,status,engine,real,imag,message
  none  no records: only the exit status, errors and pictures; in a batch
        "Error! Line N: ..." on standard error for a line that failed
A root beyond the range of a double has an infinite part and is marked:
"beyond double range" at the end of its text line, "beyond_range" in JSON,
the message column in CSV. Roots at zero are listed.

Engines (--engine, arguments and batch): auto chooses per polynomial;
bairstow gives the dialogue's roots (orders 1 to 20); aberth solves any
order.

With -e (--expression) the coefficient words, joined by spaces, or each
batch line after its key, write one polynomial in x: sums and differences,
products with * or side by side, powers ^ by non-negative integers,
parentheses and numbers, as in '(x-1)^3 (x+2)' or 'x^20 + 1e-300'; it is
expanded in doubles, exactly where integers below 2^53 suffice, and a
syntax error names its position. With --exact, --digits, --multiplicity,
--count, --classify or --real it is expanded exactly, in rational
arithmetic, every number as written (0.1 is 1/10, 1/3 a rational), or in
Gaussian rationals where it has the imaginary unit, which --count,
--classify and --real refuse as complex coefficients.

With --key the first field of a batch line is its key, which each of its
records carries in place of the line number (text starts each root line with
it, "Error! Key K: ...", and has no empty lines between polynomials).

With --bounds every root also gets a radius within which a root of the
polynomial is proven to lie, and the size of its group: where k disks
overlap, the group holds exactly k roots. Text adds both to each root line
(inf where no radius is proven), JSON the arrays "radii" (null) and
"clusters", CSV the columns radius and cluster after imag. The printed text
radius is rounded up and covers the distance to the printed centre.

With --exact every coefficient is taken exactly as written: integers of any
length, decimals (0.1 is 1/10) of any exponent (1e-400 too), rationals p/q
and complex numbers of such parts (1/3+2/7i). The roots are those of the
doubles nearest to the coefficients, brought into range by a power of two
where needed, and each radius is proven for the coefficients as written.
Without it a word that no double holds (an integer beyond 2^53, more than 17
significant digits) is named in a warning. Complex coefficients take
--exact, --digits and --multiplicity (square-free over Q(i)), not --count,
--classify or --real.

With --multiplicity each distinct root is listed once with its multiplicity,
from the square-free factorization of the exact coefficients (the doubles
given, or the words with --exact): text adds " x3" after the imaginary part,
JSON the array "multiplicities", CSV the column multiplicity after imag.

With --classify each root is told real or not, proven on the exact
coefficients (taken as with --multiplicity): JSON adds the array "real", CSV
the column real_root; a real root has an imaginary part of exactly 0. With
--real only the real roots are listed, in increasing order, with radii.

With --count REGION (left, right, inside, outside, real, upper) each
polynomial gets the number of its roots, with multiplicity, in the open
half-plane, the open unit disk or its outside, on the real axis or in the
upper half-plane, and on a line of its own the number exactly on the
boundary (the imaginary axis, the unit circle, the real axis): decided
exactly on the coefficients, taken as with --multiplicity.

With coefficients and in a batch the roots are polished unless given
--no-polish, which with --engine bairstow gives the dialogue's roots bit for
bit; the dialogue polishes only when given --polish.

Exit status:
  0  every polynomial solved (in the dialogue also a zero highest or
     constant coefficient)
  1  a bad answer or coefficient, a polynomial not solved, an unreadable
     input, memory running out, or a failed write to standard output
  2  a usage error)";

// The most digits --digits asks for: each root then takes some 330,000
// bits.
constexpr int kMaxDigits = 100000;

// With kOptionColumn at 30, these 80 columns leave 50 for the description of an option, the width
// make_option_desc wraps to.
constexpr std::size_t kHelpWidth = 80;
constexpr std::size_t kOptionColumn = 30;  // where the options' text starts

// The words of text in lines of at most width characters (a longer word
// stands alone), joined by line ends.
std::string wrapped(const std::string& text, std::size_t width) {
  // Reading by words treats line ends and runs of blanks alike, so any layout in the text is lost,
  // and a text without words gives an empty string.
  std::istringstream words(text);
  std::string lines;
  std::string line;
  std::string word;
  while (words >> word) {
    // The 1 is the space that would join the word: at width 10, a line of 9 characters and a word
    // of 1 make 11, so the word starts a new line. The test for an empty line keeps a word longer
    // than the width from putting out a blank line first.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines += line + '\n';
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  // The last line gets no line end, which is why make_help adds one after the wrapped description.
  return lines + line;
}

// The help as usual for commands: the usage line first, then what the
// program does, the options and the footer, every line within kHelpWidth.
class HelpFormatter : public CLI::Formatter {
 public:
  // Tells the base class where descriptions start. It has to be the same constant that
  // make_option_desc subtracts from kHelpWidth, or the lines would no longer end at the intended
  // width.
  HelpFormatter() { column_width(kOptionColumn); }

  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override {
    return make_usage(app, std::move(name)) + '\n' +
           wrapped(app->get_description(), kHelpWidth) + '\n' +
           make_positionals(app) + make_groups(app, mode) + '\n' +
           make_footer(app);
  }

  std::string make_option_desc(const CLI::Option* option) const override {
    return wrapped(option->get_description(), kHelpWidth - kOptionColumn);
  }
};

// The words of --window, xmin,xmax,ymin,ymax: four finite numbers, each
// pair in increasing order.
Window parseWindow(const std::string& text) {
  double parts[4];
  std::size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    // The first three numbers end at the next comma and the fourth at the end of the text. For
    // "-2,2,-1,1" the ends are 2, 4, 7 and 9. A surplus comma therefore stays inside the fourth
    // word, which parseNumber gets whole.
    const std::size_t comma = i < 3 ? text.find(',', at) : text.size();
    const std::string word =
        comma == std::string::npos ? "" : text.substr(at, comma - at);
    const NumberAnswer value = parseNumber(word);
    // A missing comma has to be refused here, before at moves on: npos + 1 wraps to 0, and the
    // scan would start again at the beginning of the text.
    if (!value.error.empty() || comma == std::string::npos) {
      throw CLI::ValidationError("--window: " + text +
                                 " is not four numbers xmin,xmax,ymin,ymax");
    }
    parts[i] = value.value;
    at = comma + 1;
  }
  // Written as a negation so that a comparison that does not hold for whatever reason is refused.
  // Equal ends such as 0,0 fail too, since a window needs some width and height.
  if (!(parts[0] < parts[1] && parts[2] < parts[3])) {
    throw CLI::ValidationError("--window: " + text +
                               " needs xmin < xmax and ymin < ymax");
  }
  return {
      .xmin = parts[0], .xmax = parts[1], .ymin = parts[2], .ymax = parts[3]};
}

// The words of --size: WxH, or W alone, each 1 to RootDensity::kMaxSide.
void parseSize(const std::string& text, DensitySettings& density) {
  // At most five digits a side keep the value at 99999 or below, so std::stoi cannot overflow in
  // the range check. regex_match needs the whole text to fit, so "800x" or "800x600 " is refused.
  const std::regex size("([0-9]{1,5})(?:x([0-9]{1,5}))?");
  std::smatch match;
  const auto inRange = [](const std::string& digits) {
    const int side = std::stoi(digits);
    return side >= 1 && side <= RootDensity::kMaxSide;
  };
  // The order matters: the groups hold text only after a match, and the second is looked at only
  // if it took part, as an empty string would make std::stoi throw.
  if (!std::regex_match(text, match, size) || !inRange(match[1]) ||
      (match[2].matched && !inRange(match[2]))) {
    throw CLI::ValidationError("--size: " + text +
                               " is not WxH or W, each 1 to " +
                               std::to_string(RootDensity::kMaxSide));
  }
  density.width = std::stoi(match[1]);
  // With W alone the height keeps the value that DensitySettings came with, which lets a later
  // step tell that it was not given or use its default.
  if (match[2].matched) density.height = std::stoi(match[2]);
}

// Option values are decimal integers, as most tools read them: 010 is ten,
// and 0x10 or 1.5 is no integer. Accepted values reach the option in plain
// decimal.
CLI::Validator decimalInteger(int min, int max) {
  const std::string range =
      " in range " + std::to_string(min) + " to " + std::to_string(max);
  // The lambda outlives this function inside the validator, so it captures the limits and the text
  // by value. By CLI11's convention an empty result accepts the value and any other text is the
  // error message.
  return CLI::Validator(
      [min, max, range](std::string& value) -> std::string {
        const std::size_t sign =
            value.starts_with('-') || value.starts_with('+') ? 1 : 0;
        // The first test refuses an empty value and a lone sign, which also makes value[0] below a
        // real character. The second refuses everything but digits after the sign, such as 0x10
        // and 1.5.
        if (value.size() == sign ||
            value.find_first_not_of("0123456789", sign) != std::string::npos) {
          return "Value " + value + " not an integer";
        }
        const bool negative = value[0] == '-';
        // Parsing starts after the sign, because std::from_chars takes no plus sign, and after the
        // leading zeros. For "+010" it starts at the 1 and reads 10; for "000" nothing is left and
        // magnitude stays 0.
        const std::size_t digits = value.find_first_not_of('0', sign);
        long long magnitude = 0;
        if (digits != std::string::npos) {
          const auto [end, error] = std::from_chars(
              value.data() + digits, value.data() + value.size(), magnitude);
          // Since the rest is known to be digits, the failure left is a number too large for long
          // long, so it is reported as out of range and not as a malformed integer.
          if (error != std::errc()) return "Value " + value + " not" + range;
        }
        // The magnitude is at most the largest long long, so its negation cannot overflow, and
        // "-0" becomes plain 0.
        const long long number = negative ? -magnitude : magnitude;
        if (number < min || number > max) {
          return "Value " + value + " not" + range;
        }
        // Changes the text that is then converted, so "+010" reaches the option as "10". This
        // takes effect because the options register the validator with transform; a check would
        // not pass the change on.
        value = std::to_string(number);
        return std::string();
      },
      "INT in [" + std::to_string(min) + " - " + std::to_string(max) + "]");
}

// How the parser takes a word: "-x", "--name" and "--name=value" (a letter or
// digit after the dashes) as options, every other word as a coefficient,
// "-5" and "-1e5" included; "--" ends the options.
bool readsAsOption(const CLI::App& app, const std::string& word) {
  std::string name;
  std::string rest;
  // The two split functions are CLI11's own, so the answer follows the parser's view of a word. A
  // word wrongly taken for a coefficient here would reach the parser without a placeholder and be
  // read as an option.
  if (CLI::detail::split_long(word, name, rest)) return true;
  if (!CLI::detail::split_short(word, name, rest)) return false;
  // split_short puts the one character after the dash into name. "-1e5" gives "1", a digit, and is
  // no option unless an option -1 is registered; "-.5" gives "." and does read as an option, so
  // markCoefficients has to hide it. The cast is needed because std::isdigit is undefined for
  // negative char values.
  return !std::isdigit(static_cast<unsigned char>(name[0])) ||
         app.get_option_no_throw("-" + name) != nullptr;
}

// True when the arguments before "--" ask for expressions.
bool asksForExpressions(int argc, const char* const* argv) {
  // Looks ahead over all the arguments because the flag may stand after the expression: in "-x^2 +
  // 1 -e" the first word must already be known as part of one. Argument 0 is the program's name.
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--") return false;
    if (word == "-e" || word == "--expression") return true;
  }
  return false;
}

// The words of the command line, with placeholders for the coefficients
// that the parser would take for options.
struct CoefficientWords {
  std::vector<std::string> arguments;     // as the parser is to see them
  std::vector<std::string> coefficients;  // those it must not see
};

// Stands for coefficient i among the arguments; no argument holds a '\0'.
std::string placeholder(std::size_t i) {
  // The character is built by count, as the literal "\0" would convert to an empty string. Because
  // it is not a dash, the parser takes the word as a positional one, and the index after it lets
  // restoreCoefficients find the original.
  return std::string(1, '\0') + std::to_string(i);
}

// A decimal number is a coefficient wherever it stands, -.5 included. After
// the first coefficient, so is every word that the parser would take for an
// option, unless it is one of the short options or has the form of a long
// one ("--" and a letter): "-inf", "-nan", "-E5" and "--2" are coefficients
// that are not numbers, as "inf" is, while "--bounds" after the
// coefficients still counts and "--bound" is a usage error. With
// expressions, every such word is part of one from the first word on, so
// that "-x^2 + 1" is an expression. The values of options are left as they
// are.
CoefficientWords markCoefficients(const CLI::App& app, int argc,
                                  const char* const* argv) {
  // Leaves out the program's name, which the parser is not to see in this form of the call; argc
  // must be at least 1 for the range to be valid.
  CoefficientWords words{.arguments = {argv + 1, argv + argc},
                         .coefficients = {}};
  bool afterCoefficient = asksForExpressions(argc, argv);
  for (std::size_t i = 0; i < words.arguments.size(); ++i) {
    std::string& word = words.arguments[i];
    // What follows "--" stays as written, since the parser no longer looks for options there.
    if (word == "--") break;
    const bool option = readsAsOption(app, word);
    const bool longOption = word.starts_with("--") &&
                            std::isalpha(static_cast<unsigned char>(word[2]));
    // Two characters are compared, so a known short option with more text attached still counts as
    // that option. The lookup is case-sensitive: -e is registered, so "-E5" finds nothing and can
    // be a coefficient.
    const bool shortOption =
        !word.starts_with("--") && app.get_option_no_throw(word.substr(0, 2));
    // In "1 -.5 -inf --bounds" the 1 is no option and sets afterCoefficient; -.5 is a decimal
    // number and -inf comes after a coefficient, so both are replaced; --bounds has the form of a
    // long option and stays for the parser.
    if (!option || isDecimalNumber(word) ||
        (afterCoefficient && !longOption && !shortOption)) {
      afterCoefficient = true;
      // Words that the parser already takes as coefficients stay in place. For the others the
      // original has to be stored before word, a reference into the arguments, is overwritten, and
      // the placeholder carries the index of the entry just added.
      if (option) {
        words.coefficients.push_back(word);
        word = placeholder(words.coefficients.size() - 1);
      }
      continue;
    }
    // An option with a value in the next word: that word is no coefficient.
    const CLI::Option* named =
        longOption ? app.get_option_no_throw(word) : nullptr;
    // Skipping the value keeps the 3 of "--jobs 3" from counting as the first coefficient, after
    // which a mistyped short option would pass as one. Flags need no value, and neither does
    // --batch, whose file is optional, so nothing is skipped after them. "--jobs=3" matches no
    // option name here and holds its value itself.
    if (named && named->get_expected_min() > 0) ++i;
  }
  return words;
}

// Puts back the coefficients that the parser saw as placeholders.
void restoreCoefficients(std::vector<std::string>& coefficients,
                         const CoefficientWords& words) {
  for (std::string& coefficient : coefficients) {
    if (coefficient.starts_with('\0')) {
      // The index alone decides, so the order in which the parser delivered the words does not
      // matter. std::stoul gets digits that placeholder wrote.
      coefficient = words.coefficients[std::stoul(coefficient.substr(1))];
    }
  }
}

}  // namespace

// Registers the options, hides the coefficients that look like options, parses, restores them,
// checks the combinations and then fills in the values that depend on the mode. An empty command
// line in the result means the program is to end with the status beside it: 0 after help or
// version, 2 for a usage error, 1 when the exact module cannot be loaded. Help and version go to
// out, errors to standard error.
ParsedCommandLine parseCommandLine(int argc, const char* const* argv,
                                   std::ostream& out) {
  CommandLine commandLine;
  // Set before --jobs is bound to this field, so it stays as the default when the option is not
  // given.
  commandLine.jobs = usableCores();
  CLI::App app{kDescription, "polyroots"};
  app.formatter(std::make_shared<HelpFormatter>());
  app.footer(kFooter);
  bool showVersion = false;
  app.add_flag("--version", showVersion, "Print the version and exit");
  // Like the other options, this one writes into the variable it is bound to while parsing, so
  // commandLine and the local texts and flags have to live until app.parse has returned.
  app.add_option("coefficients", commandLine.coefficients,
                 "Coefficients C[n] ... C[0], highest order first");
  // The file name may be missing, so the checks below ask batch->count() and not batchFile whether
  // this is a batch.
  CLI::Option* batch =
      app.add_option("--batch", commandLine.batchFile,
                     "Solve one polynomial per line of FILE ('-' or none: "
                     "standard input)")
          ->expected(0, 1)
          ->type_name("[FILE]");
  // The names have to match the IsMember list below, and the default text has to be among them:
  // formats.at runs after the try block, where an unknown name would throw past the handlers. The
  // same holds for the engines, sorts and regions.
  const std::map<std::string, Format> formats{{"text", Format::text},
                                              {"json", Format::json},
                                              {"csv", Format::csv},
                                              {"none", Format::none}};
  std::string formatName = "text";
  CLI::Option* format =
      app.add_option("--format", formatName,
                     "Output format: text (default), json, csv or none")
          ->check(CLI::IsMember({"text", "json", "csv", "none"}))
          ->type_name("FORMAT");
  CLI::Option* jobs =
      app.add_option("--jobs", commandLine.jobs,
                     "Threads that solve a batch, the threads of its solves "
                     "included (default: the cores this process may run on; "
                     "at most twice those start)")
          ->transform(decimalInteger(1, 4096))
          ->type_name("N");

  CLI::Option* expression =
      app.add_flag("-e,--expression", commandLine.rules.expression,
                   "The coefficient words, joined by spaces, or each batch "
                   "line write a polynomial in x, such as \"(x-1)^3 (x+2)\"");
  CLI::Option* key =
      app.add_flag("--key", commandLine.keyed,
                   "The first field of each batch line is a key, which the "
                   "line's records carry in place of its line number");

  CLI::Option* plot =
      app.add_option("--plot", commandLine.plotFile,
                     "Draw the roots and their proven disks into FILE: "
                     ".svg, .png or .pdf")
          ->type_name("FILE");
  CLI::Option* density =
      app.add_option("--density", commandLine.density.file,
                     "Shade the density of the batch's roots into FILE.png")
          ->type_name("FILE");
  // Kept as text and read by parseWindow after the parse, once it is known that --density was
  // given as well; sizeText is treated likewise.
  std::string windowText;
  CLI::Option* window =
      app.add_option("--window", windowText,
                     "The part of the plane --density shows (default: the "
                     "smallest window holding nearly all roots)")
          ->type_name("XMIN,XMAX,YMIN,YMAX");
  std::string sizeText;
  CLI::Option* size =
      app.add_option("--size", sizeText,
                     "Pixels of --density (default: 1024 wide, square "
                     "pixels)")
          ->type_name("WxH");

  CLI::Option* bounds =
      app.add_flag("--bounds", commandLine.options.bounds,
                   "Give each root a proven error radius and the size of its "
                   "group of overlapping disks");
  // Two flags in place of one, so that neither given can be told apart from a choice: the default
  // then depends on the mode, which is known only after the parse.
  bool polishGiven = false;
  bool noPolishGiven = false;
  CLI::Option* polish = app.add_flag(
      "--polish", polishGiven,
      "Refine each isolated root by Newton steps where that is proven to "
      "bring it closer (the default with coefficients and in a batch; in "
      "the dialogue only when given)");
  app.add_flag("--no-polish", noPolishGiven,
               "Give the roots as found (with --engine bairstow the "
               "dialogue's own, bit for bit)")
      ->excludes(polish);
  const std::map<std::string, Engine> engines{{"auto", Engine::automatic},
                                              {"bairstow", Engine::bairstow},
                                              {"aberth", Engine::aberth}};
  std::string engineName = "auto";
  CLI::Option* engine =
      app.add_option("--engine", engineName,
                     "Root finder of the argument and batch modes: auto "
                     "(default), bairstow or aberth")
          ->check(CLI::IsMember({"auto", "bairstow", "aberth"}))
          ->type_name("ENGINE");
  // The lower limit of 1 keeps 0 free to mean that no digits were asked for.
  CLI::Option* digits =
      app.add_option("--digits", commandLine.rules.digits,
                     "Every root to at least N correct significant digits, "
                     "each in a proven disk, the coefficients taken exactly "
                     "as written (arguments and batch)")
          ->transform(decimalInteger(1, kMaxDigits))
          ->type_name("N");
  const std::map<std::string, Sort> sorts{{"engine", Sort::engine},
                                          {"real", Sort::real},
                                          {"magnitude", Sort::magnitude}};
  std::string sortName = "engine";
  CLI::Option* sort =
      app.add_option("--sort", sortName,
                     "Order of the roots in the argument and batch modes: "
                     "engine (default, as found), real (by real part, then "
                     "imaginary) or magnitude (by modulus, then argument)")
          ->check(CLI::IsMember({"engine", "real", "magnitude"}))
          ->type_name("ORDER");
  CLI::Option* restarts =
      app.add_option("--restarts", commandLine.options.restarts,
                     "Further series of attempts a factor gets from drawn "
                     "starting values before it counts as not found "
                     "(default: " +
                         std::to_string(kDefaultRestarts) +
                         "; in the dialogue 0, then the person is asked)")
          ->transform(decimalInteger(0, 1000))
          ->type_name("N");

  CLI::Option* exact = app.add_flag(
      "--exact", commandLine.rules.exact,
      "Take every coefficient exactly as written (integers of any length, "
      "decimals, p/q, complex numbers of such parts) and prove each radius "
      "for it");
  CLI::Option* multiplicity = app.add_flag(
      "--multiplicity", commandLine.rules.multiplicity,
      "List each distinct root once with its multiplicity, from the "
      "square-free factorization of the exact coefficients");
  CLI::Option* classify = app.add_flag(
      "--classify", commandLine.rules.classify,
      "Tell each root real or not, proven on the exact coefficients: JSON "
      "\"real\", CSV real_root; a real root has an imaginary part of 0");
  CLI::Option* real = app.add_flag(
      "--real", commandLine.rules.real,
      "List only the real roots, in increasing order, each with its proven "
      "radius; their count is exact");
  const std::map<std::string, Region> regions{
      {"left", Region::left},     {"right", Region::right},
      {"inside", Region::inside}, {"outside", Region::outside},
      {"real", Region::real},     {"upper", Region::upper}};
  // Has no default, so the region is looked up only when --count was given.
  std::string regionName;
  CLI::Option* count =
      app.add_option("--count", regionName,
                     "Print, proven on the exact coefficients, how many roots "
                     "lie in REGION (left, right, inside, outside, real or "
                     "upper) and how many on its boundary")
          ->check(CLI::IsMember(
              {"left", "right", "inside", "outside", "real", "upper"}))
          ->type_name("REGION");

  // Has to come after the last option is registered, because markCoefficients asks the app which
  // names exist and which options take a value.
  CoefficientWords words = markCoefficients(app, argc, argv);
  // CLI11 takes a vector of arguments from its back, so the first word has to stand last. The
  // stored coefficients are found by index and are not affected.
  std::reverse(words.arguments.begin(), words.arguments.end());
  // The options that need the exact component.
  const CLI::Option* const exactOptions[] = {digits, exact,    multiplicity,
                                             count,  classify, real};
  try {
    app.parse(words.arguments);
    // Comes right after the parse, so that the coefficients never leave this function as
    // placeholders.
    restoreCoefficients(commandLine.coefficients, words);
    // Answered before the combinations are checked, so --version works beside options that would
    // not go together; a word the parser itself refuses is still an error.
    if (showVersion) {
      out << "polyroots " << version() << '\n';
      return {std::nullopt, 0};
    }
    if (batch->count() > 0 && !commandLine.coefficients.empty()) {
      throw CLI::ValidationError(
          "--batch reads the coefficients from its input, not from the "
          "command line");
    }
    for (const CLI::Option* batchOnly : {jobs, key}) {
      if (batch->count() == 0 && batchOnly->count() > 0) {
        throw CLI::ValidationError(batchOnly->get_name() +
                                   " applies to --batch only");
      }
    }
    // In a batch the coefficients are empty as well, as the check above ensures, so this catches
    // both the batch and the dialogue and the message tells them apart.
    if (plot->count() > 0 && commandLine.coefficients.empty()) {
      throw CLI::ValidationError(
          batch->count() > 0 ? "--plot applies to coefficients; a batch "
                               "draws with --density"
                             : "--plot applies to coefficients only");
    }
    if (plot->count() > 0 && !pictureFormatOf(commandLine.plotFile)) {
      throw CLI::ValidationError("--plot: " + commandLine.plotFile +
                                 " ends in none of .svg, .png and .pdf");
    }
    if (density->count() > 0 && batch->count() == 0) {
      throw CLI::ValidationError("--density applies to --batch only");
    }
    // An ending that pictureFormatOf does not know gives an empty result, which also differs from
    // png and is refused here.
    if (density->count() > 0 &&
        pictureFormatOf(commandLine.density.file) != PictureFormat::png) {
      throw CLI::ValidationError("--density: " + commandLine.density.file +
                                 " does not end in .png");
    }
    for (const CLI::Option* densityOption : {window, size}) {
      if (densityOption->count() > 0 && density->count() == 0) {
        throw CLI::ValidationError(densityOption->get_name() +
                                   " applies to --density only");
      }
    }
    // Runs inside the try block so that a ValidationError from parseWindow or parseSize ends as a
    // usage error like the others.
    if (window->count() > 0)
      commandLine.density.window = parseWindow(windowText);
    if (size->count() > 0) parseSize(sizeText, commandLine.density);
    // No batch and no coefficients means the dialogue, which has no use for a record format. The
    // following loop applies the same test to the engine, the order and expressions, while
    // --bounds, --polish and --restarts pass.
    if (batch->count() == 0 && commandLine.coefficients.empty() &&
        format->count() > 0) {
      throw CLI::ValidationError(
          "--format applies to coefficients or --batch, not to the dialogue");
    }
    for (const CLI::Option* notInDialogue : {engine, sort, expression}) {
      if (batch->count() == 0 && commandLine.coefficients.empty() &&
          notInDialogue->count() > 0) {
        throw CLI::ValidationError(
            notInDialogue->get_name() +
            " applies to coefficients or --batch, not to the dialogue");
      }
    }
    for (const CLI::Option* classifying : {classify, real}) {
      if (classifying->count() > 0 && digits->count() > 0) {
        throw CLI::ValidationError("--digits excludes " +
                                   classifying->get_name());
      }
    }
    // A count replaces the solve, so options that need roots to draw, list or describe cannot go
    // with it. --exact is not in the list, because it decides how the coefficients of the count
    // are read.
    for (const CLI::Option* rootsOnly :
         {plot, density, bounds, digits, multiplicity, classify, real}) {
      if (count->count() > 0 && rootsOnly->count() > 0) {
        throw CLI::ValidationError(rootsOnly->get_name() + " excludes --count");
      }
    }
    for (const CLI::Option* exactOption : exactOptions) {
      if (exactOption->count() == 0) continue;
      if (batch->count() == 0 && commandLine.coefficients.empty()) {
        throw CLI::ValidationError(
            exactOption->get_name() +
            " applies to coefficients or --batch, not to the dialogue");
      }
      // A program without the exact component makes these options a usage error with status 2; a
      // component that exists but fails to load is handled after the try block with status 1.
      if (!hasExactComponent()) {
        throw CLI::ValidationError(exactOption->get_name() + ": " +
                                   exactModule().error);
      }
    }
  } catch (const CLI::CallForHelp& help) {
    // CallForHelp derives from ParseError, so this handler has to stand before the next one, or
    // asking for help would be reported as an error with status 2.
    return {std::nullopt, app.exit(help, out, std::cerr)};
  } catch (const CLI::ParseError& error) {
    std::cerr << "polyroots: " << error.what() << " (see polyroots --help)\n";
    return {std::nullopt, 2};
  }
  // A module that the build made but this run cannot load is no usage
  // error: it is reported before any input is read.
  const bool needsExact = std::ranges::any_of(
      exactOptions,
      [](const CLI::Option* option) { return option->count() > 0; });
  // The left side is tested first, so a run that uses none of the exact options does not ask for
  // the module here and is not stopped by one that cannot be loaded.
  if (needsExact && exactModule().entry == nullptr) {
    std::cerr << "polyroots: " << exactModule().error << "\n";
    return {std::nullopt, 1};
  }
  commandLine.format = formats.at(formatName);
  commandLine.options.engine = engines.at(engineName);
  if (count->count() > 0) commandLine.rules.count = regions.at(regionName);
  // The real roots come each with the radius that proves it.
  if (commandLine.rules.real) commandLine.options.bounds = true;
  commandLine.options.sort = sorts.at(sortName);
  // The mode is set for a batch and for coefficients; the dialogue keeps the value that
  // CommandLine starts with. In the first two the polish setting stays at its own default, so
  // --polish changes nothing there.
  if (batch->count() > 0) {
    commandLine.mode = Mode::batch;
  } else if (!commandLine.coefficients.empty()) {
    commandLine.mode = Mode::arguments;
  } else {
    // Turns polishing off in the dialogue unless --polish was given, whatever the default in
    // Options is.
    commandLine.options.polish = polishGiven;
    // The dialogue asks the person at once.
    if (restarts->count() == 0) commandLine.options.restarts = 0;
  }
  // Applies to the three modes alike. It cannot undo a --polish, since the parser refuses the two
  // together.
  if (noPolishGiven) commandLine.options.polish = false;
  return {commandLine, 0};
}

}  // namespace polyroots
