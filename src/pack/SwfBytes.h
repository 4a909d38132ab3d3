/*
 * Reads and appends little-endian 16-bit and 32-bit numbers; a reader's caller ensures that 2 or 4
 * bytes exist from the offset on.
 */
#pragma once
// The little-endian fields of Flash movie files.
#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>

inline quint16 SwfU16At(QByteArrayView bytes, qsizetype at) {
  return qFromLittleEndian<quint16>(bytes.data() + at);
}
inline quint32 SwfU32At(QByteArrayView bytes, qsizetype at) {
  return qFromLittleEndian<quint32>(bytes.data() + at);
}

inline void AppendSwfU16(QByteArray& out, quint16 value) {
  out.append(char(value & 0xff)).append(char(value >> 8));
}
inline void AppendSwfU32(QByteArray& out, quint32 value) {
  // The low half goes first: 0x12345678 is appended as 78 56 34 12.
  AppendSwfU16(out, quint16(value & 0xffff));
  AppendSwfU16(out, quint16(value >> 16));
}
