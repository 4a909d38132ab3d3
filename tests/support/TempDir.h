#pragma once
// A fresh folder per test, with helpers to lay out files in it.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempDir {
 public:
  TempDir();
  // Folder path with a trailing '/'.
  QString Path() const;
  // Writes bytes to a path relative to the folder ('/' separators), creating folders; returns the full path.
  QString Write(const QString& relative, const QByteArray& bytes) const;

 private:
  QTemporaryDir dir_;
};
