/*
 * Formats the find count; without matches, activeMatch is ignored and 0 shown.
 */
#include "html/PageFind.h"

QString FindCountText(const QString& searched, int activeMatch, int matches) {
  if (searched.isEmpty()) return {};
  return QStringLiteral("%1 из %2").arg(matches > 0 ? activeMatch : 0).arg(matches);
}
