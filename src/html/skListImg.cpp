/*
 * Shows a strip of pictures as an HTML page in a child view and keeps one item selected. Links of
 * the page, the arrow keys and the linked buttons all lead to StripLink, which selects the item,
 * has the page rebuilt and hands an action string to OnAction. The selection is held as both
 * CurrentName and CurrentIndex, and SelectName sets the two together before it refreshes the page
 * and the buttons. A list has to be loaded first, since names and indexes outside it select
 * nothing.
 */
#include "html/skListImg.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "controls/skButton.h"
#include "html/skHTML.h"
#include "pack/gPackUtils.h"
#include "structure/Cursors.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {

using L = TListImg;

// "first*second" of the arrow keys.
std::pair<QString, QString> TwoParts(const QString& value) {
  // "a.gif*b.gif" gives "a.gif" and "b.gif"; without a star the second part is empty, and anything
  // after a second star is dropped.
  return {value.section(QLatin1Char('*'), 0, 0), value.section(QLatin1Char('*'), 1, 1)};
}

const KeyTable<L>& StripKeys() {
  // "center", "next_gif" and "prev_gif" only store values that BuildHtml reads, so when they come
  // after "load" they show at the next rebuild.
  static const KeyTable<L> keys{
      {QStringLiteral("anchor"), AnchorKey<L>},
      {QStringLiteral("action"), ActionKey<L>},
      {QStringLiteral("color"),
       [](L& l, TSkStract&, const QString& v) { l.StripView()->SetDefaultBackground(ParseColor(v)); }},
      {QStringLiteral("center"),
       [](L& l, TSkStract&, const QString& v) { l.Centered = ParseBool(v, false); }},
      {QStringLiteral("scroll"),
       [](L& l, TSkStract&, const QString& v) { l.SetScrollBarOn(ParseBool(v, false)); }},
      {QStringLiteral("load"), [](L& l, TSkStract&, const QString& v) { l.LoadList(v); }},
      {QStringLiteral("next_button"),
       [](L& l, TSkStract& s, const QString& v) { l.SetNextButton(s, s.Get<TSkButton>(v)); }},
      {QStringLiteral("prev_button"),
       [](L& l, TSkStract& s, const QString& v) { l.SetPrevButton(s, s.Get<TSkButton>(v)); }},
      {QStringLiteral("next_gif"),
       [](L& l, TSkStract&, const QString& v) { std::tie(l.NextImage, l.NextImageEnd) = TwoParts(v); }},
      {QStringLiteral("prev_gif"),
       [](L& l, TSkStract&, const QString& v) { std::tie(l.PrevImage, l.PrevImageStart) = TwoParts(v); }},
  };
  return keys;
}

}  // namespace

