// The demo course's weather window as a learner uses it: the striped grid filled from its cell file,
// printed through the preview onto the PDF printer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <memory>

#include "ModalVisit.h"
#include "ScopedEnv.h"
#include "app/ProgramKinds.h"
#include "app/uMain.h"
#include "controls/skButton.h"
#include "controls/skGrid.h"
#include "controls/skSpeedButton.h"
#include "html/PageBridge.h"
#include "html/uHTMLEx.h"
#include "platform/Messages.h"
#include "printing/PreviewForm.h"
#include "structure/KindRegistry.h"
#include "structure/skUseStract.h"
#include "structure/uFORM.h"
#include "util/uUtils.h"

namespace {

QString BinFolder() { return qEnvironmentVariable("PUPILBENCH_BIN", QCoreApplication::applicationDirPath()); }

QString DocumentText(THtmlEx& view) {
  return RunScriptAndWait(*view.Page(), "document.body.innerText", THtmlEx::kScriptTimeoutMs)
      .value_or(QVariant())
      .toString();
}

// The printer gets pictures of the pages: the first page of the file as the paper shows it.
QImage PrintedFirstPage(const QString& path) {
  QPdfDocument document;
  document.load(path);
  return document.pageCount() > 0 ? document.render(0, QSize(620, 877)) : QImage();
}

// How many pixels of the picture have that colour, give or take the smoothing of the page picture.
int PixelsOf(const QImage& picture, const QColor& colour) {
  int count = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor pixel = picture.pixelColor(x, y);
      count += qAbs(pixel.red() - colour.red()) + qAbs(pixel.green() - colour.green()) +
                   qAbs(pixel.blue() - colour.blue()) <
               6;
    }
  return count;
}

// What the learner saw of the grid in the weather window.
struct RGridSeen {
  int rows = 0;
  int cols = 0;
  QString firstMonth;
  bool striped = false;
  bool previewed = false;
  QString document;  // the text of the document the preview formatted
};

class DemoGridPrint : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterProgramKinds(); }
  void SetUp() override {
    SetProgramFolder(BinFolder() + '/');
    window_ = std::make_unique<TfrmMain>(QString());
    window_->show();
  }
  void TearDown() override {
    window_.reset();
    SetProgramFolder({});
  }

  QTemporaryDir out_;
  const QString pdf_ = out_.filePath("printed.pdf");
  const ScopedEnv printer_{"PUPILBENCH_PDF_PRINTER", pdf_.toUtf8()};
  platform::MessageCapture messages_;
  std::unique_ptr<TfrmMain> window_;
};

TEST_F(DemoGridPrint, TheWeatherGridPrintsItsCellsThroughThePreview) {
  RGridSeen seen;
  const ModalVisit<TfrmPreviewForm> print{[](TfrmPreviewForm&) { return true; },
                                          [&seen](TfrmPreviewForm& preview) {
                                            seen.previewed = true;
                                            seen.document = DocumentText(*preview.Viewer());
                                            auto* button = qobject_cast<TSkSpeedButton*>(
                                                preview.Structure()->FindSpeedButtonByAction(
                                                    "print_no_event"));
                                            ASSERT_NE(button, nullptr);
                                            button->click();
                                          }};
  const ModalVisit<TfrmFORM> tables{[](TfrmFORM& form) {
                                      const auto* grid = form.findChild<TSkGrid*>("grid");
                                      return grid && grid->rowCount() > 1;
                                    },
                                    [&seen](TfrmFORM& form) {
                                      const auto* grid = form.findChild<TSkGrid*>("grid");
                                      auto* button = form.findChild<TSkButton*>("but_print");
                                      ASSERT_TRUE(grid && button);
                                      seen.rows = grid->rowCount();
                                      seen.cols = grid->columnCount();
                                      seen.firstMonth = grid->CellText(1, 0);
                                      seen.striped = grid->Striped();
                                      button->click();
                                    }};
  window_->Structure().RunAction("form_show*struct_tables.txt");
  EXPECT_EQ(seen.rows, 13);
  EXPECT_EQ(seen.cols, 4);
  EXPECT_EQ(seen.firstMonth, "Январь");
  EXPECT_TRUE(seen.striped);
  ASSERT_TRUE(seen.previewed);
  for (const char* cell : {"Январь", "Декабрь", "Осадки, мм", "Ясных дней"})
    EXPECT_TRUE(seen.document.contains(QString::fromUtf8(cell))) << cell;
  const QImage page = PrintedFirstPage(pdf_);
  ASSERT_FALSE(page.isNull()) << "nothing printed";
  // The fixed cells and both stripes of the grid's section reach the paper.
  for (const QColor colour : {QColor(0xD9, 0xCB, 0xA8), QColor(0xEE, 0xF3, 0xE6)})
    EXPECT_GT(PixelsOf(page, colour), 500) << colour.name().toStdString();
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('\n').toStdString();
}

}  // namespace
