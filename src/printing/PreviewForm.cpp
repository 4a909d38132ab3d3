/*
 * Shows the recorded pages of an HTML view in a scrolling window with a toolbar, and prints them.
 * The constructor builds the controls from a structure file, records the pages and only then looks
 * up the toolbar; commands arrive by name and run through one table. A change of orientation,
 * print scale or page numbers needs a new recording from FormatPages. FormResize then places the
 * panels and ShowPage picks the page, while the page boxes render when they are painted.
 * FormCloseQuery takes the window apart once and drops pages_, so code that can run afterwards has
 * to test its pointers.
 */
#include "printing/PreviewForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "controls/ScrollBox.h"
#include "controls/skComboBox.h"
#include "controls/skLabel.h"
#include "controls/skSpeedButton.h"
#include "controls/skSpinEdit.h"
#include "html/uHTMLEx.h"
#include "printing/Gopage.h"
#include "printing/PageRangeChoice.h"
#include "printing/PageRecorder.h"
#include "printing/PreviewLayout.h"
#include "printing/PrintStatusForm.h"
#include "printing/SystemPrinter.h"
#include "structure/CommandTable.h"
#include "structure/Cursors.h"
#include "structure/skUseStract.h"

namespace {

const char kTag[] = "tag";  // the orientation button's state: 1 while the paper lies landscape

QWidget* MakePanel(QWidget* parent, const QRect& place, QPalette::ColorRole colour) {
  auto* panel = new QWidget(parent);
  panel->setGeometry(place);
  QPalette colours = panel->palette();
  // The application's colour for the given role becomes the panel's own background colour, which
  // setAutoFillBackground then paints.
  colours.setColor(QPalette::Window, QApplication::palette().color(colour));
  panel->setPalette(colours);
  panel->setAutoFillBackground(true);
  return panel;
}

}  // namespace

void DrawPageNumber(QPainter& canvas, int pageNumber, int pageWidth, double printScale) {
  QFont font(QStringLiteral("Arial"));
  // Eight points on paper, whatever the resolution of the device below the canvas.
  font.setPointSizeF(8.0 * kCanvasUnitsPerInch / canvas.device()->logicalDpiY());
  canvas.setFont(font);
  canvas.setPen(Qt::black);
  canvas.setBackgroundMode(Qt::TransparentMode);
  const QString text = QString::number(pageNumber);
  const QFontMetricsF metrics(font, canvas.device());
  const double width = metrics.horizontalAdvance(text);
  const RPageNumberPlace place = PlacePageNumber(pageWidth, width, printScale);
  // drawText wants the left end of the baseline, so the width is taken off the right edge and the
  // ascent added to the top.
  canvas.drawText(QPointF(place.right - width, place.top + metrics.ascent()), text);
}

// ---- page boxes

TPageBox::TPageBox(TfrmPreviewForm& form, int index, QWidget* parent)
    : QWidget(parent), form_(form), index_(index) {
  // Qt does not clear the box before painting, so paintEvent has to cover all of it; its first
  // fill does so even when no page follows.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPageBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  const TPageRecorder* pages = form_.Pages();
  // Null once the form has closed; a late paint then leaves only the background.
  if (!pages) return;
  if (index_ == 1 && !form_.Toolbar().ShowsTwoPages()) return;
  const int page = form_.CurrentPage + index_;
  // With two pages shown, the right box can lie past the end: with 3 pages and CurrentPage 2 it
  // would be index 3 and stays blank.
  if (page >= pages->PageCount()) return;
  // Rendering a page is slow compared with copying an image, so the picture is kept until the
  // recording, the page or the size of the box changes.
  if (shownGeneration_ != pages->Generation() || shownPage_ != page || shown_.size() != size()) {
    shown_ = pages->RenderPage(page, size(), true);
    shownGeneration_ = pages->Generation();
    shownPage_ = page;
  }
  painter.drawImage(0, 0, shown_);
}

