#include "printing/PageRangeChoice.h"

#include <QComboBox>
#include <QEvent>
#include <QPrintDialog>
#include <algorithm>

#include "printing/PageRecorder.h"
#include "printing/SystemPrinter.h"

namespace {

// The dialog lists the system's printers and, last, its own PDF file entry, which comes up with the
// dialog: that entry is our printer "Сохранить в PDF", whose file is asked for when it prints, so the
// dialog's own file field goes (off, its checks of a file we do not use stay quiet too).
class TSavePdfEntry : public QObject {
 public:
  explicit TSavePdfEntry(QPrintDialog& dialog) : QObject(&dialog), dialog_(dialog) {
    dialog.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) NameEntry();
    return false;
  }

 private:
  void NameEntry() {
    QComboBox* printers = dialog_.findChild<QComboBox*>(QStringLiteral("printers"));
    if (!printers || printers->count() == 0) return;
    const int last = printers->count() - 1;
    if (printers->itemText(last) != QPrintDialog::tr("Print to File (PDF)")) return;
    printers->setItemText(last, kSavePdfPrinter);
    TurnOffFileField();
    // The dialog turns the field on again when its entry is chosen.
    connect(printers, &QComboBox::currentIndexChanged, this, &TSavePdfEntry::TurnOffFileField,
            Qt::UniqueConnection);
  }
  void TurnOffFileField() {
    for (const char* name : {"lOutput", "filename", "fileBrowser"})
      if (QWidget* part = dialog_.findChild<QWidget*>(QLatin1String(name))) {
        part->hide();
        part->setEnabled(false);
      }
  }

  QPrintDialog& dialog_;
};

}  // namespace

PrintDialogSeam RunPrintDialog([](QPrintDialog& dialog) { return dialog.exec() == QDialog::Accepted; });

std::optional<RPageRange> ChoosePrintPages(QPrintDialog& dialog, int largestPage, int pageCount) {
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setMinMax(1, largestPage);
  dialog.setFromTo(1, std::clamp(pageCount, 1, largestPage));
  new TSavePdfEntry(dialog);
  if (!RunPrintDialog(dialog)) return std::nullopt;
  if (dialog.printRange() == QAbstractPrintDialog::PageRange)
    return RPageRange{dialog.fromPage(), dialog.toPage()};
  return RPageRange{1, kLastPrintablePage};
}
