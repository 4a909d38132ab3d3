#include "printing/PreviewForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "printing/Gopage.h"
#include "platform/Messages.h"
#include "printing/PreviewLayout.h"
#include "printing/PrintStatusForm.h"
#include "controls/skComboBox.h"
#include "structure/CommandTable.h"
#include "structure/Cursors.h"
#include "controls/skLabel.h"
#include "controls/ScrollBox.h"
#include "controls/skSpinEdit.h"
#include "controls/skSpeedButton.h"
#include "structure/skUseStract.h"
#include "printing/skUtils.h"
#include "html/uHTMLEx.h"
#include "printing/PageRecorder.h"
#include "printing/SystemPrinter.h"

namespace {

using platform::MessageKind;

const char kTag[] = "tag";  // the orientation button's state: 1 while the paper lies landscape

QWidget* MakePanel(QWidget* parent, const QRect& place, QPalette::ColorRole colour) {
  auto* panel = new QWidget(parent);
  panel->setGeometry(place);
  QPalette colours = panel->palette();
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
  canvas.drawText(QPointF(place.right - width, place.top + metrics.ascent()), text);
}

// ---- page boxes

TPageBox::TPageBox(TfrmPreviewForm& form, int index, QWidget* parent) : QWidget(parent), form_(form), index_(index) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPageBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  const TPageRecorder* pages = form_.Pages();
  if (!pages) return;
  if (index_ == 1) {
    const TSkSpeedButton* twoPages = form_.Button(QStringLiteral("two_page"));
    if (!twoPages || !twoPages->isChecked()) return;
  }
  const int page = form_.CurrentPage + index_;
  if (page >= pages->PageCount()) return;
  if (shownGeneration_ != pages->Generation() || shownPage_ != page || shown_.size() != size()) {
    shown_ = pages->RenderPage(page, size(), true);
    shownGeneration_ = pages->Generation();
    shownPage_ = page;
  }
  painter.drawImage(0, 0, shown_);
}

void TPageBox::mousePressEvent(QMouseEvent* event) {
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
  structure_->LoadStructure();
  structure_->Activate();
  structure_->SetOwnerCallback([this](const RHelpAction& action) { HandlePreviewCommand(action); });
  scrollBox_ = structure_->Get<TSkScrollBox>(QStringLiteral("ScrollBox"));
  // Without the scroll box there is nowhere to show the pages.
  if (!scrollBox_ || !viewer_) {
    cancelled_ = true;
    return;
  }
  CreatePageArea();
  cancelled_ = FormatPages();
  FindToolbar();
  PrintZoomMode = false;
  ShowPage(0);
  UpdateNavigation();
  ShowPrintZoom();
}

TfrmPreviewForm::~TfrmPreviewForm() {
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
    box->parentWidget()->installEventFilter(this);
  }
  pageArea_->show();
  page1Panel_->show();
}

void TfrmPreviewForm::FindButton(const QString& command) {
  if (auto* button = qobject_cast<TSkSpeedButton*>(structure_->FindSpeedButtonByAction(command)))
    buttons_.insert(command, button);
}

void TfrmPreviewForm::GroupButtons(const QStringList& commands, int group) {
  if (!std::all_of(commands.begin(), commands.end(), [this](const QString& c) { return Has(c); })) return;
  for (const QString& command : commands) Button(command)->SetGroup(group);
}

