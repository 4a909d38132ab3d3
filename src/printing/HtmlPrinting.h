#pragma once
// Printing an HTML view or a picture: through the print preview, or straight through the system print
// dialog.
class QString;
class QWidget;
class THtmlEx;

// The print preview of the view; there is always a printer, "Сохранить в PDF" at least.
void PreviewHtml(QWidget* owner, THtmlEx* view);
// The print preview of one picture (a logical name, relative to the program folder or absolute): a
// page of that picture alone in a hidden view placed on place, freed when the preview closes.
void PreviewPicture(QWidget* owner, QWidget* place, const QString& pictureFile);
// Prints the view through the system print dialog, without a preview. Errors are dropped.
void PrintHtml(THtmlEx* view);
