#pragma once
// What several fuzz targets share: the input as course text or as parts, and a course of their own on
// the disk (no pack: files come from the program folder), with every message going nowhere.
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

QByteArrayView InputBytes(const std::uint8_t* data, std::size_t size);
// Decoded as course files are (Windows-1251 unless UTF-8) and split into lines.
QStringList InputLines(QByteArrayView input);
// The parts of an input between lines "@@@@"; missing parts are empty, a part beyond count stays in
// the last one.
QList<QByteArrayView> InputParts(QByteArrayView input, qsizetype count);
// Writes the bytes whole as the file, making its folder, or aborts.
void WriteFile(const QString& path, QByteArrayView bytes);

class FuzzCourse {
 public:
  // Made by the first call, and the program folder and the per-user folders from then on.
  static FuzzCourse& Instance();
  // A file of the course, by its path in the program folder.
  void Write(const QString& relative, QByteArrayView bytes) const;
  // A path in the temporary folder, which holds the program folder "prog/".
  QString Path(const QString& relative = {}) const;

 private:
  FuzzCourse();
  QTemporaryDir dir_;
};
