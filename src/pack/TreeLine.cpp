/*
 * Splits a line into level, caption and link, and turns successive levels into numbered items, so
 * Place needs file order.
 */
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

RTreePlace TTreeShape::Place(int level) {
  const qsizetype depth = path_.size();
  // A refused line leaves the path and the count unchanged.
  if (depth > 0 && level > depth) return {false, path_.back(), depth > 1 ? path_[depth - 2] : -1};
  // With path 0, 1, 2, level 1 cuts it to 0, so item 3 gets parent 0.
  path_.resize(depth > 0 ? level : 0);
  const RTreePlace place{true, itemCount_++, path_.isEmpty() ? -1 : path_.back()};
  path_.append(place.item);
  return place;
}
