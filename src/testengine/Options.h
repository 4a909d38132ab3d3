#pragma once
// options.txt: the settings of the test engine and the test configuration.
#include <QColor>
#include <QString>
#include <QStringList>

class TArrayInt;

struct ROptions {
  QString colorTrue;
  QString colorFalse;
  QString dirInfo;
  QString dirTest;               // prefix of every template and linked file of a test
  QString dirJournal;            // folder name under the per-user application data folder
  QColor colorText = Qt::black;  // kept when color_text is missing or is not a colour
  QString beforeTest;
  QString cReadLink;        // one "%s"
  QString cSoundLink;       // one "%s"
  QString cAnsverTemplate;  // two "%s"; its leading "<" removed
  QString defTextAnsver;
  QString trueAnsv;   // ProgramFolder + value
  QString falseAnsv;  // ProgramFolder + value
  QString defAnsv;    // ProgramFolder + value
  int timer = 0;      // minutes
};

// Reads options.txt through the pack into the settings and the test entries (both replaced).
void ReadOptions(ROptions& options, TArrayInt& testConfig);

// The "%s" fields of an option's format text, filled in order; "%%" is one "%". A field without an
// argument is left empty; inserted arguments are never read as format text.
QString FormatOptionText(const QString& format, const QStringList& arguments);
