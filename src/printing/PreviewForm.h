// TfrmPreviewForm, the print preview: formats an HTML view into pages, shows one or two of them at a chosen
// zoom and prints all, a range, the odd or the even pages. Its toolbar comes from "struct_print.txt"; every
// control of it is found by its action or name and may be missing, except the scroll box named "ScrollBox".
#pragma once
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "controls/ScrollBox.h"
#include "controls/skComboBox.h"
#include "controls/skLabel.h"
#include "controls/skSpeedButton.h"
#include "html/uHTMLEx.h"
#include "printing/PreviewToolbar.h"
#include "structure/CommandTable.h"
#include "structure/skCommand.h"
#include "structure/skForm.h"

class TPageRecorder;
class TPrintJob;
class TSkStract;
class TfrmPreviewForm;

// Writes the page number at the top right of the printable area, as the page header.
void DrawPageNumber(QPainter& canvas, int pageNumber, int pageWidth, double printScale);

// One page shown: Page1Box (index 0) or Page2Box (index 1).
class TPageBox : public QWidget {
  Q_OBJECT
 public:
  TPageBox(TfrmPreviewForm& form, int index, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TfrmPreviewForm& form_;
  int index_;
  // The picture last drawn, kept while the recording, the page and the size stay.
  int shownGeneration_ = -1;
  int shownPage_ = -1;
  QImage shown_;
};

class TfrmPreviewForm : public TSkForm, private IPreviewToolbarControls {
  Q_OBJECT
 public:
  // Formats the view's page at once; FormattingCancelled tells whether that was cancelled.
  TfrmPreviewForm(QWidget* owner, THtmlEx* view);
  ~TfrmPreviewForm() override;
  // The commands the window's owner callback runs, for the course checker.
  static QStringList CommandNames();

  bool FormattingCancelled() const { return cancelled_; }

  QString NumberFormat;
  QString ZoomFormat;
  QString PrintZoomFormat;
  bool PrintZoomMode = false;
  bool PageNumbers = false;
  int PressX = 0;
  int PressY = 0;
  bool Dragging = false;
  int CurrentPage = 0;
  double Zoom = 1;

  THtmlEx* Viewer() const { return viewer_; }
  TPageRecorder* Pages() const { return pages_.get(); }
  TSkStract* Structure() const { return structure_.get(); }
  TSkScrollBox* PageScrollBox() const { return scrollBox_; }
  QWidget* PageArea() const { return pageArea_; }
  QWidget* Page1Panel() const { return page1Panel_; }
  QWidget* Page2Panel() const { return page2Panel_; }
  TPageBox* Page1Box() const { return page1Box_; }
  TPageBox* Page2Box() const { return page2Box_; }
  TSkComboBox* ZoomSelector() const { return zoomSelector_; }
  const TPreviewToolbar& Toolbar() const { return toolbar_; }

  // The owner callback of the toolbar's interpreter: only the first command counts.
  static const TCommandTable<TfrmPreviewForm>& Commands();
  void HandlePreviewCommand(const RHelpAction& action);
  // True when the formatting was cancelled.
  bool FormatPages();
  void FormResize();
  void ShowPage(int page);
  void UpdateNavigation();
  void ToggleOrientation();
  void TogglePageNumbers();
  void PrintWithDialog();
  void PrintOddPages();
  void PrintEvenPages();
  void GoToPage();
  // The clean-up of closing; it runs once, also for a window that was never shown.
  void FormCloseQuery();

  // The page mouse handlers of Page1Box.
  void PageMouseDown(Qt::MouseButton button, QPoint position);
  void PageMouseMove(QPoint position);
  void PageMouseUp();

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreatePageArea();
  void FindToolbar();
  // The toolbar button whose action starts with the tool's command; none when the toolbar has none.
  TSkSpeedButton* Button(PreviewTool tool) const { return buttons_[int(tool)]; }

  // The toolbar's controls, for the toolbar's rules.
  bool Has(PreviewTool tool) const override { return Button(tool) != nullptr; }
  bool Pressed(PreviewTool tool) const override;
  void Press(PreviewTool tool, bool down) override;
  void Enable(PreviewTool tool, bool on) override;
  void SetGroup(PreviewTool tool, int group) override;
  bool HasSelector() const override { return zoomSelector_ != nullptr; }
  int SelectorIndex() const override;
  void SetSelectorIndex(int index) override;
  void SetPageCursors(int cursor) override;
  void Relayout() override { FormResize(); }

  void ShowPrintZoom();
  void ChangePrintScale(Qt::MouseButton button);
  void ZoomAt(Qt::MouseButton button, QPoint position);
  void StartDrag(QPoint position);
  void PrintEveryOtherPage(int firstPage);

  QPointer<THtmlEx> viewer_;
  std::unique_ptr<TPageRecorder> pages_;
  std::unique_ptr<TSkStract> structure_;
  QPointer<TSkScrollBox> scrollBox_;
  QPointer<QWidget> pageArea_;
  QPointer<QWidget> page1Panel_;
  QPointer<QWidget> page2Panel_;
  QPointer<TPageBox> page1Box_;
  QPointer<TPageBox> page2Box_;
  std::array<QPointer<TSkSpeedButton>, kPreviewToolCount> buttons_;
  QPointer<TSkComboBox> zoomSelector_;
  TPreviewToolbar toolbar_{*this};
  QPointer<TSkLabel> numberLabel_;
  QPointer<TSkLabel> zoomLabel_;
  QPointer<TSkLabel> printZoomLabel_;
  bool cancelled_ = false;
  bool closed_ = false;
};