void TPageBox::mousePressEvent(QMouseEvent* event) {
  // Only the left page answers the mouse: ZoomAt measures the click against page1Panel_.
  if (index_ == 0) form_.PageMouseDown(event->button(), event->position().toPoint());
}

void TPageBox::mouseMoveEvent(QMouseEvent* event) {
  if (index_ == 0) form_.PageMouseMove(event->position().toPoint());
}

void TPageBox::mouseReleaseEvent(QMouseEvent*) {
  if (index_ == 0) form_.PageMouseUp();
}

// ---- construction

TfrmPreviewForm::TfrmPreviewForm(QWidget* owner, THtmlEx* view)
    : TSkForm(owner), viewer_(view), pages_(std::make_unique<TPageRecorder>(SystemPrinter())) {
  setWindowTitle(QStringLiteral("Предварительный просмотр"));
  resize(783, 540);
  structure_ = std::make_unique<TSkStract>(this, QStringLiteral("struct_print.txt"));
  structure_->SetBuiltInStructure(QStringLiteral(":/builtin/struct_print.txt"));
  structure_->LoadStructure();
  structure_->Activate();
  // From here on the controls' commands come to this form.
  structure_->SetOwnerCallback([this](const RHelpAction& action) { HandlePreviewCommand(action); });
  scrollBox_ = structure_->Get<TSkScrollBox>(QStringLiteral("ScrollBox"));
  // Without the scroll box there is nowhere to show the pages.
  if (!scrollBox_ || !viewer_) {
    cancelled_ = true;
    return;
  }
  CreatePageArea();
  // True when formatting was cancelled; PreviewHtml then does not show the form.
  cancelled_ = FormatPages();
  FindToolbar();
  PrintZoomMode = false;
  ShowPage(0);
  UpdateNavigation();
  ShowPrintZoom();
}

TfrmPreviewForm::~TfrmPreviewForm() {
  // The hook belongs to the view, which can outlive this form.
  if (viewer_) SetOnPrintHeader(*viewer_, nullptr);
  structure_.reset();  // while the window it built is still whole
}

void TfrmPreviewForm::CreatePageArea() {
  pageArea_ = MakePanel(scrollBox_->Page(), QRect(0, 0, 553, 353), QPalette::Dark);
  page1Panel_ = MakePanel(pageArea_, QRect(44, 32, 209, 265), QPalette::Base);
  page1Box_ = new TPageBox(*this, 0, page1Panel_);
  page2Panel_ = MakePanel(pageArea_, QRect(260, 32, 209, 265), QPalette::Base);
  page2Panel_->hide();
  page2Box_ = new TPageBox(*this, 1, page2Panel_);
  for (TPageBox* box : {page1Box_.data(), page2Box_.data()}) {
    box->setGeometry(box->parentWidget()->rect());
    // The filter gives each box the size of its panel again whenever the panel is resized.
    box->parentWidget()->installEventFilter(this);
  }
  pageArea_->show();
  page1Panel_->show();
}

void TfrmPreviewForm::FindToolbar() {
  // A tool missing from the structure file leaves a null here. The helpers below pass over it, so
  // a shortened toolbar still works.
  for (int tool = 0; tool < kPreviewToolCount; ++tool)
    buttons_[tool] = qobject_cast<TSkSpeedButton*>(
        structure_->FindSpeedButtonByAction(PreviewToolCommand(PreviewTool(tool))));
  numberLabel_ =
      qobject_cast<TSkLabel*>(structure_->FindSilently(QStringLiteral("label_number"), Kind::Label));
  zoomLabel_ = qobject_cast<TSkLabel*>(structure_->FindSilently(QStringLiteral("label_zoom"), Kind::Label));
  printZoomLabel_ =
      qobject_cast<TSkLabel*>(structure_->FindSilently(QStringLiteral("label_zoom_print"), Kind::Label));
  // The captions as loaded are format strings and must be read before the first ShowPage or
  // FormResize that finds the labels, because those write finished text over them.
  NumberFormat = numberLabel_ ? numberLabel_->FullCaption() : QString();
  ZoomFormat = zoomLabel_ ? zoomLabel_->FullCaption() : QString();
  PrintZoomFormat = printZoomLabel_ ? printZoomLabel_->FullCaption() : QString();
  toolbar_.Arrange();

  zoomSelector_ = qobject_cast<TSkComboBox*>(structure_->FindComboByAction(QStringLiteral("zoom")));
  if (zoomSelector_) {
    // Filling the list must not send out the selector's signals as if the user had chosen a zoom.
    const QSignalBlocker quiet(zoomSelector_);
    zoomSelector_->addItems(ZoomSelectorItems());
    zoomSelector_->SetListOnly(true);
  }
}

