#pragma once
// A program folder of its own holding the window's structure file, the standard controls, and
// every message captured.
#include <gtest/gtest.h>

#include <QString>

#include "QtPrinters.h"
#include "TempDir.h"
#include "controls/StandardKinds.h"
#include "pack/gPack.h"
#include "platform/CodePage.h"
#include "platform/Messages.h"
#include "structure/EngineCommands.h"
#include "util/uUtils.h"

class WindowsFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterEngineCommands();
    RegisterStandardControls();
  }
  void SetUp() override {
    ClosePack();
    SetProgramFolder(dir.Path());
  }
  void TearDown() override { SetProgramFolder({}); }

  // A course file in Windows-1251 with CR LF line ends.
  void WriteCourseFile(const QString& name, const QString& text) const {
    QString crlf = text;
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    dir.Write(name, platform::EncodeCp1251(crlf));
  }

  TempDir dir;
  platform::MessageCapture messages;
};
