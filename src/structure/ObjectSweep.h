#pragma once
// The order the object pass builds in. The sweep runs over the entries left after the form and
// menu passes, keeping its position as an index into that shrinking list: an entry on the page (no
// master, or the form's) is built where the sweep reaches it, and every container it makes takes
// its children at once, in file order and depth first. What no sweep reaches stays unplaced, and
// what lies deeper than kMaxNesting containers is not built.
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

// How deep objects may lie: an object on the page is at level 1, its children at level 2. Every
// level costs each widget below it a walk up its parents (the toolkit finds a widget's window so),
// so an unbounded depth would make building quadratic in the number of objects.
inline constexpr int kMaxNesting = 100;

// What a sweep did not build, each in file order.
struct RSweepLeftovers {
  QList<RSectionEntry> unplaced;  // no master was made for them
  QList<RSectionEntry> tooDeep;   // the first level beyond kMaxNesting; what they hold goes with them
};

// Builds the entry of this index inside the container entry (kOnPage: on the page); true when
// what it built holds children.
using MakeSweptEntry = std::function<bool(int entry, int container)>;

// Builds the entries in sweep order; returns those it did not build. formName is the last form
// section's name in lower case (empty without one).
RSweepLeftovers SweepObjects(const QList<RSectionEntry>& entries, const QString& formName,
                             const MakeSweptEntry& make);
