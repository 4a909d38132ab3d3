#pragma once
// What both navigation trees share: the records that tie links to items, and the tree widget under
// them (the line format of their content files is pack/TreeLine.h).
#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <functional>

#include "pack/TreeLine.h"
#include "platform/LogicalNames.h"
#include "structure/LinkedViews.h"

class TSkStract;

// Makes the items of content lines where their shape places them.
class TTreeBuilder {
 public:
  explicit TTreeBuilder(QTreeWidget& tree) : tree_(tree) {}
  // The line's item: a new one, or the item before for a line that makes none.
  QTreeWidgetItem* Place(const RTreeLine& line);

 private:
  QTreeWidgetItem* AddUnder(QTreeWidgetItem* parent, const QString& caption);

  QTreeWidget& tree_;
  TTreeShape shape_;
  QList<QTreeWidgetItem*> items_;  // by the shape's item numbers
};

// The link records of a tree in file order; an item knows its record by its index, kept in the
// item's data.
template <class Record>
class TItemRecords {
 public:
  const QList<Record>& List() const { return records_; }
  void Clear() { records_.clear(); }
  // A new record for the item, or the link of its record replaced.
  void Attach(QTreeWidgetItem* item, const QString& link) {
    if (const int known = IndexOf(item); known >= 0) {
      records_[known].link = link;
      return;
    }
    item->setData(0, kRecordRole, static_cast<int>(records_.size()));
    Record record;
    record.link = link;
    record.item = item;
    records_.append(record);
  }
  const Record* Of(const QTreeWidgetItem* item) const {
    const int index = IndexOf(item);
    return index >= 0 ? &records_[index] : nullptr;
  }
  // The item of the first record whose link names the same file: case and the kind of separator
  // do not count ("content/ch2.htm" is "content\ch2.htm").
  QTreeWidgetItem* FindByLink(const QString& link) const {
    for (const Record& record : records_)
      if (platform::SameFileName(record.link, link)) return record.item;
    return nullptr;
  }

 private:
  static constexpr int kRecordRole = Qt::UserRole + 1;
  static int IndexOf(const QTreeWidgetItem* item) {
    const QVariant index = item ? item->data(0, kRecordRole) : QVariant();
    return index.isValid() ? index.toInt() : -1;
  }
  QList<Record> records_;
};

// The single-column tree widget under both trees.
class TSkTreeWidget : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TSkTreeWidget(QWidget* parent);

  // Builds the items of content lines; each non-empty link is handed over with its line's item.
  using LinkSink = std::function<void(QTreeWidgetItem* item, const QString& link)>;
  void BuildContent(const QStringList& lines, const LinkSink& linkFound);
  // Items on all levels.
  int ItemCount() const;
  // The item's position counted over the items of all levels from 0, collapsed or not.
  int AbsoluteIndex(const QTreeWidgetItem* item) const;
  void ForEachItem(const std::function<void(QTreeWidgetItem*)>& visit) const;
  // Expands the item's ancestors from the top down and scrolls the item into view.
  void BringIntoView(QTreeWidgetItem* item);
  void SetExpandButtonsShown(bool on);
  bool ExpandButtonsShown() const { return expandButtons_; }
  void SetBorder(bool on);
  // The named html view follows this tree from now on, told so by its method for this kind of tree.
  using ViewFollows = void (ISkLinkedView::*)(QObject* tree);
  void LinkHtml(TSkStract& stract, const QString& htmlName, ViewFollows follows);
  QString CurrentCaption() const;

 protected:
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

 private:
  bool expandButtons_ = true;
};

// Repaints of a widget stop while it lives (begin-update / end-update). Afterwards the widget
// paints again as its window does: a window that suspended its own painting meanwhile (while it is
// built) takes the widget with it when it resumes.
class TUpdateSuspender {
 public:
  explicit TUpdateSuspender(QWidget& widget)
      : widget_(widget), wasSuspended_(widget.testAttribute(Qt::WA_ForceUpdatesDisabled)) {
    widget_.setUpdatesEnabled(false);
  }
  ~TUpdateSuspender() { widget_.setUpdatesEnabled(!wasSuspended_); }
  TUpdateSuspender(const TUpdateSuspender&) = delete;
  TUpdateSuspender& operator=(const TUpdateSuspender&) = delete;

 private:
  QWidget& widget_;
  bool wasSuspended_;  // by an outer suspender of this widget
};
