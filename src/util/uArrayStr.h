#pragma once
// TArrayStr, an ordered list of texts.
#include <QList>
#include <QString>

// The whole text is kept as the texts are added, so that a long list gives it without joining them.
class TArrayStr {
 public:
  int Add(const QString& text);
  // Adds the text that write appends to the string it is given: a text made in pieces goes in without
  // a copy of its own first.
  template <typename Write>
  int AddWritten(Write write) {
    starts_.append(text_.size());
    write(text_);
    text_ += QLatin1String("\r\n");
    return Count();
  }
  QString Item(int i) const;
  qsizetype ItemSize(int i) const;  // 0 for an index out of range
  int Count() const { return static_cast<int>(starts_.size()); }
  void Clear();
  // Room for that many more characters of texts and line ends, so that the text grows once.
  void Reserve(qsizetype moreCharacters) { text_.reserve(text_.size() + moreCharacters); }
  QString Text() const { return text_; }  // every text followed by CR LF

 private:
  QString text_;
  QList<qsizetype> starts_;  // where each text begins in text_
};
