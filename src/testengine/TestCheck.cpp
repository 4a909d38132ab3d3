#include "testengine/TestCheck.h"

#include <QLocale>

#include "testengine/Countdown.h"
#include "testengine/Options.h"
#include "util/uUtils.h"

namespace {

QString Normalised(const QString& answer) {
  QString text = answer.trimmed().toLower();
  text.remove(QLatin1Char(' '));
  return text;
}

bool IsModeDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A right answer read as its notation: "$" and a mode digit before the answer, mode 0 without them.
struct RNotation {
  QChar mode;
  QString answer;
};

RNotation ReadNotation(const QString& right) {
  // "$" before anything but a digit is part of a plain answer.
  if (right.size() > 2 && right[0] == QLatin1Char('$') && IsModeDigit(right[1]))
    return {right[1], right.mid(2)};
  return {QLatin1Char('0'), right};
}

// Answers checked part by part: "$2", and a plain answer holding "#".
bool ComparesParts(const RNotation& notation) {
  return notation.mode == QLatin1Char('2') ||
         (notation.mode == QLatin1Char('0') && notation.answer.contains(QLatin1Char('#')));
}

QString ItemSeparator(const QString& separator) {
  const QString trimmed = separator.trimmed();
  return trimmed.isEmpty() ? QStringLiteral(",") : trimmed;
}

// The items of the first "$1" alternative that has any; none when no alternative has.
QStringList FirstAlternativeItems(QString alternatives, const QString& itemSeparator) {
  while (!alternatives.isEmpty()) {
    const QStringList items = SplitAnswerItems(CutBefore(alternatives, QStringLiteral("#")), itemSeparator);
    if (!items.isEmpty()) return items;
  }
  return {};
}

bool ItemsMatch(const QStringList& given, const QStringList& allowed) {
  if (given.isEmpty() || allowed.isEmpty()) return false;
  for (auto item = given.crbegin(); item != given.crend(); ++item) {
    const QString wanted = StripQuotes(*item);
    const bool found = std::any_of(allowed.cbegin(), allowed.cend(), [&wanted](const QString& a) {
      return StripQuotes(a).compare(wanted, Qt::CaseInsensitive) == 0;
    });
    if (!found) return false;
  }
  return true;
}

// "$1": right when one alternative holds every item given.
bool AnyAlternativeMatches(QString alternatives, const QString& given, const QString& separator) {
  const QStringList givenItems = SplitAnswerItems(given, separator);
  while (!alternatives.isEmpty()) {
    QString alternative = CutBefore(alternatives, QStringLiteral("#")).trimmed();
    alternative.remove(QLatin1Char(' '));
    if (ItemsMatch(givenItems, SplitAnswerItems(alternative, separator))) return true;
  }
  return false;
}

// "$2": each of the first n parts given is one of the n parts of the right answer.
bool HashPartsMatch(const QString& right, const QString& given) {
  const QStringList rightParts = SplitHashParts(right);
  const QStringList givenParts = SplitHashParts(given);
  if (givenParts.size() < rightParts.size()) return false;
  for (qsizetype i = 0; i < rightParts.size(); ++i)
    if (!rightParts.contains(givenParts[i], Qt::CaseInsensitive)) return false;
  return true;
}

// ---- The report page ----------------------------------------------------------------------

// Backwards from before `at` to the first "<" followed by the tag name; -1 when there is none.
qsizetype TagStartBefore(const QString& text, qsizetype at, QLatin1String tagName) {
  for (qsizetype i = at - 1; i >= 0; --i)
    if (text[i] == QLatin1Char('<') && QStringView(text).sliced(i + 1).startsWith(tagName)) return i;
  return -1;
}

QString ImageElement(const QString& picture) {
  return QStringLiteral("<img src=\"") + picture + QStringLiteral("\">");
}

// The radio button before the marker its answer cell carries becomes the picture.
void ReplaceRadioEcho(QString& report, const QString& id, const QString& picture) {
  const qsizetype marker = report.indexOf(QStringLiteral("tdparam") + id + QStringLiteral("id"));
  if (marker < 0) return;
  qsizetype tagEnd = -1;
  for (qsizetype i = marker - 1; i >= 0; --i) {
    if (report[i] == QLatin1Char('>')) tagEnd = i;
    if (report[i] != QLatin1Char('<') ||
        !QStringView(report).sliced(i + 1).startsWith(QLatin1String("input")))
      continue;
    if (tagEnd > i) report.replace(i, tagEnd - i + 1, ImageElement(picture));
    return;
  }
}

// The whole drop-down list but its "<" becomes the answer markup, which completes that "<".
void ReplaceSelectEcho(QString& report, const QString& id, const QString& markup) {
  // With the closing quote, id 1 cannot take the list of id 12.
  const qsizetype at = report.indexOf(QStringLiteral("ID=\"") + id + QLatin1Char('"'));
  if (at < 0) return;
  const qsizetype open = TagStartBefore(report, at, QLatin1String("select"));
  const qsizetype end = report.indexOf(QLatin1String("/select>"), at);
  if (open < 0 || end < 0) return;
  const qsizetype close = end + 7;
  report.replace(open + 1, close - open, markup);
}

struct RAnswerMarkup {
  const ROptions& options;
  QString Of(bool right, const QString& answer) const {
    return FormatOptionText(options.cAnsverTemplate, {right ? options.trueAnsv : options.falseAnsv, answer});
  }
};

// The learner's text input becomes the answer markup; the report's right-answer echo of the same id
// goes away when the answer is right and shows the right answer when it is wrong.
void ReplaceTextEcho(QString& report, const QString& id, bool right, const QString& shown,
                     const QString& rightAnswer, const RAnswerMarkup& markup) {
  const QString key = QStringLiteral("id=\"") + id + QLatin1Char('"');
  const qsizetype at = report.indexOf(key);
  if (at < 0) return;
  const qsizetype open = TagStartBefore(report, at, QLatin1String("input"));
  const qsizetype close = report.indexOf(QLatin1Char('>'), at);
  if (open < 0 || close < 0) return;
  const QString answer = markup.Of(right, shown);
  report.replace(open + 1, close - open, answer);
  const qsizetype after = open + 1 + answer.size();
  // Searched after the learner's text, which may itself hold the key.
  const qsizetype second = report.indexOf(key, after);
  const qsizetype secondOpen = second < 0 ? -1 : report.lastIndexOf(QLatin1Char('<'), second);
  const qsizetype secondClose = secondOpen < after ? -1 : report.indexOf(QLatin1Char('>'), secondOpen);
  if (secondClose >= 0 && right)
    report.remove(secondOpen, secondClose - secondOpen + 1);
  else if (secondClose >= 0)
    report.replace(secondOpen + 1, secondClose - secondOpen, markup.Of(true, rightAnswer));
  else if (!right)
    report.insert(after, QStringLiteral("<br><") + markup.Of(true, rightAnswer));
}

QString TextAnswerFor(const RTextAnswers& table, const QString& id, const QString& fallback) {
  for (const RTextAnswer& answer : table)
    if (answer.id == id) return answer.right;
  return fallback;
}

// What a learner types to answer right: the notation's "$" and mode digit go; of "$1" alternatives
// the first with items is given. A mode that never matches keeps the text.
QString TypedRightAnswer(const QString& right, const QString& separator) {
  const RNotation notation = ReadNotation(right.trimmed());
  if (notation.mode == QLatin1Char('0') || notation.mode == QLatin1Char('2')) return notation.answer;
  const QString itemSeparator = ItemSeparator(separator);
  const QStringList items = notation.mode == QLatin1Char('1')
                                ? FirstAlternativeItems(notation.answer, itemSeparator)
                                : QStringList();
  return items.isEmpty() ? right : items.join(itemSeparator);
}

// "3 # -3" for the parts of "3#-3"; empty when a part is empty, as nothing readable shows it.
QString ReadableParts(const QString& answer) {
  QStringList parts = SplitHashParts(answer);
  for (QString& part : parts) {
    part = part.trimmed();
    if (part.isEmpty()) return {};
  }
  return parts.join(QStringLiteral(" # "));
}

QString RadioPicture(bool chosen, bool need, const ROptions& options) {
  if (need) return options.trueAnsv;
  return chosen ? options.falseAnsv : options.defAnsv;
}

// Checks one control, rewrites its echo on the report page; true when it was answered right.
bool CheckControl(const RFormControl& control, const RBuiltTest& test, const ROptions& options,
                  QString& report) {
  const RAnswerMarkup markup{options};
  switch (control.kind) {
    case TFormControlKind::Radio: {
      const bool need = ParseBool(control.need, false);
      ReplaceRadioEcho(report, control.id, RadioPicture(control.checked, need, options));
      return control.checked && need;
    }
    case TFormControlKind::Select: {
      const bool right = AnswerMatches(control.need, control.value, QString());
      // The learner's text is shown as text, never read as markup.
      const QString given = control.value.toHtmlEscaped();
      ReplaceSelectEcho(report, control.id,
                        right ? markup.Of(true, given)
                              : markup.Of(false, given) + QStringLiteral("<br><") +
                                    markup.Of(true, ReadableRightAnswer(control.need, QString())));
      return right;
    }
    case TFormControlKind::Text: {
      const QString rightAnswer = TextAnswerFor(test.textAnswers, control.id, control.need);
      const bool right = AnswerMatches(rightAnswer, control.value, control.separ);
      const QString shown = control.value.isEmpty() ? options.defTextAnsver : control.value.toHtmlEscaped();
      ReplaceTextEcho(report, control.id, right, shown, ReadableRightAnswer(rightAnswer, control.separ),
                      markup);
      return right;
    }
    case TFormControlKind::Other:
      break;
  }
  return false;
}

// A journal row's date: the system's short format where its locale writes Cyrillic, the Russian short
// date elsewhere (a C locale's short format reads "24 Dec 2026" in a Russian interface).
QString JournalDate(const QDate& date) {
  const QLocale locale;
  if (locale.script() == QLocale::CyrillicScript) return locale.toString(date, QLocale::ShortFormat);
  return date.toString(QStringLiteral("dd.MM.yyyy"));
}

int GradeValue(const QString& grade) {
  bool ok = false;
  const int value = grade.toInt(&ok);
  return ok ? value : 2;
}

// The report template's optional places for the outcome; a template without them stays as it is.
void FillOutcome(RCheckResult& result, const RBuiltTest& test) {
  const std::pair<const char*, QString> places[] = {
      {"<grade>", QString::number(result.finalGrade)},
      {"<grade_a>", result.gradeA},
      {"<grade_b>", result.gradeB},
      {"<right>", QString::number(result.rightCount)},
      {"<total>", QString::number(test.partACount + test.partBCount)},
  };
  for (const auto& [place, value] : places) result.reportPage.replace(QLatin1String(place), value);
}

}  // namespace

