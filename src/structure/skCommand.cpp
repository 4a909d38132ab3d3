/*
 * Parses action strings into commands and fills event values into action templates. The TSkCommand
 * constructor cuts one segment after another off the string, splits each into name and parameters,
 * and stores views into text_ beside the copied strings. It must therefore parse its own member,
 * not the argument, for those views to stay valid.
 */
#include "structure/skCommand.h"

namespace {

const QString kCommandSeparator = QStringLiteral("//");
const QChar kParameterSeparator = u'*';
const QString kPlaceholder = QStringLiteral("insert");

// The text before the first separator; the text after it is left in rest (empty without one).
QStringView CutAt(QStringView text, QStringView separator, QStringView& rest) {
  const qsizetype at = text.indexOf(separator);
  if (at < 0) {
    rest = {};
    return text;
  }
  rest = text.sliced(at + separator.size());
  return text.first(at);
}

QStringList NonEmptyParameters(QStringView parameterText) {
  QStringList parameters;
  for (QStringView parameter : parameterText.split(kParameterSeparator, Qt::SkipEmptyParts))
    parameters.append(parameter.toString());
  return parameters;
}

}  // namespace

TSkCommand::TSkCommand(const QString& actionString) : text_(actionString) {
  QStringView remaining(text_);
  while (!remaining.isEmpty()) {
    QStringView rest;
    const QStringView segment = CutAt(remaining, kCommandSeparator, rest);
    remaining = rest;
    QStringView parameterText;
    // "Open*a**b//close" gives open with parameters a and b, parameterText "a**b" and rest
    // "close", then close without parameters. A segment with no name, such as "*x", is dropped.
    const QStringView name = CutAt(segment, QStringView(&kParameterSeparator, 1), parameterText);
    if (name.isEmpty()) continue;
    commands_.push_back({name.toString().toLower(), parameterText, NonEmptyParameters(parameterText), rest});
  }
}

qsizetype TSkCommand::StoredCharacters() const {
  qsizetype characters = 0;
  for (const RCommand& command : commands_) {
    characters += command.name.size();
    for (const QString& parameter : command.parameters) characters += parameter.size();
  }
  return characters;
}

QString TSkCommand::CommandText(int i) const {
  // An index out of range gives an empty string. Empty parameters are not rebuilt: "open*a**b"
  // comes back as "open*a*b".
  if (i < 0 || i >= Count()) return {};
  const RCommand& command = Command(i);
  QString text = command.name;
  for (const QString& parameter : command.parameters) text += kParameterSeparator + parameter;
  return text;
}

QString SubstituteValue(const QString& actionTemplate, const QString& value, bool append) {
  if (actionTemplate.isEmpty()) return {};
  if (actionTemplate.contains(kPlaceholder)) {
    QString text = actionTemplate;
    return text.replace(kPlaceholder, value);
  }
  if (!append) return actionTemplate;
  QString text = actionTemplate;
  // Both "show" and "show*" with value 5 become "show*5".
  if (!text.endsWith(kParameterSeparator)) text += kParameterSeparator;
  return text + value;
}
