#pragma once
// The bit-packed fields of Flash movie records (RECT, MATRIX, shape records): written from the most
// significant bit of each byte on, a record padded to a whole byte at its end.
#include <QByteArray>
#include <bit>

class SwfBitWriter {
 public:
  // The low `count` bits of the value; a signed value goes in as its two's complement.
  void Bits(quint32 value, int count) {
    for (int i = count - 1; i >= 0; --i, ++bit_) {
      if (bit_ % 8 == 0) bytes_.append('\0');
      if ((value >> i) & 1u) bytes_.back() = char(quint8(bytes_.back()) | (0x80u >> (bit_ % 8)));
    }
  }
  void Flag(bool on) { Bits(on ? 1u : 0u, 1); }
  const QByteArray& Bytes() const { return bytes_; }

 private:
  QByteArray bytes_;
  qsizetype bit_ = 0;
};

// The bits a signed value needs, its sign bit included.
inline int SwfSignedBits(qint32 value) {
  const quint32 magnitude = value < 0 ? ~quint32(value) : quint32(value);
  return std::bit_width(magnitude) + 1;
}
