/*
 * Assembles the strip's page in one pass over an RStripState: the body tag, optional centring,
 * then a one-row table with the previous arrow, one cell per item and the next arrow.
 * StripPageTest.cpp compares its result with that of StripHtml character by character, so a change
 * to the markup, even to a space, has to be made on both sides.
 */
#pragma once
// The thumbnail strip's page written out step by step as plain strings, for the generator to
// give the same text as.
#include <QString>

#include "html/StripPage.h"

inline QString LiteralStripHtml(const RStripState& s) {
  const QString crlf = "\r\n";
  QString html = "<html>" + crlf + "<head></head>" + crlf + "<body " + "Link=FFFFFF" + " leftMargin=" + "0" +
                 " topMargin=" + "1" + " rigthMargin=" + "0" + ">";
  if (s.centered) html += crlf + "<center>";
  html += crlf + "<table border=\"0\"><tr>";
  if (!s.prevImage.isEmpty()) {
    // The unlinked start picture needs both index 0 and a prevImageStart; otherwise the active
    // arrow is shown, even on the first item.
    if (s.currentIndex != 0 || s.prevImageStart.isEmpty())
      html += crlf + "<td><a href=\"$prev\"><img src=\"" + s.prevImage + "\" Active></a></td>";
    else
      html += crlf + "<td><img src=\"" + s.prevImageStart + "\"></td>";
  }
  for (const RStripItem& item : s.items) {
    const QString n = item.name;
    QString image;
    // Looks the picture up by name from the front, so a repeated name takes the image of its first
    // occurrence. Nameless items share the empty name and so also share one picture.
    for (const RStripItem& first : s.items)
      if (first.name == n) {
        image = first.image;
        break;
      }
    QString line;
    if (!n.isEmpty()) {
      if (n == s.currentName)
        line +=
            "<table width=\"52\" height=\"52\" border=\"1\" cellpadding=\"0\" cellspacing=\"0\" "
            "bordercolor=\"#FF0000\"><tr><td>";
      else
        line += QString(
                    "<table width=\"52\" height=\"52\" border=\"1\" cellpadding=\"0\" cellspacing=\"0\"  "
                    "bordercolor=\"#FFFFFF\"><tr><td>") +
                "<a href=\"" + n + "\">";
    }
    line += "<img src=\"" + image + "\">";
    if (!n.isEmpty()) {
      if (n != s.currentName) line += "</a>";
      line += "</td></tr></table>";
    }
    html += crlf + "<td>" + crlf + line + crlf + "</td>";
  }
  if (!s.nextImage.isEmpty()) {
    if (s.currentIndex == s.items.size() - 1 && !s.nextImageEnd.isEmpty())
      html += crlf + "<td><img src=\"" + s.nextImageEnd + "\"></td>";
    else
      html += crlf + "<td><a href=\"$next\"><img src=\"" + s.nextImage + "\" Active></a></td>";
  }
  html += crlf + "</tr></table>";
  if (s.centered) html += crlf + "</center>";
  html += crlf + "</body>" + crlf + "</html>";
  return html;
}
