#pragma once
// A course of loose files in a folder of its own (no pack: files come from the disk), written in
// Windows-1251 with CR LF line ends as course files are, and checked as the program checks it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "QtPrinters.h"
#include "TempDir.h"
#include "app/ProgramKinds.h"
#include "app/uMain.h"
#include "check/CourseCheck.h"
#include "pack/gPack.h"
#include "platform/CodePage.h"
#include "platform/Messages.h"
#include "util/uUtils.h"

class CheckFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProgramKinds();
    ClosePack();
    SetProgramFolder(dir.Path());
    // As the program starts: a pack looked for in the program folder, whose folder disk names are
    // read from when it holds no pack (a pack a test opened before leaves its folder otherwise).
    OpenPack(dir.Path() + QStringLiteral("interface.dat"));
  }
  void TearDown() override { SetProgramFolder({}); }

  void WriteCourseFile(const QString& relative, const QString& text) const {
    QString crlf = text;
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    dir.Write(relative, platform::EncodeCp1251(crlf));
  }

  // The main window alone, with the main window's commands.
  QStringList CheckMainWindow() const {
    const QStringList names = TfrmMain::CommandNames();
    return Lines(CheckCourse(
        {{QStringLiteral("struct_main.txt"), {QSet<QString>(names.cbegin(), names.cend()), {}}}}));
  }

  static QStringList Lines(const TFindings& findings) {
    QStringList lines;
    for (const RFinding& finding : findings.All()) lines.append(FindingLine(finding));
    return lines;
  }

  TempDir dir;
  platform::MessageCapture messages;
};
