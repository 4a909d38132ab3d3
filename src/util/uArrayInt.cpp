/*
 * Keeps the records in one vector and fills them either with numbers drawn at random or from
 * separated lists. For lists the order of calls matters: ReadCounts creates the records, and the
 * other Read methods, which share ReadElements, only set a field of records already there. An
 * index out of range raises no error: getters answer with the field's default and setters do
 * nothing.
 */
#include "util/uArrayInt.h"

#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>

#include "util/uUtils.h"

namespace {

constexpr int kMaxFileName = 255;

// A list element that is not an integer counts as 0.
int ElementValue(const QString& element) {
  try {
    return ParseInteger(element);
  } catch (const ConversionError&) {
    return 0;
  }
}

}  // namespace

// Returns the new count, not the index: the first call gives 1 for record 0.
int TArrayInt::Add(int value) {
  Item item;
  item.value = value;
  items_.push_back(item);
  return Count();
}

namespace {
const TArrayInt::Item kDefaults{};
}

// Out of range, From gives 1 and NeedTitle gives true, as in a fresh Item, so a caller cannot take
// 0 or false as the sign of a missing record.
#define PB_FIELD_GETTER(Name, field, Type)                                                 \
  Type TArrayInt::Name(int i) const {                                                      \
    return i >= 0 && i < Count() ? items_[static_cast<size_t>(i)].field : kDefaults.field; \
  }
#define PB_FIELD_SETTER(Name, field, Type)                                   \
  void TArrayInt::Name(int i, Type value) {                                  \
    if (i >= 0 && i < Count()) items_[static_cast<size_t>(i)].field = value; \
  }

PB_FIELD_GETTER(Value, value, int)
PB_FIELD_GETTER(Type, type, int)
PB_FIELD_GETTER(FileName, fileName, QString)
PB_FIELD_GETTER(NeedTitle, needTitle, bool)
PB_FIELD_GETTER(From, from, int)
PB_FIELD_GETTER(To, to, int)
PB_FIELD_SETTER(SetType, type, int)
PB_FIELD_SETTER(SetNeedTitle, needTitle, bool)
PB_FIELD_SETTER(SetFrom, from, int)
PB_FIELD_SETTER(SetTo, to, int)

#undef PB_FIELD_GETTER
#undef PB_FIELD_SETTER

void TArrayInt::SetFileName(int i, const QString& value) {
  if (i >= 0 && i < Count()) items_[static_cast<size_t>(i)].fileName = value.left(kMaxFileName);
}

// With duplicates the lowest index wins; -1 means the value is absent.
int TArrayInt::IndexOfValue(int value) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<size_t>(i)].value == value) return i;
  return -1;
}

int TArrayInt::TotalCount() const {
  // The counts of options.txt may add up beyond an int.
  qint64 total = 0;
  for (const Item& item : items_) total += item.value;
  // Two counts of 2000000000 add up to 4000000000 and are returned as 2147483647 instead of
  // wrapping to a negative number.
  return int(std::clamp<qint64>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void TArrayInt::FillRandomOrder(int n, QRandomGenerator* generator) {
  // Returning before Clear leaves the present records untouched; a positive n replaces them.
  if (n <= 0) return;
  // Seeding a generator costs more than the draw: only when none is given.
  std::optional<QRandomGenerator> clockSeeded;
  if (generator == nullptr)
    clockSeeded.emplace(
        static_cast<quint32>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  QRandomGenerator& random = generator != nullptr ? *generator : *clockSeeded;
  Clear();
  // Draw until every number is there; a number already drawn is drawn again.
  std::vector<bool> drawn(static_cast<size_t>(n), false);
  // Ten numbers take about 29 draws on average. The order follows from the generator's sequence
  // alone, so changing how many draws are made would change the order that a given seed yields.
  while (Count() < n) {
    const int r = static_cast<int>(random.bounded(static_cast<quint32>(n)));
    if (drawn[static_cast<size_t>(r)]) continue;
    drawn[static_cast<size_t>(r)] = true;
    Add(r);
  }
}

// Appends without clearing, so a second list adds to the first. "5;3;x" gives three records with
// the values 5, 3 and 0.
void TArrayInt::ReadCounts(const QString& list, const QString& separator) {
  QString rest = list.trimmed();
  while (!rest.isEmpty()) Add(ElementValue(CutBefore(rest, separator)));
}

template <typename Setter>
static void ReadElements(TArrayInt& array, const QString& list, const QString& separator, Setter set) {
  QString rest = list.trimmed();
  if (rest.isEmpty() || array.Count() == 0) return;
  // Stops at the shorter of the two: with three records, "2;4" leaves the third unchanged, and
  // surplus elements are ignored.
  for (int i = 0; i < array.Count() && !rest.isEmpty(); ++i) set(i, CutBefore(rest, separator));
}

void TArrayInt::ReadTypes(const QString& list, const QString& separator) {
  ReadElements(*this, list, separator, [this](int i, const QString& e) { SetType(i, ElementValue(e)); });
}

void TArrayInt::ReadFileNames(const QString& list, const QString& separator) {
  ReadElements(*this, list, separator, [this](int i, const QString& e) { SetFileName(i, e); });
}

void TArrayInt::ReadNeedTitles(const QString& list, const QString& separator) {
  ReadElements(*this, list, separator,
               [this](int i, const QString& e) { SetNeedTitle(i, ElementValue(e) == 1); });
}

void TArrayInt::ReadFroms(const QString& list, const QString& separator) {
  ReadElements(*this, list, separator, [this](int i, const QString& e) { SetFrom(i, ElementValue(e)); });
}

void TArrayInt::ReadTos(const QString& list, const QString& separator) {
  ReadElements(*this, list, separator, [this](int i, const QString& e) { SetTo(i, ElementValue(e)); });
}
