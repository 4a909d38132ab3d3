#pragma once
// A window built from a structure file written to a fresh folder, with every message captured.
#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "FakeKinds.h"
#include "TempDir.h"
#include "platform/Messages.h"
#include "structure/EngineCommands.h"
#include "structure/skForm.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

class StructureFixture : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterEngineCommands();
    RegisterFakeKinds();
  }
  void SetUp() override {
    SetProgramFolder(dir.Path());
    FakeCreationLog().clear();
    window.setObjectName("frmTest");
  }
  void TearDown() override {
    stract.reset();
    SetProgramFolder({});
  }

  TSkStract& Build(const QByteArray& text, const QString& fileName = "struct_test.txt") {
    dir.Write(fileName, text);
    stract.reset();
    stract = std::make_unique<TSkStract>(&window, fileName);
    stract->LoadStructure();
    return *stract;
  }

  // Section names of the objects built, in creation order.
  QStringList Built() const {
    QStringList names;
    for (const auto& object : stract->Objects()) names.append(stract->SectionOf(object));
    return names;
  }

  template <class T>
  T* Find(const QString& name) {
    return dynamic_cast<T*>(stract->FindSilently(name, T::kKind));
  }

  // The error box text for a structure error of this test's file.
  static QString ErrorText(const QString& text) { return "struct_test.txt\r\n" + text; }

  platform::MessageCapture messages;
  TempDir dir;
  TSkForm window;
  std::unique_ptr<TSkStract> stract;
};
