#pragma once
// What a click on a link of an HTML view does, decided from the href as the page writes it.
#include <QString>

struct RLinkContext {
  QString actionPrefix;  // the view's key action
  bool pictureWindow = true;
  QString currentFile;  // the document shown
};

struct RLinkDecision {
  QString action;  // sent to the view's action hook when not empty
  bool openPictureWindow = false;
  QString syncTreeFile;  // the linked tree is brought to this file when not empty
  QString shellOpen;     // opened with the shell, as written, when not empty
  bool handled = false;  // true: the engine does not follow the link
};

RLinkDecision DecideLinkClick(const QString& src, const RLinkContext& context);
// The prefix, "*" and the text; the text alone when the prefix is empty.
QString PrefixedAction(const QString& prefix, const QString& text);
