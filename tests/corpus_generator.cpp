// Writes the dialogue inputs on which two builds of the program are compared:
// a fixed corpus of polynomials of order 1 to 20, one file per case.
//
// Only integer arithmetic goes into it: every coefficient is written as
// decimal text built from the digits of a seeded generator, so the corpus is
// the same on every machine and with every compiler and library.
//
// Usage: polyroots_corpus DIRECTORY [COUNT]
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kDefaultCount = 2000;
constexpr std::uint64_t kSeed = 0x706F6C79726F6F74;  // "polyroot"
// Coefficients of a product of factors stay below this magnitude, so the
// integer arithmetic never overflows.
constexpr std::int64_t kProductLimit = std::int64_t{1} << 62;

// SplitMix64: a small generator whose sequence is fixed by its definition.
struct Random {
  std::uint64_t state;

  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }
  // A whole number from low to high, both included.
  std::int64_t between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(
                     next() % static_cast<std::uint64_t>(high - low + 1));
  }
  bool chance(int percent) { return between(1, 100) <= percent; }
};

std::string digits(Random& random, int count) {
  std::string text(1, static_cast<char>('1' + random.between(0, 8)));
  for (int i = 1; i < count; ++i) {
    text += static_cast<char>('0' + random.between(0, 9));
  }
  return text;
}

// A whole number of up to maxDigits digits, never zero.
std::string wholeNumber(Random& random, int maxDigits) {
  const std::string sign = random.chance(50) ? "-" : "";
  return sign + digits(random, static_cast<int>(random.between(1, maxDigits)));
}

// A decimal such as -4.0172e-13: 1 to 17 significant digits, the exponent
// between -maxExponent and maxExponent.
std::string realNumber(Random& random, int maxExponent) {
  const std::string sign = random.chance(50) ? "-" : "";
  const std::string mantissa =
      digits(random, static_cast<int>(random.between(1, 17)));
  std::string text = sign + mantissa.substr(0, 1);
  if (mantissa.size() > 1) text += "." + mantissa.substr(1);
  return text + "e" + std::to_string(random.between(-maxExponent, maxExponent));
}

using Polynomial = std::vector<std::int64_t>;  // highest order first

// Sum of the coefficients' magnitudes: bounds every coefficient of a product.
std::int64_t size(const Polynomial& p) {
  std::int64_t total = 0;
  for (const std::int64_t c : p) total += c < 0 ? -c : c;
  return total;
}

// Multiplies p by factor unless the product, taken on by x + 1 or x - 1 for
// each of ordersAfter orders still to come, could leave kProductLimit.
bool multiplyWithin(Polynomial& p, const Polynomial& factor, int ordersAfter) {
  if (size(p) > (kProductLimit >> ordersAfter) / size(factor)) return false;
  Polynomial product(p.size() + factor.size() - 1, 0);
  for (std::size_t i = 0; i < p.size(); ++i) {
    for (std::size_t j = 0; j < factor.size(); ++j) {
      product[i + j] += p[i] * factor[j];
    }
  }
  p = product;
  return true;
}

int orderOf(const Polynomial& p) { return static_cast<int>(p.size()) - 1; }

// A factor that does not vanish at zero: q*x - a, or x^2 + b*x + c.
Polynomial randomFactor(Random& random, bool quadraticAllowed, int largest) {
  if (quadraticAllowed && random.chance(35)) {
    std::int64_t c = random.between(-largest, largest);
    if (c == 0) c = 1;
    return {1, random.between(-largest, largest), c};
  }
  std::int64_t a = random.between(-largest, largest);
  if (a == 0) a = -1;
  return {random.chance(25) ? random.between(2, 4) : 1, -a};
}

