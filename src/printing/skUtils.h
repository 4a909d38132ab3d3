#pragma once
// The routines several windows share for HTML documents and messages.
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

// The message in the window of "struct_message.txt" (label "label_messge"), or in a message box
// when the course has no such file. "#13#10" in the text is a line break. Returns when the window
// is closed. The font is meant for the message box, whose platform function takes none yet.
void ShowMessageWindow(const QString& text, const std::optional<QFont>& font = std::nullopt);

// The lines become a whole document: "<html>", "<head></head>" and "<body " + attributes + ">"
// before them, "</body>" and "</html>" after them.
void WrapBody(QStringList& lines, const QString& bodyAttributes);
void CloseBody(QStringList& lines);
