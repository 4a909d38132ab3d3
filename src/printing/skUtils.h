#pragma once
// The routines several windows share for HTML documents, printing and messages.
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QPrintDialog;
class QWidget;
class THtmlEx;

// The message in the window of "struct_message.txt" (label "label_messge"), or in a message box
// when the course has no such file. "#13#10" in the text is a line break. Returns when the window
// is closed. The font is meant for the message box, whose platform function takes none yet.
void ShowMessageWindow(const QString& text, const std::optional<QFont>& font = std::nullopt);

// The lines become a whole document: "<html>", "<head></head>" and "<body " + attributes + ">"
// before them, "</body>" and "</html>" after them.
void WrapBody(QStringList& lines, const QString& bodyAttributes);
void CloseBody(QStringList& lines);

// The print preview of the view, when there is a printer ("Принтер не найден" otherwise).
void PreviewHtml(QWidget* owner, THtmlEx* view);
// Prints the view through the system print dialog, without a preview. Errors are dropped.
void PrintHtml(THtmlEx* view);

struct RPageRange {
  int from = 1;
  int to = 1;
};
// Offers pages 1 to largestPage, pages 1 to pageCount chosen, in the print dialog. The range the
// learner chose, or pages 1 to kLastPrintablePage for the whole document; nothing on Cancel.
std::optional<RPageRange> ChoosePrintPages(QPrintDialog& dialog, int largestPage, int pageCount);

// Shows the system print dialog and tells whether the learner confirmed it. Tests replace it: a
// modal system dialog cannot be answered by a test.
using PrintDialogRunner = std::function<bool(QPrintDialog& dialog)>;
PrintDialogRunner& PrintDialogHook();
