/*
 * Converts between Qt's UTF-16 strings and bytes in Windows-1251 or UTF-8, and lower-cases code
 * page bytes. Content bytes are first classified by DetectEncoding; DecodeContentText then gives
 * them to Qt's UTF-8 decoder or maps them one by one through kHighHalf. Encoding takes its target
 * from the caller, so a caller that keeps the detected value can write text back in the form it
 * was read. The encode table is the inverse of kHighHalf, so a change to that array alters both
 * directions.
 */
#include "platform/CodePage.h"

#include <array>
#include <cstdint>

namespace platform {
namespace {

// Unicode of the bytes 0x80-0xFF of Windows-1251. The one byte the code page leaves undefined
// (0x98) maps to U+0098, so that every byte survives a decode and encode round trip.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xF8
};

// Unicode -> byte for every character below U+2200 (the highest one of the table is U+2122);
// 0 means "not in the code page" (NUL itself is handled before the look-up).
struct EncodeTable {
  static constexpr int kSize = 0x2200;
  std::array<unsigned char, kSize> bytes{};
  EncodeTable() {
    for (int b = 0; b < 0x80; ++b) bytes[b] = static_cast<unsigned char>(b);
    // Inverts kHighHalf: index 0x46 holds U+0416, so bytes[0x0416] becomes 0xC6. An entry at or
    // above kSize would write outside the array, so kSize must stay above the highest value in
    // kHighHalf.
    for (int i = 0; i < 128; ++i) bytes[kHighHalf[i]] = static_cast<unsigned char>(0x80 + i);
  }
};

// The table is built on the first call and shared afterwards; the language makes this
// initialization happen once even when threads race to it.
const EncodeTable& Encoder() {
  static const EncodeTable table;
  return table;
}

// The lower-case byte of every byte, as Windows' CharLower does for code page 1251.
struct LowerTable {
  std::array<unsigned char, 256> bytes{};
  constexpr LowerTable() {
    // Each byte starts as its own lower case; the steps below overwrite the capitals only, so
    // digits, signs and small letters pass through.
    for (int b = 0; b < 256; ++b) bytes[b] = static_cast<unsigned char>(b);
    for (int b = 'A'; b <= 'Z'; ++b) bytes[b] = static_cast<unsigned char>(b + 0x20);
    for (int b = 0xC0; b <= 0xDF; ++b) bytes[b] = static_cast<unsigned char>(b + 0x20);
    // Capitals whose small letter does not lie 0x20 higher: 0xA8 goes to 0xB8, 0xB2 to 0xB3, 0xA3
    // to 0xBC.
    constexpr unsigned char pairs[][2] = {{0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C},
                                          {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2},
                                          {0xA3, 0xBC}, {0xA5, 0xB4}, {0xA8, 0xB8}, {0xAA, 0xBA},
                                          {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
    for (const auto& p : pairs) bytes[p[0]] = p[1];
  }
};

constexpr LowerTable kLower;

constexpr unsigned char kBom[] = {0xEF, 0xBB, 0xBF};

bool StartsWithBom(QByteArrayView bytes) {
  // The length is tested before any byte is read. The casts matter where char is signed: 0xEF
  // would otherwise compare as a negative number and never match.
  return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == kBom[0] &&
         static_cast<unsigned char>(bytes[1]) == kBom[1] && static_cast<unsigned char>(bytes[2]) == kBom[2];
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. Tells whether any byte
// is not ASCII.
bool IsValidUtf8(QByteArrayView bytes, bool* hasNonAscii) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype n = bytes.size();
  *hasNonAscii = false;
  qsizetype i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    *hasNonAscii = true;
    int extra = 0;
    std::uint32_t cp = 0;
    // The lead byte gives the number of continuation bytes and the top bits of the character. 0xC0
    // and 0xC1 could only start overlong forms and 0x80-0xBF cannot start a character, so they end
    // in the last branch.
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The lead byte and its continuation bytes must fit in what is left, so text cut in the middle
    // of its last character does not count as UTF-8.
    if (n - i <= extra) return false;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char t = p[i + k];
      if ((t & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: 0xD0 0x96 starts as 0x10, becomes 0x400 after the
      // shift and 0x416 with the low bits.
      cp = (cp << 6) | (t & 0x3F);
    }
    // These forms have well-shaped bytes but forbidden values: E0 80 80 gives 0, which is
    // overlong, ED A0 80 gives the surrogate 0xD800, and F4 90 80 80 gives 0x110000.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

QString DecodeCp1251(QByteArrayView bytes) {
  // One byte gives exactly one UTF-16 unit, so the size is known beforehand and the loop fills
  // every element left uninitialized here.
  QString result(bytes.size(), Qt::Uninitialized);
  QChar* out = result.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    out[i] = b < 0x80 ? QChar(b) : QChar(kHighHalf[b - 0x80]);
  }
  return result;
}

QByteArray EncodeCp1251(QStringView text) {
  const EncodeTable& table = Encoder();
  QByteArray result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    // ASCII skips the table, which also lets NUL through: its table entry is 0 and would read as a
    // missing character.
    if (u < 0x80) {
      result.append(static_cast<char>(u));
      continue;
    }
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      ++i;  // one character outside the code page, however many code units it takes
      result.append('?');
      continue;
    }
    // A surrogate without its partner also arrives here; it lies above kSize, so it becomes '?'
    // without touching the table.
    const unsigned char b = u < EncodeTable::kSize ? table.bytes[u] : 0;
    result.append(b != 0 ? static_cast<char>(b) : '?');
  }
  return result;
}

char LowerCp1251(char c) { return static_cast<char>(kLower.bytes[static_cast<unsigned char>(c)]); }

// Lower-casing maps one byte to one byte, so the length never changes and no allocation is needed.
void LowerCp1251InPlace(char* data, qsizetype size) {
  for (qsizetype i = 0; i < size; ++i)
    data[i] = static_cast<char>(kLower.bytes[static_cast<unsigned char>(data[i])]);
}

QByteArray LowerCp1251(QByteArrayView bytes) {
  // Copies the bytes first, so the caller's view keeps its capitals.
  QByteArray result(bytes.data(), bytes.size());
  LowerCp1251InPlace(result.data(), result.size());
  return result;
}

TextEncoding DetectEncoding(QByteArrayView bytes) {
  // The mark alone decides, before the rest is examined.
  if (StartsWithBom(bytes)) return TextEncoding::Utf8Bom;
  bool hasNonAscii = false;
  // Windows-1251 Cyrillic rarely passes this test: in CF F0 the lead byte CF needs a continuation
  // byte, and F0 is not one. Pure ASCII is reported as Cp1251, so Cyrillic added to such text is
  // written as single bytes if the detected encoding is used again.
  if (IsValidUtf8(bytes, &hasNonAscii) && hasNonAscii) return TextEncoding::Utf8;
  return TextEncoding::Cp1251;
}

QString DecodeContentText(QByteArrayView bytes) {
  switch (DetectEncoding(bytes)) {
    case TextEncoding::Utf8Bom:
      return QString::fromUtf8(bytes.sliced(3));
    case TextEncoding::Utf8:
      return QString::fromUtf8(bytes);
    case TextEncoding::Cp1251:
      break;
  }
  return DecodeCp1251(bytes);
}

QByteArray EncodeText(QStringView text, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8Bom:
      // The length is given explicitly because kBom has no terminating NUL.
      return QByteArray(reinterpret_cast<const char*>(kBom), 3) + text.toUtf8();
    case TextEncoding::Utf8:
      return text.toUtf8();
    case TextEncoding::Cp1251:
      break;
  }
  // Only this path replaces characters for lack of a code page byte, so text with other scripts
  // needs one of the UTF-8 encodings.
  return EncodeCp1251(text);
}

}  // namespace platform
