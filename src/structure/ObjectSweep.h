#pragma once
// The order the object pass builds in. The sweep runs over the entries left after the form and
// menu passes, keeping its position as an index into that shrinking list: an entry on the page (no
// master, or the form's) is built where the sweep reaches it, and every container it makes takes
// its children at once, in file order and depth first. What no sweep reaches stays unplaced.
#include <QList>
#include <QString>
#include <functional>

// A section of the structure file and the master it names.
struct RSectionEntry {
  QString name;
  QString master;
};

// The container argument of an entry built on the page.
inline constexpr int kOnPage = -1;

// Builds the entry of this index inside the container entry (kOnPage: on the page); true when
// what it built holds children.
using MakeSweptEntry = std::function<bool(int entry, int container)>;

// Builds the entries in sweep order; returns those it did not place, in file order. formName is
// the last form section's name in lower case (empty without one).
QList<RSectionEntry> SweepObjects(const QList<RSectionEntry>& entries, const QString& formName,
                                  const MakeSweptEntry& make);