// A product of factors, each taken up to four times, of exactly the order.
// Once the integers would not hold the next factor, x + 1 or x - 1 fills up.
Polynomial withMultipleRoots(Random& random, int order) {
  Polynomial p{1};
  while (orderOf(p) < order) {
    const int left = order - orderOf(p);
    const Polynomial factor = randomFactor(random, left >= 2, 5);
    const int most = left / orderOf(factor);
    const int times = static_cast<int>(random.between(1, most < 4 ? most : 4));
    for (int k = 0; k < times; ++k) {
      if (!multiplyWithin(p, factor, order - orderOf(p) - orderOf(factor))) {
        const Polynomial unit{1, random.chance(50) ? 1 : -1};
        while (orderOf(p) < order) {
          multiplyWithin(p, unit, order - orderOf(p) - 1);
        }
        return p;
      }
    }
  }
  return p;
}

// (x - 1)(x - 2)...(x - k) for as large a k as the integers hold, then x - 1
// up to the order.
Polynomial consecutiveRoots(int order) {
  Polynomial p{1};
  for (int k = 1; k <= order; ++k) {
    if (!multiplyWithin(p, {1, -k}, order - k)) {
      multiplyWithin(p, {1, -1}, order - k);
    }
  }
  return p;
}

std::vector<std::string> asText(const Polynomial& p) {
  std::vector<std::string> text;
  for (const std::int64_t c : p) text.push_back(std::to_string(c));
  return text;
}

// The coefficients of one case, highest order first; the highest and the
// constant one are never zero.
std::vector<std::string> coefficientsFor(Random& random, int kind, int order) {
  std::vector<std::string> c(order + 1);
  switch (kind) {
    case 0:  // small whole numbers, zeros inside
      for (std::string& x : c) x = std::to_string(random.between(-9, 9));
      if (c.front() == "0") c.front() = "1";
      if (c.back() == "0") c.back() = "-1";
      return c;
    case 1:  // whole numbers of up to 18 digits
      for (std::string& x : c) x = wholeNumber(random, 18);
      return c;
    case 2:  // decimals of similar size
      for (std::string& x : c) x = realNumber(random, 3);
      return c;
    case 3:  // decimals over a wide range
      for (std::string& x : c) x = realNumber(random, 40);
      return c;
    case 4:  // decimals near the ends of the double range
      for (std::string& x : c) x = realNumber(random, 300);
      return c;
    case 5:  // few terms: x^n + a x^k + c
      for (std::string& x : c) x = "0";
      c.front() = realNumber(random, 2);
      c[random.between(0, order)] = wholeNumber(random, 3);
      c.back() = realNumber(random, 6);
      return c;
    case 6:
      return asText(withMultipleRoots(random, order));
    case 7:
      return asText(consecutiveRoots(order));
    default: {  // roots of similar size with every coefficient scaled
      std::vector<std::string> scaled =
          asText(withMultipleRoots(random, order));
      const std::string scale = "e" + std::to_string(random.between(-20, 20));
      for (std::string& x : scaled) x += scale;
      return scaled;
    }
  }
}
constexpr int kKinds = 9;

// The order, the coefficients and, should the program ask for new starting
// values, one pair of them; after that the input ends.
std::string dialogueInput(Random& random, int kind, int order) {
  std::string text = std::to_string(order) + "\n";
  const std::vector<std::string> c = coefficientsFor(random, kind, order);
  for (std::size_t i = 0; i < c.size(); ++i) {
    text += c[i] + (i + 1 < c.size() ? " " : "\n");
  }
  return text + std::to_string(random.between(-3, 3)) + " " +
         std::to_string(random.between(1, 3)) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: polyroots_corpus DIRECTORY [COUNT]\n";
    return 2;
  }
  const std::filesystem::path directory = argv[1];
  const int count = argc == 3 ? std::atoi(argv[2]) : kDefaultCount;
  std::filesystem::create_directories(directory);
  Random random{kSeed};
  for (int i = 0; i < count; ++i) {
    const int kind = i % kKinds;
    const int order = 1 + (i / kKinds) % 20;
    std::string name = std::to_string(i);
    name.insert(0, 5 - name.size(), '0');
    std::ofstream(directory / (name + ".in"), std::ios::binary)
        << dialogueInput(random, kind, order);
  }
  return 0;
}
