// Proven roots as decimal text, correctly rounded by MPFR, with the radius
// of the printed disk bounded from above.
#include "exact/decimal_root.h"

#include <arb.h>
#include <arf.h>
#include <flint/fmpq.h>
#include <flint/fmpz.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string_view>

namespace polyroots {

namespace {

// Bits that the upper bounds of powers of ten carry.
constexpr slong kBoundBits = 64;

// A part's decimal digits: the sign and the digits alone, and the power of
// ten of the first one.
struct Digits {
  const char* sign = "";  // "-" or ""
  std::string digits;     // d1 d2 ... dD
  long exponent = 0;      // the value is d1.d2...dD times 10^exponent
};

Digits digitsOf(const arf_t x, int count) {
  Digits result;
  if (arf_is_zero(x)) {
    result.digits.assign(static_cast<std::size_t>(count), '0');
    return result;
  }
  mpfr_t value;
  mpfr_init2(value, std::max<mpfr_prec_t>(arf_bits(x), 2));
  arf_get_mpfr(value, x, MPFR_RNDN);  // exact, at that precision
  mpfr_exp_t exponent = 0;
  char* text = mpfr_get_str(nullptr, &exponent, 10,
                            static_cast<std::size_t>(count), value, MPFR_RNDN);
  std::string_view digits = text;
  if (digits.starts_with('-')) {
    result.sign = "-";
    digits.remove_prefix(1);
  }
  result.digits = digits;
  mpfr_free_str(text);
  mpfr_clear(value);
  result.exponent = static_cast<long>(exponent) - 1;
  return result;
}

std::string rendered(const Digits& part) {
  const long magnitude = std::labs(part.exponent);
  std::string exponent(magnitude < 10 ? 1 : 0, '0');
  exponent += std::to_string(magnitude);
  return part.sign + part.digits.substr(0, 1) + "." + part.digits.substr(1) +
         (part.exponent < 0 ? "e-" : "e+") + exponent;
}

// 10^power, from above.
void powerOfTenAbove(mag_t bound, long power) {
  arb_t ten;
  fmpz_t exponent;
  arb_init(ten);
  fmpz_init_set_si(exponent, power);
  arb_set_ui(ten, 10);
  arb_pow_fmpz(ten, ten, exponent, kBoundBits);
  arb_get_mag(bound, ten);
  fmpz_clear(exponent);
  arb_clear(ten);
}

// Half a unit of the last digit of a part printed with count digits: how
// far rounding to nearest moved it, from above.
void roundingAbove(mag_t bound, const Digits& part, int count) {
  powerOfTenAbove(bound, part.exponent - count + 1);
  mag_mul_2exp_si(bound, bound, -1);
}

// The radius to three significant digits, rounded up.
std::string radiusText(const mag_t radius) {
  if (mag_is_zero(radius)) return "0.00e+00";
  arf_t value;
  arf_init(value);
  arf_set_mag(value, radius);
  mpfr_t exact;
  mpfr_init2(exact, std::max<mpfr_prec_t>(arf_bits(value), 2));
  arf_get_mpfr(exact, value, MPFR_RNDU);
  mpfr_exp_t exponent = 0;
  char* text = mpfr_get_str(nullptr, &exponent, 10, 3, exact, MPFR_RNDU);
  Digits digits{.sign = "", .digits = text, .exponent = exponent - 1};
  mpfr_free_str(text);
  mpfr_clear(exact);
  arf_clear(value);
  return rendered(digits);
}

// True where the real number the digits print is a root of f inside the
// disk: then it is the disk's one root.
bool isExactRoot(const Digits& part, int count, const acb_t centre,
                 const mag_t radius, const GaussianView& f) {
  fmpz_t numerator;
  fmpz_t scale;
  fmpq_t value;
  fmpz_init(numerator);
  fmpz_init(scale);
  fmpq_init(value);
  fmpz_set_str(numerator, (std::string(part.sign) + part.digits).c_str(), 10);
  const long power = part.exponent - count + 1;
  fmpz_ui_pow_ui(scale, 10, static_cast<ulong>(std::labs(power)));
  if (power >= 0) {
    fmpz_mul(numerator, numerator, scale);
    fmpz_one(scale);
  }
  fmpq_set_fmpz_frac(value, numerator, scale);
  fmpq_t image;
  fmpq_init(image);
  fmpz_poly_evaluate_fmpq(image, f.real, value);
  bool root = fmpq_is_zero(image);
  if (root && f.imag != nullptr) {
    fmpz_poly_evaluate_fmpq(image, f.imag, value);
    root = fmpq_is_zero(image);
  }
  if (root) {
    acb_t distance;
    mag_t reach;
    acb_init(distance);
    mag_init(reach);
    const slong prec = 2 * static_cast<slong>(count) * 4 + kBoundBits;
    acb_set_fmpq(distance, value, prec);
    acb_sub(distance, distance, centre, prec);
    acb_get_mag(reach, distance);
    root = mag_cmp(reach, radius) <= 0;
    mag_clear(reach);
    acb_clear(distance);
  }
  fmpq_clear(image);
  fmpq_clear(value);
  fmpz_clear(scale);
  fmpz_clear(numerator);
  return root;
}

}  // namespace

long relativeBitsFor(int digits) {
  // 2^-bits <= 10^-(digits + 1): the radius proven a tenth of what the
  // digits allow, which leaves room for the guard digits' rounding and
  // for a part printed as 0.
  return static_cast<long>(
      std::ceil((digits + 1) * std::numbers::ln10 / std::numbers::ln2));
}

PrintedRoot printedRoot(const acb_t centre, const mag_t radius, int digits,
                        const GaussianView& f) {
  const int count = digits + kGuardDigits;
  mag_t total;
  mag_t term;
  mag_init(total);
  mag_init(term);
  mag_set(total, radius);
  Digits parts[2];
  const arf_struct* values[2] = {arb_midref(acb_realref(centre)),
                                 arb_midref(acb_imagref(centre))};
  bool zero[2] = {false, false};
  for (int i = 0; i < 2; ++i) {
    zero[i] = arf_cmpabs_mag(values[i], radius) <= 0;
    if (zero[i]) {
      // The centre moves to the axis, by at most the radius.
      arf_get_mag(term, values[i]);
      parts[i].digits.assign(static_cast<std::size_t>(count), '0');
    } else {
      parts[i] = digitsOf(values[i], count);
      roundingAbove(term, parts[i], count);
    }
    mag_add(total, total, term);
  }
  const bool trailingZeros =
      parts[0].digits.ends_with(std::string(kGuardDigits, '0'));
  if (zero[1] && !zero[0] && trailingZeros &&
      isExactRoot(parts[0], count, centre, radius, f)) {
    mag_zero(total);
  }
  PrintedRoot printed{.real = rendered(parts[0]),
                      .imag = rendered(parts[1]),
                      .radius = radiusText(total)};
  mag_clear(term);
  mag_clear(total);
  return printed;
}

PrintedRoot printedZero(int digits) {
  const Digits zero{.sign = "",
                    .digits = std::string(
                        static_cast<std::size_t>(digits + kGuardDigits), '0'),
                    .exponent = 0};
  return {.real = rendered(zero), .imag = rendered(zero), .radius = "0.00e+00"};
}

}  // namespace polyroots
