#pragma once
// A program folder of its own (no pack: files come from the disk), the per-user data folder in the
// same temporary folder, and every message captured.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "QtPrinters.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "pack/gPack.h"
#include "platform/CodePage.h"
#include "platform/Messages.h"
#include "util/uUtils.h"

class TestEngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ClosePack();
    SetProgramFolder(Prog());
  }
  void TearDown() override { SetProgramFolder({}); }

  QString Prog() const { return dir.Path() + QStringLiteral("prog/"); }
  QString DataHome() const { return dir.Path() + QStringLiteral("data"); }
  // A text file of the course in Windows-1251 with CR LF line ends, as course files are written.
  void WriteCourseFile(const QString& relative, const QString& text) const {
    QString crlf = text;
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    dir.Write(QStringLiteral("prog/") + relative, platform::EncodeCp1251(crlf));
  }
  void WriteCourseBytes(const QString& relative, const QByteArray& bytes) const {
    dir.Write(QStringLiteral("prog/") + relative, bytes);
  }

  TempDir dir;
  ScopedEnv dataHome{"XDG_DATA_HOME", (dir.Path() + QStringLiteral("data")).toUtf8()};
  platform::MessageCapture messages;
};
