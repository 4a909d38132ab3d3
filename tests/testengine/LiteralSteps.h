#pragma once
// The plain-string steps the page generator must give the same pages as.
#include <QString>
#include <optional>

// Takes the first <ansver> block out of the text, tags included; nothing without a closed block.
inline std::optional<QString> LiteralTakeAnswerBlock(QString& text) {
  const qsizetype from = text.indexOf(QStringLiteral("<ansver>"));
  const qsizetype to = from < 0 ? -1 : text.indexOf(QStringLiteral("</ansver>"), from + 8);
  if (to < 0) return std::nullopt;
  QString block = text.mid(from + 8, to - from - 8);
  text.remove(from, to + 9 + 8 - from);
  return block;
}
