#pragma once
// A program folder of its own per test, with loose files or a pack, and views that wait for
// their pages.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <memory>
#include <vector>

#include "EventWait.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "html/PageBridge.h"
#include "html/uHTMLEx.h"
#include "pack/gPack.h"
#include "platform/CodePage.h"
#include "platform/Messages.h"
#include "pupilpack/PackWriter.h"
#include "util/uUtils.h"

inline QByteArray Cp1251(const char* utf8) { return platform::EncodeCp1251(QString::fromUtf8(utf8)); }

inline QByteArray PictureBytes(const char* format, int width = 4, int height = 3) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// The smallest GIF89a picture: one pixel. Qt writes no GIF files.
inline const QByteArray kOnePixelGif(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x21\xf9\x04\x01\x00\x00\x00\x00"
    "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
    43);

class HtmlFixture : public ::testing::Test {
 protected:
  HtmlFixture() {
    SetProgramFolder(dir_.Path());
    // Without a pack file this only moves the pack folder (kept from the last pack) here.
    OpenPack(dir_.Path() + QStringLiteral("interface.dat"));
  }
  ~HtmlFixture() override {
    views_.clear();
    ClosePack();
    SetProgramFolder(QString());
  }

  QString Write(const QString& relative, const QByteArray& bytes) { return dir_.Write(relative, bytes); }

  // The records go into interface.dat of the program folder, which is then opened.
  void MakePack(const std::vector<PackRecord>& records) {
    Write(QStringLiteral("interface.dat"), BuildPack(records));
    ASSERT_TRUE(OpenPack(dir_.Path() + QStringLiteral("interface.dat")));
  }

  template <class View = THtmlEx>
  View& MakeView(int width = 640, int height = 480) {
    auto window = std::make_unique<QWidget>();
    auto* view = new View(window.get());
    view->setGeometry(0, 0, width, height);
    window->resize(width, height);
    window->show();
    views_.push_back(std::move(window));
    return *view;
  }

  static void Load(THtmlEx& view, const QString& name) {
    ASSERT_TRUE(view.LoadFile(name)) << name.toStdString();
    ASSERT_TRUE(view.WaitUntilLoaded()) << name.toStdString();
  }

  static QVariant Js(THtmlEx& view, const QString& script) {
    const std::optional<QVariant> answer = RunScriptAndWait(*view.Page(), script, THtmlEx::kScriptTimeoutMs);
    EXPECT_TRUE(answer.has_value()) << script.toStdString();
    return answer.value_or(QVariant());
  }

  // Waits until the condition holds, running the event loop; false after the time limit.
  template <class Condition>
  static bool WaitFor(Condition condition, int timeoutMs = 5000) {
    return WaitForCondition(condition, timeoutMs);
  }

  // Runs the event loop for a while, for checks that something did not happen.
  static void RunEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }

  TempDir dir_;
  platform::MessageCapture messages_;
  std::vector<std::unique_ptr<QWidget>> views_;
};
