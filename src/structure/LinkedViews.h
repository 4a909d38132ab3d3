#pragma once
// How an HTML view and the trees or labels it follows reach each other without knowing each
// other's classes (trees and labels live below the HTML view in the library order).
#include <QString>

class QLabel;
class QObject;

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

// An html view, as the trees and labels that name it attach themselves to it.
class ISkLinkedView {
 public:
  virtual ~ISkLinkedView() = default;
  // The trees the view keeps in step with the page shown (ISkLinkedTree); an extended tree is served
  // before a plain one.
  virtual void SetLinkTreeEx(QObject* tree) = 0;
  virtual void SetLinkTree(QObject* tree) = 0;
  // The label that shows the title of the page shown.
  virtual void SetTitleLabel(QLabel* label) = 0;
};

// The visit history a history menu lists (an html view's pages, a plain tree's nodes); entry 0 is
// the newest. The engine reaches it by the kind it found the target among.
class ISkHistorySource {
 public:
  virtual ~ISkHistorySource() = default;
  virtual int HistoryCount() const = 0;
};

// An html view's pages: the index of the page shown, and each page's title and file.
class ISkHtmlHistory : public ISkHistorySource {
 public:
  virtual int HistoryIndex() const = 0;
  virtual QString HistoryTitle(int index) const = 0;
  virtual QString HistoryFile(int index) const = 0;
};

// A plain tree's visited nodes: the position counts back from the newest visit; a visited node
// may be gone since.
class ISkTreeHistory : public ISkHistorySource {
 public:
  virtual int HistoryPos() const = 0;
  virtual QString HistoryCaption(int index) const = 0;
  virtual bool HistoryNodeExists(int index) const = 0;
  virtual bool IsHistoryNodeSelected(int index) const = 0;
};
