// TfrmPreviewForm, the print preview: formats an HTML view into pages, shows one or two of them at a chosen zoom
// and prints all, a range, the odd or the even pages. Its toolbar comes from "struct_print.txt";
// every control of it is found by its action or name and may be missing, except the scroll box
// named "ScrollBox".
#pragma once
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "controls/skComboBox.h"
#include "structure/skCommand.h"
#include "structure/skForm.h"
#include "controls/skLabel.h"
#include "controls/ScrollBox.h"
#include "controls/skSpeedButton.h"
#include "html/uHTMLEx.h"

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

class TfrmPreviewForm : public TSkForm {
  Q_OBJECT
 public:
  // Formats the view's page at once; FormattingCancelled tells whether that was cancelled.
  TfrmPreviewForm(QWidget* owner, THtmlEx* view);
  ~TfrmPreviewForm() override;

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
  // The toolbar button whose action starts with that command; none when the toolbar has none.
  TSkSpeedButton* Button(const QString& command) const;
  TSkComboBox* ZoomSelector() const { return zoomSelector_; }

  // The owner callback of the toolbar's interpreter: only the first command counts.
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
  void FindButton(const QString& command);
  void GroupButtons(const QStringList& commands, int group);
  bool Has(const QString& command) const { return Button(command) != nullptr; }
  bool Pressed(const QString& command) const;
  void Press(const QString& command, bool down);
  void Enable(const QString& command, bool on);
  void SetSelectorIndex(int index);
  void SetPageCursors(int cursor);
  void ShowPrintZoom();
  void ShowPageLayout(const QString& pressed, const QString& released);
  void ShowFit(const QString& pressed, const QString& released, int selectorIndex);
  void ChangePrintScale(Qt::MouseButton button);
  void ZoomAt(Qt::MouseButton button, QPoint position);
  void PrintEveryOtherPage(int firstPage);
  void FinishPrint(TPrintJob& job);

  QPointer<THtmlEx> viewer_;
  std::unique_ptr<TPageRecorder> pages_;
  std::unique_ptr<TSkStract> structure_;
  QPointer<TSkScrollBox> scrollBox_;
  QPointer<QWidget> pageArea_;
  QPointer<QWidget> page1Panel_;
  QPointer<QWidget> page2Panel_;
  QPointer<TPageBox> page1Box_;
  QPointer<TPageBox> page2Box_;
  QHash<QString, QPointer<TSkSpeedButton>> buttons_;
  QPointer<TSkComboBox> zoomSelector_;
  QPointer<TSkLabel> numberLabel_;
  QPointer<TSkLabel> zoomLabel_;
  QPointer<TSkLabel> printZoomLabel_;
  bool cancelled_ = false;
  bool closed_ = false;
};
