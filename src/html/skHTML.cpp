#include "html/skHTML.h"

#include <QMouseEvent>
#include <QTimer>

#include "controls/ControlKeys.h"
#include "controls/skLabel.h"
#include "html/LinkRules.h"
#include "html/PackUrl.h"
#include "pack/gPack.h"
#include "platform/LogicalNames.h"
#include "structure/skPopMenu.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {

using H = TSkHtml;

const KeyTable<H>& HtmlKeys() {
  static const KeyTable<H> keys{
      {QStringLiteral("anchor"), AnchorKey<H>},
      {QStringLiteral("action"), [](H& h, TSkStract&, const QString& v) { h.ActionPrefix = v; }},
      {QStringLiteral("move_cursor"),
       [](H& h, TSkStract&, const QString& v) { h.SetDragScroll(ParseBool(v, false)); }},
      {QStringLiteral("load"), [](H& h, TSkStract&, const QString& v) { h.LoadFile(v); }},
      {QStringLiteral("menu"),
       [](H& h, TSkStract& s, const QString& v) { h.SetContextMenu(s.Get<TSkPopMenu>(v)); }},
      {QStringLiteral("color"),
       [](H& h, TSkStract&, const QString& v) { h.SetDefaultBackground(ParseColor(v)); }},
      {QStringLiteral("link_tree_ex"),
       [](H& h, TSkStract& s, const QString& v) { h.SetLinkTreeEx(s.GetComponent(v, Kind::TreeEx)); }},
      {QStringLiteral("link_tree"),
       [](H& h, TSkStract& s, const QString& v) { h.SetLinkTree(s.GetComponent(v, Kind::Tree)); }},
      {QStringLiteral("label_title"),
       [](H& h, TSkStract& s, const QString& v) { h.SetTitleLabel(s.Get<TSkLabel>(v)); }},
      {QStringLiteral("font_name"), FontNameKey<H>},
      {QStringLiteral("font_size"), FontSizeKey<H>},
      {QStringLiteral("move"),
       [](H& h, TSkStract&, const QString& v) { h.SetMovesWindow(ParseBool(v, false)); }},
  };
  return keys;
}

}  // namespace

TSkHtml::PictureWindowSeam TSkHtml::PictureWindowOpener([](const QString&, const QString&) { return false; });

TSkHtml::TSkHtml(QWidget* parent) : THtmlEx(parent) {
  connect(this, &THtmlEx::historyChanged, this, &TSkHtml::ShowHistoryTitle);
}

const KeyTable<TSkHtml>& TSkHtml::Keys() { return HtmlKeys(); }

void TSkHtml::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

QVariantMap TSkHtml::DumpFacts() const {
  return {{QStringLiteral("file"), CurrentFile()}, {QStringLiteral("title"), DocumentTitle()}};
}

void TSkHtml::SetDragScroll(bool on) {
  dragScroll_ = on;
  SetNoSelect(on);
}

void TSkHtml::SetLinkTreeEx(QObject* tree) { linkTreeEx_ = tree; }

void TSkHtml::SetLinkTree(QObject* tree) { linkTree_ = tree; }

void TSkHtml::SetTitleLabel(QLabel* label) { titleLabel_ = label; }

// ---- links

bool TSkHtml::HandleLinkClick(const QString& src) {
  const RLinkDecision decision = DecideLinkClick(src, {ActionPrefix, PictureWindow, CurrentFile()});
  if (!decision.action.isEmpty()) SendAction(decision.action);
  if (decision.openPictureWindow) OpenPictureWindow(CurrentFile(), src);
  if (!decision.syncTreeFile.isEmpty()) SyncTrees(decision.syncTreeFile);
  // A failing shell request is ignored.
  if (!decision.shellOpen.isEmpty()) ShellOpen(decision.shellOpen, QString(), QStringLiteral("open"));
  return decision.handled;
}

void TSkHtml::SendAction(const QString& action) {
  if (!OnAction) return;
  RHelpAction help;
  help.action = action;
  OnAction(help);
}

// The click arrives inside a message of the page; a modal window's event loop opened there would
// hold back the engine's messages, those of the window's own view included, until it closed.
void TSkHtml::OpenPictureWindow(const QString& document, const QString& picture) {
  QTimer::singleShot(0, this, [this, document, picture] {
    if (!PictureWindowOpener(document, picture)) SendAction(PrefixedAction(ActionPrefix, picture));
  });
}

QString TSkHtml::ShowPicture(const QString& documentPath, const QString& pictureName) {
  const QString resolved = ResolveDiskPath(pictureName, platform::FolderOfName(documentPath));
  LoadLines({PictureDocumentLine(resolved)});
  return resolved;
}

// ---- the tree and the label that follow the page

ISkLinkedTree* TSkHtml::FollowedTree() const {
  QObject* tree = linkTreeEx_ ? linkTreeEx_.data() : linkTree_.data();
  return dynamic_cast<ISkLinkedTree*>(tree);
}

// Names are made absolute against the program folder (the folder the original ran in); a name
// that is not found there is taken relative to the page shown, for both kinds of tree, so that
// a relative link of a chapter in a subfolder selects its node. Whether the name is found is
// asked of its file part: a link to an anchor of a page ("ch1.htm#part2") names no file itself.
void TSkHtml::SyncTrees(const QString& fileName) {
  ISkLinkedTree* tree = FollowedTree();
  if (!tree) return;
  const QString filePart = fileName.section(QLatin1Char('#'), 0, 0);
  const QString folder = PackFileExists(ResolveDiskPath(filePart, ProgramFolder()))
                             ? ProgramFolder()
                             : platform::FolderOfName(CurrentFile());
  const QString link = StripProgramFolder(ResolveDiskPath(fileName, folder));
  if (!platform::SameFileName(link, tree->CurrentLink())) tree->SelectLink(link);
}

void TSkHtml::ShowHistoryTitle() {
  if (titleLabel_ && History().IsValidIndex(HistoryIndex()))
    titleLabel_->setText(History().Entry(HistoryIndex()).title);
  SyncScrollBars();
}

// ---- the mouse

void TSkHtml::ViewerMousePressed(const QMouseEvent& event) {
  if (movesWindow_) return HandPressToWindow(this, event.button());
  if (!dragScroll_) return;
  press_ = event.position().toPoint();
  dragging_ = true;
}

// The press point stays, so the page keeps moving while the pointer is held away from it, the
// faster the farther.
void TSkHtml::ViewerMouseMoved(const QMouseEvent& event) {
  if (!dragging_) return;
  const QPoint at = event.position().toPoint();
  ScrollPageTo(HorzPosition() + (press_.x() - at.x()) / 10, DocPosition() + (press_.y() - at.y()) / 10);
}

void TSkHtml::ViewerMouseReleased(const QMouseEvent&) { dragging_ = false; }
