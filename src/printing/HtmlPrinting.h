#pragma once
// Printing an HTML view: through the print preview, or straight through the system print dialog.
class QWidget;
class THtmlEx;

// The print preview of the view, when there is a printer ("Принтер не найден" otherwise).
void PreviewHtml(QWidget* owner, THtmlEx* view);
// Prints the view through the system print dialog, without a preview. Errors are dropped.
void PrintHtml(THtmlEx* view);
