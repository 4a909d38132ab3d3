#pragma once
// TArrayStr, an ordered list of texts.
#include <QString>
#include <QStringList>

class TArrayStr {
 public:
  int Add(const QString& text);
  QString Item(int i) const { return items_.value(i); }
  int Count() const { return static_cast<int>(items_.size()); }
  void Clear() { items_.clear(); }
  QString Text() const;  // every text followed by CR LF

 private:
  QStringList items_;
};
