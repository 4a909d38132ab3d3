#include "structure/skCommand.h"

#include <utility>

namespace {

const QString kCommandSeparator = QStringLiteral("//");
const QChar kParameterSeparator = u'*';
const QString kPlaceholder = QStringLiteral("insert");

// Splits text at the first separator: returns the part before it and leaves the part after it.
QString TakeUpTo(QString& text, const QString& separator) {
  const qsizetype at = text.indexOf(separator);
  if (at < 0) return std::exchange(text, QString());
  QString head = text.left(at);
  text.remove(0, at + separator.size());
  return head;
}

}  // namespace

TSkCommand::TSkCommand(const QString& actionString) {
  QString remaining = actionString;
  while (!remaining.isEmpty()) {
    QString segment = TakeUpTo(remaining, kCommandSeparator);
    const QString name = TakeUpTo(segment, QString(kParameterSeparator));
    if (name.isEmpty()) continue;
    RCommand command;
    command.name = name.toLower();
    command.parameterText = segment;
    command.parameters = segment.split(kParameterSeparator, Qt::SkipEmptyParts);
    command.rest = remaining;
    commands_.push_back(std::move(command));
  }
}

QString TSkCommand::CommandText(int i) const {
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
  if (!text.endsWith(kParameterSeparator)) text += kParameterSeparator;
  return text + value;
}
