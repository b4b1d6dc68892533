#include "docstore/crc32.h"

#include <array>

#if defined(__x86_64__) || defined(__i386__)
#define VIEWER_CRC_FOLDING 1
#include <immintrin.h>
#if __has_include(<sys/platform/x86.h>)
#if defined(__clang__)
#define _Bool bool  // the header is written for C, whose _Bool clang's C++ does not take
#endif
#include <sys/platform/x86.h>  // the C library's record of the processor's features
#if defined(__clang__)
#undef _Bool
#endif
#else
#include <cpuid.h>
#endif
#endif

namespace {

constexpr std::uint32_t kReflectedPolynomial = 0xEDB88320u;

// Eight tables for eight bytes a step (slicing by eight): table 0 is the
// byte-wise one, table k that of a byte followed by k zero bytes.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;
constexpr CrcTables MakeCrcTables() {
  CrcTables tables{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? kReflectedPolynomial ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (std::size_t t = 1; t < tables.size(); ++t)
    for (std::uint32_t n = 0; n < 256; ++n)
      tables[t][n] = (tables[t - 1][n] >> 8) ^ tables[0][tables[t - 1][n] & 0xFF];
  return tables;
}
constexpr CrcTables kCrcTables = MakeCrcTables();

// The register after bytes, from the register c (not yet inverted).
std::uint32_t UpdateByTables(std::uint32_t c, const std::uint8_t* bytes, std::size_t size) {
  const auto& t = kCrcTables;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    const std::uint8_t* p = bytes + i;
    const std::uint32_t low = c ^ (static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
    c = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^ t[3][p[4]] ^
        t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
  }
  for (; i < size; ++i) c = t[0][(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return c;
}

#if VIEWER_CRC_FOLDING

// Folding four 128-bit lanes at a time, then one, then the Barrett
// reduction to 32 bits. The constants, in the reflected bit order the CRC
// works in (33 bits): x to the power of each folding distance modulo the
// polynomial, then the polynomial itself and the quotient x^64 / P.
constexpr std::uint64_t kPolynomial33 = 0x104C11DB7;  // the polynomial, x^32 included, in its usual bit order

constexpr std::uint64_t Reflect33(std::uint64_t v) {
  std::uint64_t r = 0;
  for (int bit = 0; bit < 33; ++bit) r |= ((v >> bit) & 1) << (32 - bit);
  return r;
}
constexpr long long ReflectedPowerOfX(int power) {  // x^power mod P
  std::uint64_t r = 1;
  for (int i = 0; i < power; ++i) {
    r <<= 1;
    if (r >> 32 & 1) r ^= kPolynomial33;
  }
  return static_cast<long long>(Reflect33(r));
}
constexpr long long ReflectedQuotient() {  // x^64 / P
  std::uint64_t remainder = 0, quotient = 0;  // long division, one bit of x^64 at a time
  for (int bit = 64; bit >= 0; --bit) {
    remainder = remainder << 1 | (bit == 64 ? 1 : 0);
    quotient <<= 1;
    if (remainder >> 32 & 1) {
      remainder ^= kPolynomial33;
      quotient |= 1;
    }
  }
  return static_cast<long long>(Reflect33(quotient));
}
constexpr long long kFold512Low = ReflectedPowerOfX(4 * 128 + 32), kFold512High = ReflectedPowerOfX(4 * 128 - 32);
constexpr long long kFold128Low = ReflectedPowerOfX(128 + 32), kFold128High = ReflectedPowerOfX(128 - 32);
constexpr long long kFold64 = ReflectedPowerOfX(64);
constexpr long long kPolynomial = static_cast<long long>(Reflect33(kPolynomial33)), kQuotient = ReflectedQuotient();
static_assert(kPolynomial >> 1 == kReflectedPolynomial, "the polynomial the tables use");

constexpr std::size_t kLaneBytes = 16;
constexpr std::size_t kFoldingMinimum = 4 * kLaneBytes;  // the four lanes' first load

__attribute__((target("pclmul,sse2"))) inline __m128i Load(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The lane x carried forward over the distance the constants stand for,
// added to the lane of bytes there.
__attribute__((target("pclmul,sse2"))) inline __m128i Fold(__m128i x, __m128i constants, __m128i there) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, constants, 0x00), _mm_clmulepi64_si128(x, constants, 0x11)),
                       there);
}

// The register after size bytes (a multiple of 16, at least 64), from the register c.
__attribute__((target("pclmul,sse2"))) std::uint32_t UpdateByFolding(std::uint32_t c, const std::uint8_t* p,
                                                                      std::size_t size) {
  const __m128i fold512 = _mm_set_epi64x(kFold512High, kFold512Low);
  const __m128i fold128 = _mm_set_epi64x(kFold128High, kFold128Low);
  const __m128i fold64 = _mm_set_epi64x(0, kFold64);
  const __m128i barrett = _mm_set_epi64x(kQuotient, kPolynomial);
  const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);