// ---- toolbar controls

bool TfrmPreviewForm::Pressed(PreviewTool tool) const {
  // A missing button counts as not pressed.
  const TSkSpeedButton* button = Button(tool);
  return button && button->isChecked();
}

void TfrmPreviewForm::Press(PreviewTool tool, bool down) {
  if (TSkSpeedButton* button = Button(tool)) button->SetPressed(down);
}

void TfrmPreviewForm::Enable(PreviewTool tool, bool on) {
  if (TSkSpeedButton* button = Button(tool)) button->setEnabled(on);
}

void TfrmPreviewForm::SetGroup(PreviewTool tool, int group) {
  if (TSkSpeedButton* button = Button(tool)) button->SetGroup(group);
}

int TfrmPreviewForm::SelectorIndex() const { return zoomSelector_ ? zoomSelector_->currentIndex() : -1; }

void TfrmPreviewForm::SetSelectorIndex(int index) {
  if (!zoomSelector_) return;
  // Only the display follows here; the caller has set the zoom itself.
  const QSignalBlocker quiet(zoomSelector_);
  zoomSelector_->setCurrentIndex(index);
}

void TfrmPreviewForm::SetPageCursors(int cursor) {
  for (TPageBox* box : {page1Box_.data(), page2Box_.data()})
    if (box) box->setCursor(SkCursor(cursor));
}

void TfrmPreviewForm::ShowPrintZoom() {
  // The caption gives the printed size in percent, not the stored scale, which grows as the print
  // shrinks.
  if (printZoomLabel_ && viewer_)
    printZoomLabel_->SetFullCaption(FormatValues(PrintZoomFormat, {PrintSizePercent(PrintScale(*viewer_))}) +
                                    QLatin1Char('%'));
}

// ---- commands

