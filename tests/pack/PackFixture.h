#pragma once
// A program folder in a fresh temporary folder, the pack closed before and after each test, and
// every message captured.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "TempDir.h"
#include "pack/gPack.h"
#include "platform/Messages.h"
#include "pupilpack/PackWriter.h"
#include "util/uUtils.h"

class PackFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ClosePack();
    SetProgramFolder(dir.Path() + QStringLiteral("prog"));
  }
  void TearDown() override {
    ClosePack();
    SetProgramFolder({});
  }

  QString Prog() const { return dir.Path() + QStringLiteral("prog/"); }
  // Writes the pack into the program folder (or where relative says) and opens it.
  QString OpenFixturePack(const std::vector<PackRecord>& records,
                          const QString& relative = QStringLiteral("prog/interface.dat")) {
    const QString path = dir.Write(relative, BuildPack(records));
    EXPECT_TRUE(OpenPack(path));
    return path;
  }
  static QByteArray Read(const QString& name) {
    TPack pack(name);
    EXPECT_EQ(pack.pos(), 0);
    return pack.data();
  }

  TempDir dir;
  platform::MessageCapture messages;
};