void TfrmPreviewForm::FindToolbar() {
  for (const char* command : {"first_page", "prev_page", "next_page", "last_page", "goto_page", "fit_page",
                              "fit_width_page", "num_page", "print_zoom", "one_page", "two_page", "zoom_page",
                              "move_page", "orient_page"})
    FindButton(QString::fromLatin1(command));
  numberLabel_ = qobject_cast<TSkLabel*>(structure_->FindSilently(QStringLiteral("label_number"), Kind::Label));
  zoomLabel_ = qobject_cast<TSkLabel*>(structure_->FindSilently(QStringLiteral("label_zoom"), Kind::Label));
  printZoomLabel_ = qobject_cast<TSkLabel*>(structure_->FindSilently(QStringLiteral("label_zoom_print"), Kind::Label));
  NumberFormat = numberLabel_ ? numberLabel_->FullCaption() : QString();
  ZoomFormat = zoomLabel_ ? zoomLabel_->FullCaption() : QString();
  PrintZoomFormat = printZoomLabel_ ? printZoomLabel_->FullCaption() : QString();

  if (Has(QStringLiteral("num_page"))) Button(QStringLiteral("num_page"))->SetGroup(-3);
  if (Has(QStringLiteral("print_zoom"))) Button(QStringLiteral("print_zoom"))->SetGroup(-2);
  GroupButtons({QStringLiteral("one_page"), QStringLiteral("two_page")}, 2);
  if (Has(QStringLiteral("one_page")) && Has(QStringLiteral("two_page"))) Press(QStringLiteral("one_page"), true);
  GroupButtons({QStringLiteral("fit_page"), QStringLiteral("fit_width_page")}, 3);
  GroupButtons({QStringLiteral("zoom_page"), QStringLiteral("move_page")}, 1);
  if (Has(QStringLiteral("zoom_page")) && Has(QStringLiteral("move_page"))) {
    Press(QStringLiteral("zoom_page"), true);
    SetPageCursors(kCursorZoom);
  }
  if (Has(QStringLiteral("orient_page"))) Button(QStringLiteral("orient_page"))->SetGroup(-1);

  zoomSelector_ = qobject_cast<TSkComboBox*>(structure_->FindComboByAction(QStringLiteral("zoom")));
  if (zoomSelector_) {
    const QSignalBlocker quiet(zoomSelector_);
    zoomSelector_->addItems(ZoomSelectorItems());
    zoomSelector_->SetListOnly(true);
  }
}

// ---- toolbar state

TSkSpeedButton* TfrmPreviewForm::Button(const QString& command) const { return buttons_.value(command); }

bool TfrmPreviewForm::Pressed(const QString& command) const {
  const TSkSpeedButton* button = Button(command);
  return button && button->isChecked();
}

void TfrmPreviewForm::Press(const QString& command, bool down) {
  if (TSkSpeedButton* button = Button(command)) button->SetPressed(down);
}

void TfrmPreviewForm::Enable(const QString& command, bool on) {
  if (TSkSpeedButton* button = Button(command)) button->setEnabled(on);
}

// A change the window makes itself runs no action.
void TfrmPreviewForm::SetSelectorIndex(int index) {
  if (!zoomSelector_) return;
  const QSignalBlocker quiet(zoomSelector_);
  zoomSelector_->setCurrentIndex(index);
}

void TfrmPreviewForm::SetPageCursors(int cursor) {
  for (TPageBox* box : {page1Box_.data(), page2Box_.data()})
    if (box) box->setCursor(SkCursor(cursor));
}

void TfrmPreviewForm::ShowPrintZoom() {
  if (printZoomLabel_ && viewer_)
    printZoomLabel_->SetFullCaption(FormatValues(PrintZoomFormat, {PrintSizePercent(PrintScale(*viewer_))}) +
                                    QLatin1Char('%'));
}

// ---- commands