const TCommandTable<TfrmPreviewForm>& TfrmPreviewForm::Commands() {
  // One table, built on first use, serves all forms; that is why each handler gets its form as an
  // argument and captures nothing.
  static const TCommandTable<TfrmPreviewForm> handlers{
      UnknownCommand::ShowAction,
      {
          {QStringLiteral("resize_form"), [](TfrmPreviewForm&) {}},
          {QStringLiteral("zoom"),
           [](TfrmPreviewForm& f) {
             // The second pass measures the viewport again, as its size can change when the first
             // resizes the page area and scroll bars come or go.
             f.FormResize();
             f.FormResize();
           }},
          {QStringLiteral("print"), [](TfrmPreviewForm& f) { f.PrintWithDialog(); }},
          {QStringLiteral("print_select"), [](TfrmPreviewForm& f) { f.PrintWithDialog(); }},
          {QStringLiteral("orient_page"), [](TfrmPreviewForm& f) { f.ToggleOrientation(); }},
          {QStringLiteral("first_page"),
           [](TfrmPreviewForm& f) {
             f.ShowPage(0);
             f.UpdateNavigation();
           }},
          {QStringLiteral("prev_page"),
           [](TfrmPreviewForm& f) {
             // May pass -1, and next_page may pass the page count: ShowPage puts every number
             // through ClampPage, so the handlers do not check.
             f.ShowPage(f.CurrentPage - 1);
             f.UpdateNavigation();
           }},
          {QStringLiteral("next_page"),
           [](TfrmPreviewForm& f) {
             f.ShowPage(f.CurrentPage + 1);
             f.UpdateNavigation();
           }},
          {QStringLiteral("last_page"),
           [](TfrmPreviewForm& f) {
             f.ShowPage(f.Pages()->PageCount() - 1);
             f.UpdateNavigation();
           }},
          {QStringLiteral("goto_page"), [](TfrmPreviewForm& f) { f.GoToPage(); }},
          {QStringLiteral("zoom_page"), [](TfrmPreviewForm& f) { f.toolbar_.ChooseZoomMode(); }},
          {QStringLiteral("move_page"), [](TfrmPreviewForm& f) { f.toolbar_.ChooseMoveMode(); }},
          {QStringLiteral("one_page"), [](TfrmPreviewForm& f) { f.toolbar_.ShowOnePage(); }},
          {QStringLiteral("two_page"), [](TfrmPreviewForm& f) { f.toolbar_.ShowTwoPages(); }},
          {QStringLiteral("fit_page"), [](TfrmPreviewForm& f) { f.toolbar_.FitWholePage(); }},
          {QStringLiteral("fit_width_page"), [](TfrmPreviewForm& f) { f.toolbar_.FitPageWidth(); }},
          {QStringLiteral("print_zoom"),
           [](TfrmPreviewForm& f) {
             f.PrintZoomMode = !f.PrintZoomMode;
             f.toolbar_.ShowPrintZoomMode(f.PrintZoomMode);
           }},
          {QStringLiteral("num_page"), [](TfrmPreviewForm& f) { f.TogglePageNumbers(); }},
          {QStringLiteral("print_event"), [](TfrmPreviewForm& f) { f.PrintEvenPages(); }},
          {QStringLiteral("print_no_event"), [](TfrmPreviewForm& f) { f.PrintOddPages(); }},
      }};
  return handlers;
}

QStringList TfrmPreviewForm::CommandNames() { return Commands().Names(); }

void TfrmPreviewForm::HandlePreviewCommand(const RHelpAction& action) {
  // Nothing runs while there are no pages.
  if (pages_) Commands().Run(*this, action);
}

// ---- formatting and layout

bool TfrmPreviewForm::FormatPages() {
  // True tells the callers that formatting was cancelled or could not start.
  if (!viewer_ || !pages_) return true;
  TPrnStatusForm status(this);
  status.StatusLabel()->setFont(MessageFont);
  return status.RunPreview(*viewer_, *pages_);
}

void TfrmPreviewForm::FormResize() {
  // A resize can arrive before CreatePageArea has run or after FormCloseQuery has let the parts
  // go.
  if (!scrollBox_ || !pages_ || !page1Panel_) return;
  // The toolbar settles the zoom mode and the number of pages, ChooseZoom turns the mode into a
  // factor, and LayoutPages turns the factor into rectangles. The paper comes from the recording
  // when there is one, so the panels have the shape of the pages they show.
  const RToolbarLayout toolbar = toolbar_.SettleLayout(Zoom);
  const QSize client = scrollBox_->viewport()->size();
  const int screenPixelsPerInch = logicalDpiX();
  const RPaper paper{pages_->PaperPixels(), pages_->PixelsPerInchX(), pages_->PixelsPerInchY()};
  const double zoom = ChooseZoom(toolbar.zoom, client, screenPixelsPerInch, paper);
  const RPreviewLayout layout = LayoutPages(zoom, toolbar.twoPages, client, screenPixelsPerInch, paper);
  pageArea_->resize(layout.area);
  page1Panel_->setGeometry(layout.page1);
  page2Panel_->move(layout.page2.topLeft());
  if (Has(PreviewTool::TwoPages)) {
    // The second panel is sized only while it shows; its position is kept up to date in either
    // case.
    page2Panel_->setVisible(toolbar.twoPages);
    if (toolbar.twoPages) page2Panel_->resize(layout.page2.size());
  }
  // Kept so that a later click steps on from the zoom on screen, also when that was fitted to the
  // window.
  Zoom = zoom;
  if (zoomLabel_) zoomLabel_->SetFullCaption(FormatValues(ZoomFormat, {zoom * 100}) + QLatin1Char('%'));
}

