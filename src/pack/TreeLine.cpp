#include "pack/TreeLine.h"

RTreeLine ParseTreeLine(const QString& line) {
  RTreeLine parsed;
  while (parsed.level < line.size() && (line[parsed.level] == u'\t' || line[parsed.level] == u' '))
    ++parsed.level;
  const QString text = line.mid(parsed.level);
  const qsizetype separator = text.indexOf(u';');
  parsed.caption = separator < 0 ? text : text.left(separator);
  if (separator >= 0) parsed.link = text.mid(separator + 1);
  return parsed;
}
