/*
 * Turns shortcut texts and Qt key presses into the same 16-bit code, so that finding a window's
 * hot key is a comparison of two numbers. A text goes through TextToShortCut, which strips the
 * modifier prefixes and looks up what is left as a key name; a key press goes through
 * ShortCutOfKeyPress, which maps the Qt key and adds the modifier bits. TSkHotKey stores the codes
 * of its texts in the order they were added, and Match compares a pressed key's code with them.
 * The value 0 stands for "no key" throughout.
 */
#include "structure/skHotKey.h"

#include <array>

namespace {

struct NamedKey {
  const char* name;
  int virtualKey;
};

// The key names of shortcut texts with their Windows virtual-key codes.
constexpr std::array<NamedKey, 15> kNamedKeys{{
    {"BkSp", 8},
    {"Tab", 9},
    {"Enter", 13},
    {"Esc", 27},
    {"Space", 32},
    {"PgUp", 33},
    {"PgDn", 34},
    {"End", 35},
    {"Home", 36},
    {"Left", 37},
    {"Up", 38},
    {"Right", 39},
    {"Down", 40},
    {"Ins", 45},
    {"Del", 46},
}};

struct Modifier {
  const char* prefix;
  std::uint16_t flag;
};

// In the order ShortCutToText writes them.
constexpr std::array<Modifier, 3> kModifiers{
    {{"Shift+", kShortCutShift}, {"Ctrl+", kShortCutCtrl}, {"Alt+", kShortCutAlt}}};

constexpr int kVirtualKeyF1 = 112;
constexpr int kFunctionKeyCount = 24;

// Tries a single letter or digit first, then the named keys, then the function keys, so "F" alone
// is the letter and "F5" the function key. Returns 0 when nothing fits.
int VirtualKeyOfName(const QString& name) {
  if (name.size() == 1) {
    const QChar c = name.at(0).toUpper();
    if (c >= u'A' && c <= u'Z') return c.unicode();
    if (c >= u'0' && c <= u'9') return c.unicode();
  }
  for (const NamedKey& key : kNamedKeys)
    if (name.compare(QLatin1String(key.name), Qt::CaseInsensitive) == 0) return key.virtualKey;
  if (name.size() > 1 && name.at(0).toUpper() == u'F') {
    bool ok = false;
    const int number = name.mid(1).toInt(&ok);
    // The digit test is needed because toInt also accepts a sign: "F+5" would otherwise pass as
    // F5. "F5" itself gives 112 + 5 - 1 = 116.
    if (ok && number >= 1 && number <= kFunctionKeyCount && name.at(1).isDigit())
      return kVirtualKeyF1 + number - 1;
  }
  return 0;
}

// The reverse of VirtualKeyOfName; an unknown code gives an empty text, which ShortCutToText takes
// as "no shortcut".
QString NameOfVirtualKey(int virtualKey) {
  if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
    return QString(QChar(virtualKey));
  if (virtualKey >= kVirtualKeyF1 && virtualKey < kVirtualKeyF1 + kFunctionKeyCount)
    return QStringLiteral("F%1").arg(virtualKey - kVirtualKeyF1 + 1);
  for (const NamedKey& key : kNamedKeys)
    if (key.virtualKey == virtualKey) return QLatin1String(key.name);
  return {};
}

// Removes one modifier prefix from the front of text; returns its flag, or 0 when none stands there.
std::uint16_t TakeModifier(QString& text) {
  // '^' is the short form of Ctrl and has no '+' after it, so it is handled apart from the prefix
  // table.
  if (text.startsWith(u'^')) {
    text.remove(0, 1);
    return kShortCutCtrl;
  }
  for (const Modifier& modifier : kModifiers) {
    const QLatin1String prefix(modifier.prefix);
    if (text.startsWith(prefix, Qt::CaseInsensitive)) {
      text.remove(0, prefix.size());
      return modifier.flag;
    }
  }
  return 0;
}

}  // namespace

// Prefixes are taken off one by one, in whatever order they stand, until none is left.
// "Ctrl+Shift+F5" collects 16384 and 8192, leaves "F5" (116) and gives 24692. A text of modifiers
// alone leaves no key name and gives 0.
std::uint16_t TextToShortCut(const QString& text) {
  QString rest = text;
  std::uint16_t modifiers = 0;
  while (const std::uint16_t flag = TakeModifier(rest)) modifiers |= flag;
  const int virtualKey = VirtualKeyOfName(rest);
  if (virtualKey == 0) return 0;
  return static_cast<std::uint16_t>(virtualKey | modifiers);
}

QString ShortCutToText(std::uint16_t shortCut) {
  // The key sits in the low byte and the modifier flags above it, so the mask separates them.
  const QString keyName = NameOfVirtualKey(shortCut & 0xFF);
  if (keyName.isEmpty()) return {};
  QString text;
  for (const Modifier& modifier : kModifiers)
    if (shortCut & modifier.flag) text += QLatin1String(modifier.prefix);
  return text + keyName;
}

int VirtualKeyOf(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return qtKey;  // Qt uses the same codes for these
  // Qt numbers F1 to F24 consecutively, so the distance from F1 carries over to the virtual-key
  // codes.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return kVirtualKeyF1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 9;  // Shift+Tab arrives as its own key
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    default:
      return 0;
  }
}

// Must build codes exactly as TextToShortCut does, or Match would miss. Ctrl+P gives 80 + 16384 =
// 16464. Modifiers other than these three, such as the keypad flag, are dropped and do not hinder
// a match.
std::uint16_t ShortCutOfKeyPress(int qtKey, Qt::KeyboardModifiers modifiers) {
  const int virtualKey = VirtualKeyOf(qtKey);
  if (virtualKey == 0) return 0;
  std::uint16_t code = static_cast<std::uint16_t>(virtualKey);
  if (modifiers & Qt::ShiftModifier) code |= kShortCutShift;
  if (modifiers & Qt::ControlModifier) code |= kShortCutCtrl;
  if (modifiers & Qt::AltModifier) code |= kShortCutAlt;
  return code;
}

// Splits at the first '*' only, so the action keeps its own stars: "F5*open*2" becomes shortcut
// "F5" and action "open*2". A text whose shortcut names no key is still stored, with code 0, so it
// takes up an index but cannot match.
void TSkHotKey::Add(const QString& hotKeyText, int page) {
  const qsizetype star = hotKeyText.indexOf(u'*');
  const QString shortCutText = star < 0 ? hotKeyText : hotKeyText.left(star);
  const QString action = star < 0 ? QString() : hotKeyText.mid(star + 1);
  entries_.push_back(Entry{page, action, TextToShortCut(shortCutText)});
}

int TSkHotKey::PageOf(int i) const {
  return i >= 0 && i < Count() ? entries_[static_cast<size_t>(i)].page : 0;
}

std::uint16_t TSkHotKey::ShortCutOf(int i) const {
  return i >= 0 && i < Count() ? entries_[static_cast<size_t>(i)].shortCut : 0;
}

QString TSkHotKey::ActionOf(int i) const {
  return i >= 0 && i < Count() ? entries_[static_cast<size_t>(i)].action : QString();
}

int TSkHotKey::Match(std::uint16_t shortCut, int activePage) const {
  if (shortCut == 0) return -1;
  for (int i = 0; i < Count(); ++i) {
    const Entry& entry = entries_[static_cast<size_t>(i)];
    // Page -1 makes an entry valid on every page. The order of adding decides between several that
    // fit: an earlier entry for all pages wins over a later one for just the active page.
    if (entry.shortCut == shortCut && (entry.page == -1 || entry.page == activePage)) return i;
  }
  return -1;
}
