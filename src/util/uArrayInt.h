#pragma once
// TArrayInt, an ordered list of records (value, type, file, title flag, from, to): the test
// configuration, and a random order of indexes.
#include <QString>
#include <vector>

class QRandomGenerator;

class TArrayInt {
 public:
  struct Item {
    int type = 0;
    QString fileName;  // at most 255 characters
    int value = 0;
    bool needTitle = true;
    int from = 1;
    int to = 0;
  };

  int Add(int value);
  int Count() const { return static_cast<int>(items_.size()); }
  void Clear() { items_.clear(); }

  int Value(int i) const;
  int Type(int i) const;
  QString FileName(int i) const;
  bool NeedTitle(int i) const;
  int From(int i) const;
  int To(int i) const;
  void SetType(int i, int value);
  void SetFileName(int i, const QString& value);
  void SetNeedTitle(int i, bool value);
  void SetFrom(int i, int value);
  void SetTo(int i, int value);

  int IndexOfValue(int value) const;
  int TotalCount() const;
  // A random order of 0 ... n-1. The generator is seeded from the clock unless one is given
  // (tests and a fixed test variant pass a seeded QRandomGenerator).
  void FillRandomOrder(int n, QRandomGenerator* generator = nullptr);

  // Lists of options.txt: count_test appends records, the others set one field of records 0, 1, 2 ...
  // The list is trimmed and cut at the separator element by element; an element that is not an
  // integer counts as 0; a need_title element sets the flag exactly when it equals 1.
  void ReadCounts(const QString& list, const QString& separator = ";");
  void ReadTypes(const QString& list, const QString& separator = ";");
  void ReadFileNames(const QString& list, const QString& separator = ";");
  void ReadNeedTitles(const QString& list, const QString& separator = ";");
  void ReadFroms(const QString& list, const QString& separator = ";");
  void ReadTos(const QString& list, const QString& separator = ";");

 private:
  std::vector<Item> items_;
};