  __m128i x0 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(c)));
  __m128i x1 = Load(p + 16), x2 = Load(p + 32), x3 = Load(p + 48);
  p += kFoldingMinimum;
  size -= kFoldingMinimum;
  for (; size >= 4 * kLaneBytes; p += 4 * kLaneBytes, size -= 4 * kLaneBytes) {
    x0 = Fold(x0, fold512, Load(p));
    x1 = Fold(x1, fold512, Load(p + 16));
    x2 = Fold(x2, fold512, Load(p + 32));
    x3 = Fold(x3, fold512, Load(p + 48));
  }
  x0 = Fold(x0, fold128, x1);
  x0 = Fold(x0, fold128, x2);
  x0 = Fold(x0, fold128, x3);
  for (; size >= kLaneBytes; p += kLaneBytes, size -= kLaneBytes) x0 = Fold(x0, fold128, Load(p));

  // 128 bits to 64, then to 32 bits followed by 32 zero bits.
  x0 = _mm_xor_si128(_mm_srli_si128(x0, 8), _mm_clmulepi64_si128(x0, fold128, 0x10));
  x0 = _mm_xor_si128(_mm_srli_si128(x0, 4), _mm_clmulepi64_si128(_mm_and_si128(x0, low32), fold64, 0x00));
  // Barrett: the quotient's estimate times the polynomial leaves the remainder in the upper half.
  __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x0, low32), barrett, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
  x0 = _mm_xor_si128(x0, t);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(x0, 4)));
}

// The C library has asked the processor at its start; asking again costs
// microseconds under a hypervisor, which traps the question. The compiler's
// own feature test links in a start-up probe that costs resident memory.
bool HasCarrylessMultiply() {
#if __has_include(<sys/platform/x86.h>)
  return CPU_FEATURE_ACTIVE(PCLMULQDQ);
#else
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_PCLMUL) != 0;
#endif
}

#endif

}  // namespace

std::uint32_t Crc32ByTables(const std::uint8_t* bytes, std::size_t size) {
  return UpdateByTables(0xFFFFFFFFu, bytes, size) ^ 0xFFFFFFFFu;
}

std::optional<std::uint32_t> Crc32ByFolding(const std::uint8_t* bytes, std::size_t size) {
#if VIEWER_CRC_FOLDING
  if (!HasCarrylessMultiply()) return std::nullopt;
  std::uint32_t c = 0xFFFFFFFFu;
  const std::size_t folded = size >= kFoldingMinimum ? size - size % kLaneBytes : 0;
  if (folded > 0) c = UpdateByFolding(c, bytes, folded);
  return UpdateByTables(c, bytes + folded, size - folded) ^ 0xFFFFFFFFu;
#else
  (void)bytes;
  (void)size;
  return std::nullopt;
#endif
}

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size) {
  if (std::optional<std::uint32_t> folded = Crc32ByFolding(bytes, size)) return *folded;
  return Crc32ByTables(bytes, size);
}