bool AnswerMatches(const QString& rightAnswer, const QString& givenAnswer, const QString& separator) {
  const QString given = Normalised(givenAnswer);
  if (given.isEmpty()) return false;
  const RNotation right = ReadNotation(Normalised(rightAnswer));
  if (ComparesParts(right)) return HashPartsMatch(right.answer, given);
  if (right.mode == QLatin1Char('0')) return given == right.answer;
  if (right.mode == QLatin1Char('1'))
    return AnyAlternativeMatches(right.answer, given, ItemSeparator(separator));
  return false;
}

QString ReadableRightAnswer(const QString& rightAnswer, const QString& separator) {
  const RNotation right = ReadNotation(rightAnswer.trimmed());
  const QString itemSeparator = ItemSeparator(separator);
  QString readable;
  if (ComparesParts(right))
    readable = ReadableParts(right.answer);
  else if (right.mode == QLatin1Char('0'))
    readable = right.answer;
  else if (right.mode == QLatin1Char('1'))
    readable = FirstAlternativeItems(right.answer, itemSeparator).join(itemSeparator + u' ');
  return readable.isEmpty() ? rightAnswer : readable;
}

QStringList SplitAnswerItems(const QString& text, const QString& separator) {
  QStringList items;
  QString rest = text;
  while (!rest.isEmpty()) {
    const QString item = CutBefore(rest, separator).trimmed();
    if (!item.isEmpty()) items.append(item);
  }
  return items;
}

