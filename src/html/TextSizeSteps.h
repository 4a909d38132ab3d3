#pragma once
// The text sizes of HTML views: the steps the keys walk between 50 % and 300 %, sizes read back
// from the registry, and the keys that change the size.
#include <QString>
#include <Qt>
#include <optional>

inline constexpr int kTextSizeNormal = 100;
inline constexpr int kTextSizeSmallest = 50;
inline constexpr int kTextSizeLargest = 300;

int ClampTextSize(int percent);
// The next step above or below the size, which need not be a step itself; the ends stay.
int LargerTextSize(int percent);
int SmallerTextSize(int percent);
// A size kept as text, within the range; nothing for a text that is no whole number.
std::optional<int> TextSizeOfText(const QString& text);

enum class TextSizeKey { None, Larger, Smaller, Normal };
// Ctrl with "+" or "=" (either row, Shift allowed, as "+" needs it on many layouts), "-" or "0".
TextSizeKey TextSizeKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
