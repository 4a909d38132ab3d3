/*
 * Keeps the preview's toolbar buttons and zoom selector consistent with each other, reading and
 * changing them through controls_. The pressed buttons are themselves the state: ClickMode derives
 * the meaning of a click from them, and SettleLayout derives the zoom choice and the number of
 * pages. The Show and Fit methods set buttons and selector first and then call Relayout, so that
 * the new layout is computed from the finished choice.
 */
#include "printing/PreviewToolbar.h"

#include "structure/Cursors.h"

using enum PreviewTool;

void TPreviewToolbar::Arrange() {
  // The single buttons get group numbers that no pair uses. SetGroup and Press are called here
  // without asking Has, so controls_ must accept a missing button.
  controls_.SetGroup(PageNumbers, -3);
  controls_.SetGroup(PrintZoom, -2);
  if (GroupBoth(OnePage, TwoPages, 2)) controls_.Press(OnePage, true);
  GroupBoth(FitPage, FitWidth, 3);
  if (GroupBoth(ZoomMode, MoveMode, 1)) {
    controls_.Press(ZoomMode, true);
    controls_.SetPageCursors(kCursorZoom);
  }
  controls_.SetGroup(Orientation, -1);
}

void TPreviewToolbar::ChooseZoomMode() { ChooseMode(ZoomMode, MoveMode, kCursorZoom); }

void TPreviewToolbar::ChooseMoveMode() { ChooseMode(MoveMode, ZoomMode, kCursorHandOpened); }

void TPreviewToolbar::ShowPrintZoomMode(bool on) {
  controls_.Press(PrintZoom, on);
  // Pressed even when print-size mode is turned off, so that ClickMode can then answer Zoom. While
  // PrintZoom is down it is tested first and wins.
  controls_.Press(ZoomMode, true);
  controls_.SetPageCursors(kCursorZoom);
}

// Without the print-size button no mode of the page works.
PageClick TPreviewToolbar::ClickMode() const {
  if (!controls_.Has(PrintZoom)) return PageClick::None;
  if (controls_.Pressed(PrintZoom)) return PageClick::PrintScale;
  if (controls_.Pressed(ZoomMode)) return PageClick::Zoom;
  if (controls_.Pressed(MoveMode)) return PageClick::Drag;
  return PageClick::None;
}

void TPreviewToolbar::ShowOnePage() { ShowLayout(OnePage, TwoPages); }

void TPreviewToolbar::ShowTwoPages() { ShowLayout(TwoPages, OnePage); }

void TPreviewToolbar::FitWholePage() { Fit(FitPage, FitWidth, kZoomWholePage); }

void TPreviewToolbar::FitPageWidth() { Fit(FitWidth, FitPage, kZoomPageWidth); }

RToolbarLayout TPreviewToolbar::SettleLayout(double manualZoom) {
  KeepOneLayoutPressed();
  const bool hasSelector = controls_.HasSelector();
  if (hasSelector && controls_.SelectorIndex() == -1) controls_.SetSelectorIndex(kZoomWholePage);
  const int index = hasSelector ? controls_.SelectorIndex() : kZoomWholePage;
  // Whole page and page width show one page, so either choice ends the two-page view. ShowLayout
  // selects kZoomManual first for this reason.
  if (hasSelector && (index == kZoomWholePage || index == kZoomPageWidth) && HasBoth(OnePage, TwoPages)) {
    controls_.Press(OnePage, true);
    controls_.Press(TwoPages, false);
  }
  return {{hasSelector, index, manualZoom}, ShowsTwoPages()};
}

// First and last follow previous and next only where both of the pair exist.
void TPreviewToolbar::ShowNavigation(int currentPage, int pageCount) {
  const RNavigation navigation = NavigationOf(currentPage, pageCount);
  controls_.Enable(NextPage, navigation.next);
  controls_.Enable(PrevPage, navigation.previous);
  if (HasBoth(FirstPage, PrevPage)) controls_.Enable(FirstPage, navigation.first);
  if (HasBoth(LastPage, NextPage)) controls_.Enable(LastPage, navigation.last);
  controls_.Enable(GoToPage, navigation.goTo);
}

bool TPreviewToolbar::HasBoth(PreviewTool one, PreviewTool other) const {
  return controls_.Has(one) && controls_.Has(other);
}

// A pair is grouped only when both of it exist.
bool TPreviewToolbar::GroupBoth(PreviewTool one, PreviewTool other, int group) {
  if (!HasBoth(one, other)) return false;
  controls_.SetGroup(one, group);
  controls_.SetGroup(other, group);
  return true;
}

void TPreviewToolbar::ChooseMode(PreviewTool chosen, PreviewTool released, int cursor) {
  controls_.SetPageCursors(cursor);
  controls_.Press(chosen, true);
  controls_.Press(released, false);
  // ClickMode tests PrintZoom before the other modes, so leaving it down would hide the chosen
  // one.
  controls_.Press(PrintZoom, false);
}

// With a selector the pages are laid out at the manual zoom before the buttons change.
void TPreviewToolbar::ShowLayout(PreviewTool shown, PreviewTool hidden) {
  if (controls_.HasSelector()) {
    controls_.SetSelectorIndex(kZoomManual);
    controls_.Relayout();
    controls_.Relayout();
  }
  controls_.Press(FitPage, false);
  controls_.Press(FitWidth, false);
  controls_.Press(hidden, false);
  controls_.Press(shown, true);
  // Must follow both presses: SettleLayout presses OnePage when it finds neither button down.
  controls_.Relayout();
}

// OnePage is not pressed here: once TwoPages is released, KeepOneLayoutPressed presses it at the
// next SettleLayout.
void TPreviewToolbar::Fit(PreviewTool chosen, PreviewTool released, int selectorIndex) {
  controls_.Press(chosen, true);
  controls_.Press(released, false);
  controls_.Press(TwoPages, false);
  controls_.SetSelectorIndex(selectorIndex);
  controls_.Relayout();
  controls_.Relayout();
}

void TPreviewToolbar::KeepOneLayoutPressed() {
  // Without both layout buttons the fit buttons are not matched to the selector either.
  if (!HasBoth(OnePage, TwoPages)) return;
  if (!controls_.Pressed(OnePage) && !controls_.Pressed(TwoPages)) controls_.Press(OnePage, true);
  FitButtonsFollowSelector();
}

// While one page shows, the fit buttons say which fit the selector chose.
void TPreviewToolbar::FitButtonsFollowSelector() {
  if (!controls_.HasSelector() || !HasBoth(FitPage, FitWidth) || controls_.Pressed(TwoPages)) return;
  const int index = controls_.SelectorIndex();
  // Any other index, such as 4 for 50%, releases both fit buttons.
  controls_.Press(FitPage, index == kZoomWholePage);
  controls_.Press(FitWidth, index == kZoomPageWidth);
}
