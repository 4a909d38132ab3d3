#pragma once
// Builds a window from a small structure file in a fresh folder, with the standard controls
// registered, messages captured and the commands that reach the owner recorded.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <memory>
#include <ostream>
#include <vector>

#include "TempDir.h"
#include "controls/StandardKinds.h"
#include "platform/Messages.h"
#include "structure/EngineCommands.h"
#include "structure/skUseStract.h"
#include "structure/uFORM.h"
#include "util/uUtils.h"

// Readable failures for texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* out) {
  *out << '{' << texts.join(QStringLiteral(" | ")).toStdString() << '}';
}

// Types text as key presses and releases, characters outside ASCII included.
inline void TypeText(QWidget* target, const QString& text) {
  for (const QChar c : text) {
    const int key = c.toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &release);
  }
}

class ControlsFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterEngineCommands();
    RegisterStandardControls();
  }

  ControlsFixture() { SetProgramFolder(dir_.Path()); }
  ~ControlsFixture() override {
    stract_.reset();
    form_.reset();
    SetProgramFolder(QString());
  }

  // Writes a text file of the given lines (CR LF) into the folder.
  void WriteFile(const QString& name, const QStringList& lines) {
    dir_.Write(name, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
  }

  // Builds a window from a form section followed by the given lines; commands the dispatcher
  // does not know are recorded from then on.
  TSkStract& Build(const QStringList& lines) {
    WriteFile(QStringLiteral("s.txt"),
              QStringList{QStringLiteral("[main]"), QStringLiteral("type=form"), QStringLiteral("width=800"),
                          QStringLiteral("height=600")} +
                  lines);
    stract_.reset();
    form_ = std::make_unique<TfrmFORM>();
    stract_ = std::make_unique<TSkStract>(form_.get(), QStringLiteral("s.txt"));
    stract_->LoadStructure();
    stract_->SetOwnerCallback([this](const RHelpAction& action) { owner_.push_back(action); });
    return *stract_;
  }

  template <class T>
  T* Get(const QString& name) {
    T* control = stract_->Get<T>(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
  }

  QStringList OwnerActions() const {
    QStringList actions;
    for (const RHelpAction& action : owner_) actions << action.action;
    return actions;
  }

  // The text ShowError gives for a structure error of the built file.
  static QString StructureError(const QString& text) { return QStringLiteral("s.txt\r\n") + text; }

  TempDir dir_;
  platform::MessageCapture messages_;
  std::unique_ptr<TfrmFORM> form_;
  std::unique_ptr<TSkStract> stract_;
  std::vector<RHelpAction> owner_;
};