QStringList SplitHashParts(const QString& text) {
  if (!text.contains(QLatin1Char('#'))) return {};
  return text.split(QLatin1Char('#'));
}

QString StripQuotes(const QString& text) {
  QString stripped = text;
  stripped.remove(QChar(0x00AB)).remove(QChar(0x00BB)).remove(QLatin1Char('"'));
  return stripped;
}

QString GradeFor(int right, int total) {
  if (total <= 0) return {};
  const int percent = right * 100 / total;
  if (percent < 0 || percent > 100) return QStringLiteral("2");
  if (percent >= 75) return QStringLiteral("5");
  if (percent >= 50) return QStringLiteral("4");
  if (percent >= 25) return QStringLiteral("3");
  return QStringLiteral("2");
}

int FinalGrade(const QString& gradeA, const QString& gradeB) {
  if (gradeA.isEmpty() && gradeB.isEmpty()) return 2;
  if (gradeA.isEmpty()) return GradeValue(gradeB);
  if (gradeB.isEmpty()) return GradeValue(gradeA);
  return (GradeValue(gradeA) + GradeValue(gradeB)) / 2;
}

QString JournalRow(int right, int total, int finalGrade, const QDate& date, int elapsedSeconds) {
  return QStringLiteral(
             "<tr align=\"center\"> <td>%1/%2</td> <td>%3</td> <td>%4</td> <td>%5</td> </tr>\r\n<insert>")
      .arg(right)
      .arg(total)
      .arg(finalGrade)
      .arg(JournalDate(date), FormatCountdown(elapsedSeconds));
}

