#pragma once
// Hot keys of a window: shortcut codes (virtual-key code + 8192 Shift, 16384 Ctrl, 32768 Alt).
#include <QString>
#include <Qt>
#include <cstdint>
#include <vector>

inline constexpr std::uint16_t kShortCutShift = 8192;
inline constexpr std::uint16_t kShortCutCtrl = 16384;
inline constexpr std::uint16_t kShortCutAlt = 32768;

// "Ctrl+Shift+F5", "^P", "Alt+Enter" ... ; 0 for a text that names no key.
std::uint16_t TextToShortCut(const QString& text);
QString ShortCutToText(std::uint16_t shortCut);
// The Windows virtual-key code of a Qt key (letters, digits, F1-F24, the named keys); 0 otherwise.
int VirtualKeyOf(int qtKey);
std::uint16_t ShortCutOfKeyPress(int qtKey, Qt::KeyboardModifiers modifiers);

class TSkHotKey {
 public:
  void Add(const QString& hotKeyText, int page);
  int Count() const { return static_cast<int>(entries_.size()); }
  int PageOf(int i) const;
  std::uint16_t ShortCutOf(int i) const;
  QString ActionOf(int i) const;
  // Index of the first entry with this code for the active page, or -1. A code of 0 never matches.
  int Match(std::uint16_t shortCut, int activePage) const;

 private:
  struct Entry {
    int page;
    QString action;
    std::uint16_t shortCut;
  };
  std::vector<Entry> entries_;
};
