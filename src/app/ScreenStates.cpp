/*
 * Sets the main window's labels and buttons for a screen state from a constant table with a row
 * for each object and a column for each state. A state picks the column, and each effect found
 * there is resolved into setter calls, or into no call where the property is to stay as it is.
 * What an object looks like can therefore depend on the state before, not only on the one entered.
 */
#include "app/ScreenStates.h"

#include <array>
#include <optional>

#include "controls/skLabel.h"
#include "controls/skSpeedButton.h"
#include "structure/skUseStract.h"

namespace {

// Keep leaves a property as the last state or other code set it; ByJournal becomes on or off by
// whether the journal exists.
enum class TSet : char { Keep, On, Off, ByJournal };

// What a state does to one object: its visibility, enabling, down state and caption.
struct REffect {
  // The constants below fill these fields by position, and fields left out stay Keep. Reordering
  // the fields would silently change what the constants mean.
  TSet visible = TSet::Keep;
  TSet enabled = TSet::Keep;
  TSet down = TSet::Keep;
  bool emptyCaption = false;
};

constexpr REffect kKeep{};
constexpr REffect kShown{TSet::On};
constexpr REffect kHidden{TSet::Off};
// The two Keep values are written out only to reach the fourth field, the caption flag.
constexpr REffect kHiddenAndEmpty{TSet::Off, TSet::Keep, TSet::Keep, true};
constexpr REffect kEnabled{TSet::Keep, TSet::On};
constexpr REffect kDisabled{TSet::Keep, TSet::Off};

struct RObjectRow {
  const char* name;
  // Chooses the class the object is looked up as, and with it which effects count: a label uses
  // visibility and caption, a button visibility, enabling and down state.
  bool label;
  // Indexed by the enum's numeric value, so a state added or moved in TScreenState needs the same
  // change in every row and in this size.
  std::array<REffect, 6> effects;  // in the order of TScreenState
};

constexpr REffect kUp{TSet::Keep, TSet::Keep, TSet::Off};
constexpr REffect kDownEnabled{TSet::Keep, TSet::On, TSet::On};
constexpr REffect kUpEnabled{TSet::Keep, TSet::On, TSet::Off};
// Used for but_diary on the start page: the button is released and is enabled only if there is a
// journal.
constexpr REffect kUpByJournal{TSet::Keep, TSet::ByJournal, TSet::Off};
constexpr REffect kByJournal{TSet::Keep, TSet::ByJournal};

// clang-format off
//                                          start            building         test             checking  report      journal
constexpr RObjectRow kRows[] = {
    {"label_timer",     true,  {kHidden,         kShown,          kShown,          kHidden,  kHidden,    kHidden}},
    {"label_title",     true,  {kHiddenAndEmpty, kHiddenAndEmpty, kHiddenAndEmpty, kKeep,    kKeep,      kHiddenAndEmpty}},
    {"but_test_go",     false, {kShown,          kHidden,         kHidden,         kKeep,    kKeep,      kHidden}},
    {"but_no_test",     false, {kHidden,         kKeep,           kShown,          kHidden,  kHidden,    kHidden}},
    {"but_test_examen", false, {kHidden,         kKeep,           kShown,          kHidden,  kHidden,    kHidden}},
    {"but_rep_test",    false, {kHidden,         kHidden,         kHidden,         kKeep,    kShown,     kHidden}},
    {"but_examen",      false, {kUp,             kDownEnabled,    kDownEnabled,    kUp,      kUpEnabled, kKeep}},
    {"but_diary",       false, {kUpByJournal,    kKeep,           kKeep,           kKeep,    kByJournal, kKeep}},
    {"but_instruction", false, {kDisabled,       kEnabled,        kEnabled,        kKeep,    kKeep,      kEnabled}},
};
// clang-format on

std::optional<bool> Resolved(TSet set, bool journalExists) {
  switch (set) {
    case TSet::On:
      return true;
    case TSet::Off:
      return false;
    case TSet::ByJournal:
      return journalExists;
    case TSet::Keep:
      break;
  }
  // No value means the setter is not called at all, which differs from false.
  return std::nullopt;
}

// The enabled and down effects are not read here, and ByJournal would count as off because false
// is passed for the journal.
void ApplyToLabel(TSkLabel& label, const REffect& effect) {
  if (effect.emptyCaption) label.SetFullCaption(QString());
  if (const auto visible = Resolved(effect.visible, false)) label.setVisible(*visible);
}

// The caption flag is not read for buttons, so setting it in a button's row has no effect.
void ApplyToButton(TSkSpeedButton& button, const REffect& effect, bool journalExists) {
  if (const auto visible = Resolved(effect.visible, journalExists)) button.setVisible(*visible);
  if (const auto enabled = Resolved(effect.enabled, journalExists)) button.setEnabled(*enabled);
  if (const auto down = Resolved(effect.down, journalExists)) button.SetPressed(*down);
}

}  // namespace

// The journal flag matters only in the Start and Report columns, the two where but_diary is set by
// it; callers pass false for the other states.
void ApplyScreenControls(TSkStract& stract, TScreenState state, bool journalExists) {
  // Report, for example, is 4, the fifth column: there but_rep_test is shown and but_examen is
  // released and enabled.
  const auto column = static_cast<size_t>(state);
  for (const RObjectRow& row : kRows) {
    const QString name = QLatin1String(row.name);
    const REffect& effect = row.effects[column];
    if (row.label) {
      // An object the lookup does not give is skipped, and the remaining rows are still applied.
      if (auto* label = stract.Get<TSkLabel>(name)) ApplyToLabel(*label, effect);
    } else if (auto* button = stract.Get<TSkSpeedButton>(name)) {
      ApplyToButton(*button, effect, journalExists);
    }
  }
}
