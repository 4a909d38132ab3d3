#include "util/uArrayStr.h"

int TArrayStr::Add(const QString& text) {
  items_.append(text);
  return Count();
}

QString TArrayStr::Text() const {
  QString text;
  qsizetype size = 0;
  for (const QString& item : items_) size += item.size() + 2;
  text.reserve(size);
  for (const QString& item : items_) {
    text += item;
    text += QLatin1String("\r\n");
  }
  return text;
}
