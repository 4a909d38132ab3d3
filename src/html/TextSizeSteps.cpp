/*
 * Stateless arithmetic on text sizes in percent: a size is moved to a neighbouring step, read from
 * text or clamped to the range, and a key press is mapped to the change it asks for.
 */
#include "html/TextSizeSteps.h"

#include <algorithm>
#include <array>

namespace {

// Must stay in ascending order, since both step functions search it by halving.
constexpr std::array<int, 13> kSteps{50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};

}  // namespace

int ClampTextSize(int percent) { return std::clamp(percent, kTextSizeSmallest, kTextSizeLargest); }

int LargerTextSize(int percent) {
  // Finds the first step strictly above, so 100 and 105 both give 110.
  const auto* above = std::upper_bound(kSteps.begin(), kSteps.end(), percent);
  return above == kSteps.end() ? kTextSizeLargest : *above;
}

int SmallerTextSize(int percent) {
  // Finds the first step not below the size, and the one before it is the answer: 100 gives 90,
  // 105 stops at 110 and gives 100.
  const auto* notBelow = std::lower_bound(kSteps.begin(), kSteps.end(), percent);
  return notBelow == kSteps.begin() ? kTextSizeSmallest : *(notBelow - 1);
}

std::optional<int> TextSizeOfText(const QString& text) {
  bool whole = false;
  const int percent = text.trimmed().toInt(&whole);
  // Only text that is no number is refused; "20" is a number and comes back as 50.
  if (!whole) return std::nullopt;
  return ClampTextSize(percent);
}

TextSizeKey TextSizeKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  const Qt::KeyboardModifiers held = modifiers & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  if (held != Qt::ControlModifier) return TextSizeKey::None;
  switch (qtKey) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      return TextSizeKey::Larger;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      return TextSizeKey::Smaller;
    case Qt::Key_0:
      // Shift was masked out of held, so it has to be looked up in the modifiers as they came.
      return (modifiers & Qt::ShiftModifier) ? TextSizeKey::None : TextSizeKey::Normal;
    default:
      return TextSizeKey::None;
  }
}
