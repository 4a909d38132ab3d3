// TSkHtml, the HTML view of structure files: link clicks become action strings, the linked table of
// contents and the title label follow the page shown, and the mouse can drag the page.
#pragma once
#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <functional>

#include "html/uHTMLEx.h"
#include "platform/Seam.h"
#include "structure/KeyTable.h"
#include "structure/KindRegistry.h"
#include "structure/LinkedViews.h"
#include "util/uUtils.h"

// The engine's default font, keys of every kind of view.
template <class T>
void FontNameKey(T& view, TSkStract&, const QString& value) {
  view.SetDefaultFontName(value);
}
template <class T>
void FontSizeKey(T& view, TSkStract&, const QString& value) {
  view.SetDefaultFontSize(ParseInteger(value));
}

class TSkHtml : public THtmlEx, public ISkControl, public ISkLinkedView, public ISkHtmlHistory {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::Html;
  explicit TSkHtml(QWidget* parent = nullptr);

  QString ActionPrefix;
  bool PictureWindow = true;
  std::function<void(const RHelpAction&)> OnAction;  // where link actions go; may be empty

  bool DragScroll() const { return dragScroll_; }
  void SetDragScroll(bool on);
  bool Dragging() const { return dragging_; }
  bool MovesWindow() const { return movesWindow_; }
  void SetMovesWindow(bool on) { movesWindow_ = on; }

  QObject* LinkTreeEx() const { return linkTreeEx_; }
  QObject* LinkTree() const { return linkTree_; }
  QLabel* TitleLabel() const { return titleLabel_; }
  // Also called by the keys of trees and labels that name this view.
  void SetLinkTreeEx(QObject* tree) override;
  void SetLinkTree(QObject* tree) override;
  void SetTitleLabel(QLabel* label) override;

  // True when the click is handled and the link is not followed.
  bool HandleLinkClick(const QString& src);
  void SyncTrees(const QString& fileName);
  // Shows the picture, named relative to the document's folder, alone; returns its resolved path.
  QString ShowPicture(const QString& documentPath, const QString& pictureName);

  // Opens the picture window (the main window puts it in while it lives); false when none is put in,
  // and picture links are sent as actions instead.
  using PictureWindowSeam = platform::Seam<bool(const QString& document, const QString& picture)>;
  static PictureWindowSeam PictureWindowOpener;

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkHtml>& Keys();
  std::optional<RHelpAction> EventAction(TSkStract&) override { return std::nullopt; }
  QString DisplayText() const override { return DocumentTitle(); }
  QVariantMap DumpFacts() const override;

 protected:
  bool HotSpotClicked(const QString& src) override { return HandleLinkClick(src); }
  void ViewerMousePressed(const QMouseEvent& event) override;
  void ViewerMouseMoved(const QMouseEvent& event) override;
  void ViewerMouseReleased(const QMouseEvent& event) override;

 private:
  void SendAction(const QString& action);
  void OpenPictureWindow(const QString& document, const QString& picture);
  void ShowHistoryTitle();
  ISkLinkedTree* FollowedTree() const;

  bool dragScroll_ = false;
  bool dragging_ = false;
  bool movesWindow_ = false;
  QPoint press_;
  QPointer<QObject> linkTreeEx_;
  QPointer<QObject> linkTree_;
  QPointer<QLabel> titleLabel_;

 public:
  // What history menus list.
  int HistoryCount() const override { return History().Count(); }
  int HistoryIndex() const override { return THtmlEx::HistoryIndex(); }
  QString HistoryTitle(int index) const override {
    return History().IsValidIndex(index) ? History().Entry(index).title : QString();
  }
  QString HistoryFile(int index) const override {
    return History().IsValidIndex(index) ? History().Entry(index).file : QString();
  }
};
