#pragma once
// Windows-1251 text: the single-byte code page of course content.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace platform {

enum class TextEncoding { Cp1251, Utf8, Utf8Bom };

// Our own table, not Qt's codecs; the one undefined byte, 0x98, decodes to U+0098 so every byte
// survives a round trip.
QString DecodeCp1251(QByteArrayView bytes);
// Characters the code page cannot hold become '?'.
QByteArray EncodeCp1251(QStringView text);

// Lower-cases ASCII and Cyrillic letters of Windows-1251 bytes as the original system did
// (Windows' CharLower: A-Z, 0xC0-0xDF, and the pairs such as 0xA8 -> 0xB8); other bytes unchanged.
char LowerCp1251(char c);
void LowerCp1251InPlace(char* data, qsizetype size);
QByteArray LowerCp1251(QByteArrayView bytes);

// Content text: UTF-8 when it starts with a byte-order mark or is valid UTF-8 with at least one
// non-ASCII byte, else Windows-1251 (pure ASCII reads the same either way). Decoding drops the mark.
TextEncoding DetectEncoding(QByteArrayView bytes);
QString DecodeContentText(QByteArrayView bytes);
QByteArray EncodeText(QStringView text, TextEncoding encoding);

}  // namespace platform
