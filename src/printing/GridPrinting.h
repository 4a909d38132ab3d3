#pragma once
// Printing a striped grid: its cells as HTML tables in a document of their own, through the print
// preview.
#include <QStringList>

class TSkGrid;

// The whole document the grid prints as: the tables of GridPrintLines inside <html> and <body>.
QStringList GridPrintDocument(const TSkGrid& grid);
// The preview of the grid's document, in a hidden view beside the grid that goes when the preview
// closes. A grid of more than kMaxPrintedGridSize rows or columns only says "Слишком большая таблица".
void PrintGrid(TSkGrid& grid);
