#pragma once
// The value forms of structure keys, as the checker tells them without a window: which keys hold
// numbers, colours, fonts, anchors, cursors, sizes with percent, action strings or object names.
#include <QString>

enum class ValueForm {
  Text,  // anything goes (texts, booleans: an unknown word takes the default)
  Integer,
  Colour,
  Font,
  Anchor,
  Cursor,
  SizeWithPercent,
  Action,
  ActionTemplate,  // an action the value of an item joins as its last parameter (a menu's glob_action)
  ActionList,      // a menu's ";"-separated actions, one per item
  ObjectName,
  ObjectList,  // ";"-separated (enable_control)
  ObjectPair,  // "*"-separated (but_max)
};

ValueForm FormOfKey(const QString& kind, const QString& key);

// Whether the form is converted at all: the others are the structure check's to judge, or anything goes.
bool ConvertsValue(ValueForm form);

// Why the value does not convert to its form, as the loader would say it; empty when it converts.
// Action strings and object names are the structure check's to judge.
QString ConversionFailure(ValueForm form, const QString& value);
