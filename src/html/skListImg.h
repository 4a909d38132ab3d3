#pragma once
// TListImg, the thumbnail strip of structure files: a row of thumbnails drawn as HTML, one of them
// selected, moved by its arrows, the arrow keys and two buttons it takes over; every selection
// runs the strip's action with the item's name.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <tuple>

#include "controls/ControlKeys.h"
#include "html/StripPage.h"

class QKeyEvent;
class TSkButton;
class TSkHtml;

class TListImg : public QWidget, public TSkActionControl {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::ListImg;
  explicit TListImg(QWidget* parent);

  TSkHtml* StripView() const { return stripView_; }
  bool ScrollBarOn = false;
  bool Centered = false;
  QString CurrentName;
  int CurrentIndex = 0;
  QPointer<TSkButton> NextButton;
  QPointer<TSkButton> PrevButton;
  QList<RStripItem> StripItems;
  QString NextImage;
  QString PrevImage;
  QString NextImageEnd;
  QString PrevImageStart;
  std::function<void(const RHelpAction&)> OnAction;  // where the selection's action goes; may be empty

  void LoadList(const QString& fileName);
  // The page opens scrolled to that horizontal position.
  void BuildHtml(int horzPosition = 0);
  void SelectIndex(int index);
  void SelectName(const QString& name);
  // The last item of that name; -1 when none.
  int IndexOfName(const QString& name) const;
  void UpdateStripButtons();
  void SetScrollBarOn(bool on);
  // The button's click moves the selection instead of running the button's own action.
  void SetNextButton(TSkStract& stract, TSkButton* button);
  void SetPrevButton(TSkStract& stract, TSkButton* button);
  // "next", "prev" or an item's name, as the view reports a link.
  void StripLink(const RHelpAction& link);
  // Onto a link (the href as the page writes it) or off one (empty).
  void HoverLink(const QString& href);
  // The hint of the first item of that name; empty when none.
  QString HintOf(const QString& name) const;

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TListImg>& Keys();
  std::optional<RHelpAction> EventAction(TSkStract&) override { return std::nullopt; }
  QString DisplayText() const override { return CurrentName; }
  QVariantMap DumpFacts() const override;

 private:
  void MoveSelection(int step);
  void StripKeyDown(const QKeyEvent& event);
  QPointer<TSkButton> TakeOverButton(TSkStract& stract, TSkButton* button, int step);

  TSkHtml* stripView_;
};