void TfrmPreviewForm::ShowPage(int page) {
  if (!pages_) return;
  const int count = pages_->PageCount();
  // CurrentPage counts from 0 and the label from 1: index 4 of 12 pages is shown as 5 and 12.
  CurrentPage = ClampPage(page, count);
  // A request past the last page refreshes the navigation buttons at once, as the page shown is
  // not the one asked for.
  if (count > 0 && page >= count) UpdateNavigation();
  if (numberLabel_) numberLabel_->SetFullCaption(FormatValues(NumberFormat, {CurrentPage + 1, count}));
  // This only asks for a repaint; the boxes fetch their pictures in paintEvent.
  for (TPageBox* box : {page1Box_.data(), page2Box_.data()})
    if (box) box->update();
}

void TfrmPreviewForm::UpdateNavigation() {
  if (pages_) toolbar_.ShowNavigation(CurrentPage, pages_->PageCount());
}

void TfrmPreviewForm::ToggleOrientation() {
  TSkSpeedButton* button = Button(PreviewTool::Orientation);
  if (!button) return;
  const bool toLandscape = button->property(kTag).toInt() == 0;
  pages_->SetOrientation(toLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  // The button shows what the recorder ended up with, not what was asked for.
  const bool landscape = pages_->Orientation() == QPageLayout::Landscape;
  button->setProperty(kTag, landscape ? 1 : 0);
  button->SetPressed(landscape);
  // After a stop the earlier recording is still there with its own paper geometry, so the layout
  // on screen still fits it.
  if (FormatPages()) return;
  FormResize();
  ShowPage(CurrentPage);
  UpdateNavigation();
}

void TfrmPreviewForm::TogglePageNumbers() {
  PageNumbers = !PageNumbers;
  Press(PreviewTool::PageNumbers, PageNumbers);
  if (!viewer_) return;
  PrintHeader header;
  if (PageNumbers)
    header = [view = viewer_](QPainter& canvas, int pageNumber, int pageWidth) {
      // The scale is read when the number is drawn, not when the hook is set, so a later change of
      // scale needs no new hook.
      DrawPageNumber(canvas, pageNumber, pageWidth, view ? PrintScale(*view) : 1);
    };
  // Switched off, an empty hook goes in, and DrawHeader then draws nothing.
  SetOnPrintHeader(*viewer_, std::move(header));
  // A recording copies the hook when it is made, so the numbers appear or vanish only with a new
  // one.
  FormatPages();
  for (TPageBox* box : {page1Box_.data(), page2Box_.data()})
    if (box) box->update();
}

// ---- mouse

void TfrmPreviewForm::PageMouseDown(Qt::MouseButton button, QPoint position) {
  // One press does one thing, decided by the toolbar's mode and not by the button alone.
  switch (toolbar_.ClickMode()) {
    case PageClick::PrintScale:
      ChangePrintScale(button);
      break;
    case PageClick::Zoom:
      ZoomAt(button, position);
      break;
    case PageClick::Drag:
      StartDrag(position);
      break;
    case PageClick::None:
      break;
  }
}

void TfrmPreviewForm::StartDrag(QPoint position) {
  PressX = position.x();
  PressY = position.y();
  Dragging = true;
  SetPageCursors(kCursorHandClosed);
}

void TfrmPreviewForm::PageMouseMove(QPoint position) {
  if (!Dragging || !scrollBox_) return;
  QScrollBar* horizontal = scrollBox_->horizontalScrollBar();
  QScrollBar* vertical = scrollBox_->verticalScrollBar();
  // Positions are relative to the page box, which moves as the area scrolls, so the press point
  // stays fixed for the whole drag. Pressed at 100 and moved to 90, the bar goes up by 10; the
  // page slides 10 to the left and the mouse is over 100 again. Updating PressX here would break
  // this.
  horizontal->setValue(horizontal->value() + PressX - position.x());
  vertical->setValue(vertical->value() + PressY - position.y());
}

void TfrmPreviewForm::PageMouseUp() {
  // The open hand comes back only after a drag, so a release in another mode leaves its cursor
  // alone.
  if (Dragging) SetPageCursors(kCursorHandOpened);
  Dragging = false;
}

void TfrmPreviewForm::ChangePrintScale(Qt::MouseButton button) {
  if (!viewer_) return;
  // Stays empty for other buttons, and when NextPrintScale has no further step; then nothing is
  // formatted again.
  std::optional<double> scale;
  if (button == Qt::RightButton) scale = NextPrintScale(PrintScale(*viewer_), false);
  if (button == Qt::LeftButton) scale = NextPrintScale(PrintScale(*viewer_), true);
  if (scale) {
    // Must come before FormatPages, because Record reads the scale from the view.
    SetPrintScale(*viewer_, *scale);
    FormatPages();
    if (page1Box_) page1Box_->update();
    UpdateNavigation();
    // A new scale can change the number of pages, so the current page is put through ClampPage
    // again and the label rewritten.
    ShowPage(CurrentPage);
  }
  ShowPrintZoom();
}

void TfrmPreviewForm::ZoomAt(Qt::MouseButton button, QPoint position) {
  // The click is kept as a fraction of the page, so the same spot can be found after the zoom and
  // brought to the middle. Clicked at 300 of 400, the fraction is 0.75; on a page 1000 wide that
  // is 750, and with a scroll box 500 wide the bar goes to 750 - 250 = 500. The scroll bar itself
  // limits values outside its range. The max keeps an empty panel from dividing by zero.
  const double fx = double(position.x()) / std::max(1, page1Panel_->width());
  const double fy = double(position.y()) / std::max(1, page1Panel_->height());
  if (button == Qt::LeftButton) Zoom = NextScreenZoom(Zoom, true);
  if (button == Qt::RightButton) Zoom = NextScreenZoom(Zoom, false);
  SetSelectorIndex(kZoomManual);
  // Has to run before the bars are set: it gives the panel its new size and the bars their new
  // range.
  FormResize();
  scrollBox_->horizontalScrollBar()->setValue(int(page1Panel_->width() * fx) - scrollBox_->width() / 2);
  scrollBox_->verticalScrollBar()->setValue(int(page1Panel_->height() * fy) - scrollBox_->height() / 2);
}

// ---- printing

void TfrmPreviewForm::PrintWithDialog() {
  QPrintDialog dialog(&pages_->Printer(), this);
  // The dialog accepts pages up to 9999 and starts with 1 to the page count; numbers past the end
  // are cut off later by PrintRange.
  const std::optional<RPageRange> chosen = ChoosePrintPages(dialog, kLastPrintablePage, pages_->PageCount());
  // The file is asked for before the status window opens, so giving up here starts no job.
  if (!chosen || !ChoosePdfFile(pages_->Printer(), this)) return;
  TPrnStatusForm status(this);
  status.StatusLabel()->setFont(MessageFont);
  TPrintJob job(*pages_);
  status.RunPrint(job, chosen->from, chosen->to);
  // Called whatever RunPrint ended with, so the pages collected before a Cancel are printed.
  job.Finish();
}

// Each page is a run of its own in one status window, so a Cancel stops every later page too.
void TfrmPreviewForm::PrintEveryOtherPage(int firstPage) {
  if (!ChoosePdfFile(pages_->Printer(), this)) return;
  TPrnStatusForm status(this);
  status.StatusLabel()->setFont(MessageFont);
  // One job for all the runs, so the pages go out as a single document.
  TPrintJob job(*pages_);
  // With 5 pages, a start at 1 gives 1, 3 and 5, and a start at 2 gives 2 and 4. A document of one
  // page has no even pages: the job stays empty and Finish sends nothing.
  for (int page = firstPage; page <= pages_->PageCount(); page += 2) status.RunPrint(job, page, page);
  job.Finish();
}

void TfrmPreviewForm::PrintOddPages() { PrintEveryOtherPage(1); }

void TfrmPreviewForm::PrintEvenPages() { PrintEveryOtherPage(2); }

void TfrmPreviewForm::GoToPage() {
  TGoPageForm dialog(this);
  dialog.lbIMessage->setFont(MessageFont);
  // At least 1, the dialog's minimum, even without pages. The limit goes in before the value, so
  // that the current page lies within it when set.
  dialog.PageNum->setMaximum(std::max(1, pages_->PageCount()));
  dialog.PageNum->setValue(CurrentPage + 1);
  if (dialog.exec() != QDialog::Accepted) return;
  ShowPage(dialog.PageNum->value() - 1);
  UpdateNavigation();
}

// ---- showing and closing

void TfrmPreviewForm::showEvent(QShowEvent* event) {
  TSkForm::showEvent(event);
  // The scroll box has its size on screen only now.
  FormResize();
  // Each showing of the window begins at the first page.
  ShowPage(0);
  UpdateNavigation();
  ShowPrintZoom();
  for (TSkSpeedButton* button : std::as_const(buttons_))
    if (button) button->update();
  if (zoomSelector_) zoomSelector_->update();
}

void TfrmPreviewForm::resizeEvent(QResizeEvent* event) {
  TSkForm::resizeEvent(event);
  FormResize();
}

bool TfrmPreviewForm::eventFilter(QObject* watched, QEvent* event) {
  // A page box fills its panel.
  if (event->type() == QEvent::Resize)
    for (TPageBox* box : {page1Box_.data(), page2Box_.data()})
      if (box && watched == box->parentWidget()) box->setGeometry(box->parentWidget()->rect());
  return TSkForm::eventFilter(watched, event);
}

void TfrmPreviewForm::done(int result) {
  // A close can pass through both done and closeEvent; closed_ lets the clean-up run only once.
  FormCloseQuery();
  TSkForm::done(result);
}

void TfrmPreviewForm::closeEvent(QCloseEvent* event) {
  FormCloseQuery();
  TSkForm::closeEvent(event);
}

void TfrmPreviewForm::FormCloseQuery() {
  if (closed_) return;
  closed_ = true;
  SuspendPainting();
  // The recorder works on the printer from SystemPrinter, which other print paths use too, so
  // landscape must not stay behind. This needs pages_ and therefore comes before the reset below.
  if (pages_ && pages_->Orientation() == QPageLayout::Landscape) {
    pages_->SetOrientation(QPageLayout::Portrait);
    FormatPages();
  }
  if (viewer_) SetOnPrintHeader(*viewer_, nullptr);
  // deleteLater and not delete, because the close may have started inside an event of one of these
  // widgets. The casts give the list a single type.
  for (QWidget* part : {static_cast<QWidget*>(page1Box_), static_cast<QWidget*>(page2Box_),
                        static_cast<QWidget*>(page1Panel_), static_cast<QWidget*>(page2Panel_),
                        static_cast<QWidget*>(pageArea_)})
    if (part) part->deleteLater();
  // From now on Pages() is null: commands no longer run and paints of the boxes still waiting for
  // deletion stop after the background.
  pages_.reset();
  // The interpreter may be running the command that closes the window; it goes with the window.
  buttons_ = {};
  zoomSelector_ = nullptr;
  numberLabel_ = zoomLabel_ = printZoomLabel_ = nullptr;
  scrollBox_ = nullptr;
}
