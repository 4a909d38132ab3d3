/*
 * Turns the page's control records into the answer records the test check uses, and writes answers
 * back into the page's records. Both directions pair the two lists by position alone, so the page
 * list must keep its order between the two calls.
 */
#include "app/FormControls.h"

namespace {

TFormControlKind KindOf(const QString& kind) {
  if (kind == QLatin1String("radio")) return TFormControlKind::Radio;
  if (kind == QLatin1String("select")) return TFormControlKind::Select;
  if (kind == QLatin1String("text")) return TFormControlKind::Text;
  return TFormControlKind::Other;
}

// The value that makes the list show the text.
QString OptionValueShowing(const RPageControl& list, const QString& text) {
  // The first of several options with the same text wins; a text that matches none is returned
  // unchanged and so is taken as a value.
  for (const RPageOption& option : list.options)
    if (option.text == text) return option.value;
  return text;
}

}  // namespace

QList<RFormControl> FormControlsOf(const QList<RPageControl>& page) {
  QList<RFormControl> controls;
  controls.reserve(page.size());
  for (const RPageControl& c : page) {
    const TFormControlKind kind = KindOf(c.kind);
    controls.append({kind, c.id, c.need, c.testtype, c.separ, c.checked,
                     kind == TFormControlKind::Select ? c.shownText : c.value});
  }
  return controls;
}

void PutAnswers(QList<RPageControl>& page, const QList<RFormControl>& answers) {
  // The shorter list ends the loop: controls past the last answer keep their state, and surplus
  // answers are ignored.
  for (qsizetype i = 0; i < page.size() && i < answers.size(); ++i) {
    RPageControl& control = page[i];
    const RFormControl& answer = answers[i];
    switch (answer.kind) {
      case TFormControlKind::Radio:
        control.checked = answer.checked;
        break;
      case TFormControlKind::Select:
        control.value = OptionValueShowing(control, answer.value);
        control.shownText = answer.value;
        break;
      case TFormControlKind::Text:
        control.value = answer.value;
        break;
      case TFormControlKind::Other:
        break;
    }
  }
}
