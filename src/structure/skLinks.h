#pragma once
// How an HTML view and the trees or labels it follows reach each other without knowing each
// other's classes (trees and labels live below the HTML view in the library order).
#include <QString>

// A table-of-contents tree an HTML view keeps in step with the page shown.
class ISkLinkedTree {
 public:
  virtual ~ISkLinkedTree() = default;
  // The link of the current (selected or focused) item; empty without one.
  virtual QString CurrentLink() const = 0;
  // Selects the first item whose link equals the text without regard to case and brings it into
  // view, as the view's synchronisation does (extended trees run their action, plain trees only
  // select and record history).
  virtual void SelectLink(const QString& link) = 0;
};
