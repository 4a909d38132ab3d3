#pragma once
// TKeepData, a list of name=value lines.
#include <QIODevice>
#include <QString>
#include <QStringList>

class TKeepData {
 public:
  void LoadFromStream(QIODevice& stream);
  void SetLines(QStringList lines) { lines_ = std::move(lines); }
  const QStringList& Lines() const { return lines_; }
  QString ReadString(const QString& name) const;
  // The index of the line that holds the name (the first of two), or -1.
  int IndexOf(const QString& name) const;
  int ReadInteger(const QString& name) const;

 private:
  QStringList lines_;
};