RCheckResult CheckAnswers(const RBuiltTest& test, const QList<RFormControl>& controls,
                          const ROptions& options, const RJournalFacts& facts,
                          const std::function<void(int control, int controls)>& beforeEachControl) {
  RCheckResult result;
  result.reportPage = test.reportPage;
  const int count = static_cast<int>(controls.size());
  for (int i = 0; i < count; ++i) {
    if (beforeEachControl) beforeEachControl(i, count);
    const RFormControl& control = controls[i];
    if (!CheckControl(control, test, options, result.reportPage)) continue;
    ++result.rightCount;
    ++(control.testtype == QLatin1String("B") ? result.partBRight : result.partARight);
  }
  result.gradeA = GradeFor(result.partARight, test.partACount);
  result.gradeB = GradeFor(result.partBRight, test.partBCount);
  result.finalGrade = FinalGrade(result.gradeA, result.gradeB);
  FillOutcome(result, test);
  // Out of the questions the test had: a part with fewer questions than its files ask for (none, when
  // a variant holds none) does not count the missing ones.
  result.journalRow = JournalRow(result.rightCount, test.partACount + test.partBCount, result.finalGrade,
                                 facts.date, facts.elapsedSeconds);
  return result;
}

QList<RFormControl> FillRightAnswers(const QList<RFormControl>& controls, const RTextAnswers& textAnswers) {
  QList<RFormControl> filled = controls;
  for (RFormControl& control : filled) {
    switch (control.kind) {
      case TFormControlKind::Radio:
        control.checked = ParseBool(control.need, false);
        break;
      case TFormControlKind::Text:
        // Typed-in right answers are never empty.
        if (const QString right = TextAnswerFor(textAnswers, control.id, QString()); !right.isEmpty())
          control.value = TypedRightAnswer(right, control.separ);
        break;
      case TFormControlKind::Select:
        control.value = control.need;
        break;
      case TFormControlKind::Other:
        break;
    }
  }
  return filled;
}