void TfrmPreviewForm::HandlePreviewCommand(const RHelpAction& action) {
  static const TCommandTable<TfrmPreviewForm> handlers{UnknownCommand::ShowAction, {
      {QStringLiteral("resize_form"), [](TfrmPreviewForm&) {}},
      {QStringLiteral("zoom"),
       [](TfrmPreviewForm& f) {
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
      {QStringLiteral("zoom_page"),
       [](TfrmPreviewForm& f) {
         f.SetPageCursors(kCursorZoom);
         f.Press(QStringLiteral("zoom_page"), true);
         f.Press(QStringLiteral("move_page"), false);
         f.Press(QStringLiteral("print_zoom"), false);
       }},
      {QStringLiteral("move_page"),
       [](TfrmPreviewForm& f) {
         f.SetPageCursors(kCursorHandOpened);
         f.Press(QStringLiteral("move_page"), true);
         f.Press(QStringLiteral("zoom_page"), false);
         f.Press(QStringLiteral("print_zoom"), false);
       }},
      {QStringLiteral("one_page"),
       [](TfrmPreviewForm& f) { f.ShowPageLayout(QStringLiteral("one_page"), QStringLiteral("two_page")); }},
      {QStringLiteral("two_page"),
       [](TfrmPreviewForm& f) { f.ShowPageLayout(QStringLiteral("two_page"), QStringLiteral("one_page")); }},
      {QStringLiteral("fit_page"),
       [](TfrmPreviewForm& f) {
         f.ShowFit(QStringLiteral("fit_page"), QStringLiteral("fit_width_page"), kZoomWholePage);
       }},
      {QStringLiteral("fit_width_page"),
       [](TfrmPreviewForm& f) {
         f.ShowFit(QStringLiteral("fit_width_page"), QStringLiteral("fit_page"), kZoomPageWidth);
       }},
      {QStringLiteral("print_zoom"),
       [](TfrmPreviewForm& f) {
         f.PrintZoomMode = !f.PrintZoomMode;
         f.Press(QStringLiteral("print_zoom"), f.PrintZoomMode);
         f.Press(QStringLiteral("zoom_page"), true);
         f.SetPageCursors(kCursorZoom);
       }},
      {QStringLiteral("num_page"), [](TfrmPreviewForm& f) { f.TogglePageNumbers(); }},
      {QStringLiteral("print_event"), [](TfrmPreviewForm& f) { f.PrintEvenPages(); }},
      {QStringLiteral("print_no_event"), [](TfrmPreviewForm& f) { f.PrintOddPages(); }},
  }};
  // Nothing runs while there are no pages.
  if (pages_) handlers.Run(*this, action);
}

void TfrmPreviewForm::ShowPageLayout(const QString& pressed, const QString& released) {
  if (zoomSelector_) {
    SetSelectorIndex(kZoomManual);
    FormResize();
    FormResize();
  }
  Press(QStringLiteral("fit_page"), false);
  Press(QStringLiteral("fit_width_page"), false);
  Press(released, false);
  Press(pressed, true);
  FormResize();
}

void TfrmPreviewForm::ShowFit(const QString& pressed, const QString& released, int selectorIndex) {
  Press(pressed, true);
  Press(released, false);
  Press(QStringLiteral("two_page"), false);
  SetSelectorIndex(selectorIndex);
  FormResize();
  FormResize();
}

// ---- formatting and layout

bool TfrmPreviewForm::FormatPages() {
  if (!viewer_ || !pages_) return true;
  if (!PrinterInstalled()) {
    platform::ShowMessage(MessageKind::Error, QStringLiteral("Принтер не доступен"));
    return true;
  }
  TPrnStatusForm status(this);
  status.StatusLabel()->setFont(MessageFont);
  return status.RunPreview(*viewer_, *pages_);
}

void TfrmPreviewForm::FormResize() {
  if (!scrollBox_ || !pages_ || !page1Panel_) return;
  const QString onePage = QStringLiteral("one_page");
  const QString twoPages = QStringLiteral("two_page");
  const QString fitPage = QStringLiteral("fit_page");
  const QString fitWidth = QStringLiteral("fit_width_page");
  const bool bothLayouts = Has(onePage) && Has(twoPages);
  if (bothLayouts) {
    if (!Pressed(onePage) && !Pressed(twoPages)) Press(onePage, true);
    if (zoomSelector_ && Has(fitPage) && Has(fitWidth) && !Pressed(twoPages)) {
      const int index = zoomSelector_->currentIndex();
      Press(fitPage, index == kZoomWholePage);
      Press(fitWidth, index == kZoomPageWidth);
    }
  }
  if (zoomSelector_ && zoomSelector_->currentIndex() == -1) SetSelectorIndex(kZoomWholePage);
  const int selected = zoomSelector_ ? zoomSelector_->currentIndex() : kZoomWholePage;
  const QSize client = scrollBox_->viewport()->size();
  const int screenPixelsPerInch = logicalDpiX();
  const RPaper paper{pages_->PaperPixels(), pages_->PixelsPerInchX(), pages_->PixelsPerInchY()};
  const double zoom = ChooseZoom({zoomSelector_ != nullptr, selected, Zoom}, client, screenPixelsPerInch, paper);
  if (zoomSelector_ && (selected == kZoomWholePage || selected == kZoomPageWidth) && bothLayouts) {
    Press(onePage, true);
    Press(twoPages, false);
  }
  const bool showTwo = Pressed(twoPages);
  const RPreviewLayout layout = LayoutPages(zoom, showTwo, client, screenPixelsPerInch, paper);
  pageArea_->resize(layout.area);
  page1Panel_->setGeometry(layout.page1);
  page2Panel_->move(layout.page2.topLeft());
  if (Has(twoPages)) {
    page2Panel_->setVisible(showTwo);
    if (showTwo) page2Panel_->resize(layout.page2.size());
  }
  Zoom = zoom;
  if (zoomLabel_) zoomLabel_->SetFullCaption(FormatValues(ZoomFormat, {zoom * 100}) + QLatin1Char('%'));
}

void TfrmPreviewForm::ShowPage(int page) {
  if (!pages_) return;
  const int count = pages_->PageCount();
  CurrentPage = ClampPage(page, count);
  if (count > 0 && page >= count) UpdateNavigation();
  if (numberLabel_) numberLabel_->SetFullCaption(FormatValues(NumberFormat, {CurrentPage + 1, count}));
  for (TPageBox* box : {page1Box_.data(), page2Box_.data()})
    if (box) box->update();
}

void TfrmPreviewForm::UpdateNavigation() {
  if (!pages_) return;
  const RNavigation navigation = NavigationOf(CurrentPage, pages_->PageCount());
  Enable(QStringLiteral("next_page"), navigation.next);
  Enable(QStringLiteral("prev_page"), navigation.previous);
  if (Has(QStringLiteral("first_page")) && Has(QStringLiteral("prev_page")))
    Enable(QStringLiteral("first_page"), navigation.first);
  if (Has(QStringLiteral("last_page")) && Has(QStringLiteral("next_page")))
    Enable(QStringLiteral("last_page"), navigation.last);
  Enable(QStringLiteral("goto_page"), navigation.goTo);
}

void TfrmPreviewForm::ToggleOrientation() {
  TSkSpeedButton* button = Button(QStringLiteral("orient_page"));
  if (!button) return;
  const bool toLandscape = button->property(kTag).toInt() == 0;
  pages_->SetOrientation(toLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  const bool landscape = pages_->Orientation() == QPageLayout::Landscape;
  button->setProperty(kTag, landscape ? 1 : 0);
  button->SetPressed(landscape);
  if (FormatPages()) return;
  FormResize();
  ShowPage(CurrentPage);
  UpdateNavigation();
}

void TfrmPreviewForm::TogglePageNumbers() {
  PageNumbers = !PageNumbers;
  Press(QStringLiteral("num_page"), PageNumbers);
  if (!viewer_) return;
  PrintHeader header;
  if (PageNumbers)
    header = [view = viewer_](QPainter& canvas, int pageNumber, int pageWidth) {
      DrawPageNumber(canvas, pageNumber, pageWidth, view ? PrintScale(*view) : 1);
    };
  SetOnPrintHeader(*viewer_, std::move(header));
  FormatPages();
  for (TPageBox* box : {page1Box_.data(), page2Box_.data()})
    if (box) box->update();
}

// ---- mouse

void TfrmPreviewForm::PageMouseDown(Qt::MouseButton button, QPoint position) {
  const bool printZoom = Has(QStringLiteral("print_zoom"));
  if (printZoom && Pressed(QStringLiteral("print_zoom"))) {
    ChangePrintScale(button);
  } else if (printZoom && Pressed(QStringLiteral("zoom_page"))) {
    ZoomAt(button, position);
  } else if (printZoom && Pressed(QStringLiteral("move_page"))) {
    PressX = position.x();
    PressY = position.y();
    Dragging = true;
    SetPageCursors(kCursorHandClosed);
  }
}

void TfrmPreviewForm::PageMouseMove(QPoint position) {
  if (!Dragging || !scrollBox_) return;
  QScrollBar* horizontal = scrollBox_->horizontalScrollBar();
  QScrollBar* vertical = scrollBox_->verticalScrollBar();
  horizontal->setValue(horizontal->value() + PressX - position.x());
  vertical->setValue(vertical->value() + PressY - position.y());
}

void TfrmPreviewForm::PageMouseUp() {
  if (Dragging) SetPageCursors(kCursorHandOpened);
  Dragging = false;
}

void TfrmPreviewForm::ChangePrintScale(Qt::MouseButton button) {
  if (!viewer_) return;
  std::optional<double> scale;
  if (button == Qt::RightButton) scale = NextPrintScale(PrintScale(*viewer_), false);
  if (button == Qt::LeftButton) scale = NextPrintScale(PrintScale(*viewer_), true);
  if (scale) {
    SetPrintScale(*viewer_, *scale);
    FormatPages();
    if (page1Box_) page1Box_->update();
    UpdateNavigation();
    ShowPage(CurrentPage);
  }
  ShowPrintZoom();
}

void TfrmPreviewForm::ZoomAt(Qt::MouseButton button, QPoint position) {
  const double fx = double(position.x()) / std::max(1, page1Panel_->width());
  const double fy = double(position.y()) / std::max(1, page1Panel_->height());
  if (button == Qt::LeftButton) Zoom = NextScreenZoom(Zoom, true);
  if (button == Qt::RightButton) Zoom = NextScreenZoom(Zoom, false);
  SetSelectorIndex(kZoomManual);
  FormResize();
  scrollBox_->horizontalScrollBar()->setValue(int(page1Panel_->width() * fx) - scrollBox_->width() / 2);
  scrollBox_->verticalScrollBar()->setValue(int(page1Panel_->height() * fy) - scrollBox_->height() / 2);
}

// ---- printing

void TfrmPreviewForm::FinishPrint(TPrintJob& job) {
  if (job.Finish()) return;
  const QPrinter& printer = pages_->Printer();
  const QString file = PdfOutputFile(printer);
  platform::ShowMessage(MessageKind::Error,
                        QStringLiteral("Не удалось напечатать: ") + (file.isEmpty() ? printer.printerName() : file));
}

void TfrmPreviewForm::PrintWithDialog() {
  QPrintDialog dialog(&pages_->Printer(), this);
  const std::optional<RPageRange> chosen = ChoosePrintPages(dialog, kLastPrintablePage, pages_->PageCount());
  if (!chosen) return;
  TPrnStatusForm status(this);
  status.StatusLabel()->setFont(MessageFont);
  TPrintJob job(*pages_);
  status.RunPrint(job, chosen->from, chosen->to);
  FinishPrint(job);
}

// Each page is a run of its own in one status window, so a Cancel stops every later page too.
void TfrmPreviewForm::PrintEveryOtherPage(int firstPage) {
  TPrnStatusForm status(this);
  status.StatusLabel()->setFont(MessageFont);
  TPrintJob job(*pages_);
  for (int page = firstPage; page <= pages_->PageCount(); page += 2) status.RunPrint(job, page, page);
  FinishPrint(job);
}

void TfrmPreviewForm::PrintOddPages() { PrintEveryOtherPage(1); }

void TfrmPreviewForm::PrintEvenPages() { PrintEveryOtherPage(2); }

void TfrmPreviewForm::GoToPage() {
  TGoPageForm dialog(this);
  dialog.lbIMessage->setFont(MessageFont);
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
  if (pages_ && pages_->Orientation() == QPageLayout::Landscape) {
    pages_->SetOrientation(QPageLayout::Portrait);
    FormatPages();
  }
  if (viewer_) SetOnPrintHeader(*viewer_, nullptr);
  for (QWidget* part : {static_cast<QWidget*>(page1Box_), static_cast<QWidget*>(page2Box_),
                        static_cast<QWidget*>(page1Panel_), static_cast<QWidget*>(page2Panel_),
                        static_cast<QWidget*>(pageArea_)})
    if (part) part->deleteLater();
  pages_.reset();
  // The interpreter may be running the command that closes the window; it goes with the window.
  buttons_.clear();
  zoomSelector_ = nullptr;
  numberLabel_ = zoomLabel_ = printZoomLabel_ = nullptr;
  scrollBox_ = nullptr;
}
