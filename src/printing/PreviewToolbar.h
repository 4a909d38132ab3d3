#pragma once
// The rules of the preview's toolbar: the groups its buttons join, which tool presses or releases
// which, what the navigation buttons allow at a page, where the zoom selector stands and the page
// cursor of each click mode. The window's controls stand behind an interface, so the rules are
// tested against a fake toolbar.
#include "printing/PreviewLayout.h"
#include "printing/PreviewTools.h"

// The toolbar's controls as the window found them in its structure file. Any of them may be
// missing: a missing button reads as released, and a change to a missing control is dropped.
class IPreviewToolbarControls {
 public:
  virtual ~IPreviewToolbarControls() = default;
  virtual bool Has(PreviewTool tool) const = 0;
  virtual bool Pressed(PreviewTool tool) const = 0;
  virtual void Press(PreviewTool tool, bool down) = 0;
  virtual void Enable(PreviewTool tool, bool on) = 0;
  // Buttons of one positive group release each other; a negative group is a toggle of its own.
  virtual void SetGroup(PreviewTool tool, int group) = 0;
  virtual bool HasSelector() const = 0;
  // The zoom selector's item; -1 while none is chosen.
  virtual int SelectorIndex() const = 0;
  // A change the window makes itself: it runs no action.
  virtual void SetSelectorIndex(int index) = 0;
  // The cursor of both page boxes, one of structure/Cursors.h.
  virtual void SetPageCursors(int cursor) = 0;
  // Lays the pages out again, which settles the toolbar first (TPreviewToolbar::SettleLayout).
  virtual void Relayout() = 0;
};

// What a press on the first page does.
enum class PageClick { None, PrintScale, Zoom, Drag };

// What the toolbar asks of the page layout.
struct RToolbarLayout {
  RZoomChoice zoom;
  bool twoPages = false;
};

class TPreviewToolbar {
 public:
  explicit TPreviewToolbar(IPreviewToolbarControls& controls) : controls_(controls) {}

  // The groups of the buttons just found; where both of a pair exist, one page is shown and zoom
  // mode is chosen.
  void Arrange();

  // The click modes: zoom and move release each other and print size; print size keeps zoom mode
  // pressed beside it.
  void ChooseZoomMode();
  void ChooseMoveMode();
  void ShowPrintZoomMode(bool on);
  PageClick ClickMode() const;

  // One or two pages at the manual zoom, and the fits, which show one page.
  void ShowOnePage();
  void ShowTwoPages();
  void FitWholePage();
  void FitPageWidth();
  bool ShowsTwoPages() const { return controls_.Pressed(PreviewTool::TwoPages); }

  // Before each layout: one of one and two pages stays pressed, the fit buttons follow the
  // selector, an empty selector chooses the whole page, and a fit shows one page.
  RToolbarLayout SettleLayout(double manualZoom);

  // The navigation buttons for that page of pageCount.
  void ShowNavigation(int currentPage, int pageCount);

 private:
  bool HasBoth(PreviewTool one, PreviewTool other) const;
  bool GroupBoth(PreviewTool one, PreviewTool other, int group);
  void ChooseMode(PreviewTool chosen, PreviewTool released, int cursor);
  void ShowLayout(PreviewTool shown, PreviewTool hidden);
  void Fit(PreviewTool chosen, PreviewTool released, int selectorIndex);
  void KeepOneLayoutPressed();
  void FitButtonsFollowSelector();

  IPreviewToolbarControls& controls_;
};