TListImg::TListImg(QWidget* parent) : QWidget(parent), stripView_(new TSkHtml(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(stripView_);
  // Thumbnail links come back here instead of opening the picture window.
  stripView_->PictureWindow = false;
  stripView_->OnAction = [this](const RHelpAction& link) { StripLink(link); };
  stripView_->OnHoverLink = [this](const QString& href) { HoverLink(href); };
  stripView_->OnKeyDown = [this](const QKeyEvent& event) { StripKeyDown(event); };
  stripView_->SetNoSelect(true);
  stripView_->SetPageTools(false);
  stripView_->SetShowHorzBar(true);
  stripView_->SetShowVertBar(false);
}

const KeyTable<TListImg>& TListImg::Keys() { return StripKeys(); }

void TListImg::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

QVariantMap TListImg::DumpFacts() const {
  return {{QStringLiteral("current"), CurrentName}, {QStringLiteral("items"), StripItems.size()}};
}

void TListImg::SetScrollBarOn(bool on) {
  ScrollBarOn = on;
  stripView_->SetShowHorzBar(on);
}

// ---- the list and its page

void TListImg::LoadList(const QString& fileName) {
  // The selection and the state of the buttons are not touched here; they change with the next
  // successful SelectName.
  StripItems = NormalizeList(LoadPackList(fileName));
  BuildHtml();
}

void TListImg::BuildHtml(int horzPosition) {
  // With an empty list the view keeps the page it shows.
  if (StripItems.isEmpty()) return;
  const RStripState state{StripItems, CurrentName,  CurrentIndex, Centered,
                          NextImage,  NextImageEnd, PrevImage,    PrevImageStart};
  stripView_->LoadText(StripHtml(state, PictureSource), ProgramFolder(), QPoint(horzPosition, 0));
}

// ---- the selection

void TListImg::SelectIndex(int index) {
  // Ignoring an index outside the list is what holds the selection at either end when
  // MoveSelection or StripLink steps past it.
  if (index < 0 || index >= StripItems.size()) return;
  CurrentIndex = index;
  SelectName(StripItems[index].name);
}

// The page is built anew at the scroll position it had.
void TListImg::SelectName(const QString& name) {
  const int index = IndexOfName(name);
  // A name that is not in the list changes nothing, so StripLink can pass any link through here
  // and still send it as an action.
  if (index < 0) return;
  CurrentName = name;
  CurrentIndex = index;
  BuildHtml(stripView_->HorzPosition());
  UpdateStripButtons();
}

int TListImg::IndexOfName(const QString& name) const {
  // Searched from the end, so the last of several equal names counts: in a, b, a the name a gives
  // 2.
  for (qsizetype i = StripItems.size() - 1; i >= 0; --i)
    if (StripItems[i].name == name) return static_cast<int>(i);
  return -1;
}

QString TListImg::HintOf(const QString& name) const {
  for (const RStripItem& item : StripItems)
    if (item.name == name) return item.hint;
  return {};
}

void TListImg::UpdateStripButtons() {
  // With three items, index 0 disables the previous button and index 2 the next one.
  if (PrevButton) PrevButton->setEnabled(CurrentIndex != 0);
  if (NextButton) NextButton->setEnabled(CurrentIndex < StripItems.size() - 1);
}

void TListImg::MoveSelection(int step) {
  // A step past the end leaves CurrentName as it was. The name then goes through StripLink like a
  // clicked link, so that buttons and keys run the same action as the mouse.
  SelectIndex(CurrentIndex + step);
  RHelpAction link;
  link.action = CurrentName;
  StripLink(link);
}

// ---- buttons, keys and links

QPointer<TSkButton> TListImg::TakeOverButton(TSkStract& stract, TSkButton* button, int step) {
  if (!button) return nullptr;
  // Cuts the button's clicks off from the window object, so that a press moves the strip instead
  // of also running what the window had connected.
  QObject::disconnect(button, &QAbstractButton::clicked, &stract, nullptr);
  connect(button, &QAbstractButton::clicked, this, [this, step] { MoveSelection(step); });
  return button;
}

void TListImg::SetNextButton(TSkStract& stract, TSkButton* button) {
  NextButton = TakeOverButton(stract, button, 1);
}

void TListImg::SetPrevButton(TSkStract& stract, TSkButton* button) {
  PrevButton = TakeOverButton(stract, button, -1);
}

void TListImg::StripKeyDown(const QKeyEvent& event) {
  if (event.key() == Qt::Key_Right) MoveSelection(1);
  if (event.key() == Qt::Key_Left) MoveSelection(-1);
  if (stripView_->isVisible()) stripView_->setFocus();
}

// At either end the selection stays and the action runs again for the same item.
void TListImg::StripLink(const RHelpAction& link) {
  QString text = link.action;
  // These two words stand for a step from the current item and are replaced by the name reached,
  // so the action carries an item's name.
  if (text == u"next" || text == u"prev") {
    SelectIndex(CurrentIndex + (text == u"next" ? 1 : -1));
    text = CurrentName;
  }
  // A disabled view takes no clicks or keys, so no second link starts from it while the action
  // runs. It also loses the keyboard focus, which is why the focus is set again at the end.
  stripView_->setEnabled(false);
  SelectName(text);
  RHelpAction action = link;
  // With the action text "show", the item "p3" sends "show*p3"; without an action text it sends
  // "p3".
  action.action = ActionText().isEmpty() ? text : ActionText() + QLatin1Char('*') + text;
  // Turns null if the strip is destroyed during the action; no member may be touched before it has
  // been checked.
  const QPointer<TListImg> self(this);
  if (OnAction) OnAction(action);
  if (!self) return;  // the action closed the strip's window
  stripView_->setEnabled(true);
  if (stripView_->isVisible()) stripView_->setFocus();
}

// Every view of the program shares the link cursor.
void TListImg::HoverLink(const QString& href) {
  THtmlEx::SetLinkCursor(href.isEmpty() ? kCursorHtmlLink : kCursorZoomIn);
  // A link that is no item's name, such as "next", has no hint, so the tool tip becomes empty.
  stripView_->setToolTip(href.isEmpty() ? QString() : HintOf(href));
}
