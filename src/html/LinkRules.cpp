/*
 * Decides what a clicked link leads to without carrying it out: DecideLinkClick sorts the link by
 * its leading "$" or its extension and fills in a decision for the caller to act on. The "$" test
 * comes first, so such a link is an action even when it ends in ".htm".
 */
#include "html/LinkRules.h"

#include "html/PackUrl.h"
#include "pack/gPack.h"
#include "platform/LogicalNames.h"

namespace {

bool IsPictureLinkExtension(const QString& extension) {
  for (const char* picture : {".jpg", ".gif", ".bmp", ".png"})
    if (extension == QLatin1String(picture)) return true;
  return false;
}

}  // namespace

QString PrefixedAction(const QString& prefix, const QString& text) {
  return prefix.isEmpty() ? text : prefix + QLatin1Char('*') + text;
}

RLinkDecision DecideLinkClick(const QString& src, const RLinkContext& context) {
  RLinkDecision decision;
  // "page.htm#part" is judged as "page.htm", so an anchor does not hide the extension.
  const QString filePart = src.section(QLatin1Char('#'), 0, 0);
  const QString extension = platform::LowerExtensionOf(filePart);
  if (src.startsWith(QLatin1Char('$'))) {
    // With the prefix "p", "$go" becomes "p*go".
    decision.action = PrefixedAction(context.actionPrefix, src.mid(1));
  } else if (extension == u".swf") {
    const QString folder = platform::FolderOfName(context.currentFile);
    decision.action = QStringLiteral("swf*") + ResolveDiskPath(src, folder);
  } else if (IsPictureLinkExtension(extension)) {
    decision.handled = true;
    if (context.pictureWindow)
      decision.openPictureWindow = true;
    else
      decision.action = PrefixedAction(context.actionPrefix, src);
  } else if (extension == u".htm" || extension == u".html") {
    decision.syncTreeFile = filePart;
  } else {
    decision.shellOpen = src;
  }
  return decision;
}
