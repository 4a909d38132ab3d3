// The progress window: on top, its bar, its message label kept painted, and hiding instead of
// closing.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <QMessageBox>

#include "ModalVisit.h"
#include "WindowsFixture.h"
#include "platform/Messages.h"
#include "controls/skLabel.h"
#include "controls/skProgressBar.h"
#include "structure/skUseStract.h"
#include "windows/uProgress.h"

namespace {

// Counts the paint events of the object it is installed on. It returns false so that the events
// still reach that object.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Timers and queued paints need a running event loop, so this runs one for the given time instead
// of sleeping.
void RunEvents(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

class ProgressWindow : public WindowsFixture {
 protected:
  // The base fixture comes first because it prepares the course folder, and the structure file
  // must be in it before the window is constructed.
  void SetUp() override {
    WindowsFixture::SetUp();
    WriteCourseFile(
        "struct_progress.txt",
        "[frmProgress]\ntype=form\nwidth=300\nheight=100\n\n"
        "[label_massage]\ntype=label\nleft=10\ntop=10\nwidth=280\nheight=20\ncaption=Подождите\n\n"
        "[progress]\ntype=progress_bar\nleft=10\ntop=40\nwidth=280\nheight=20\n");
    window = std::make_unique<TfrmProgress>();
  }
  // Bar and Message look up the sections written in SetUp and dereference the result unchecked, so
  // the names must match that text.
  TSkProgressBar& Bar() { return *window->Structure().Get<TSkProgressBar>("progress"); }
  TSkLabel& Message() { return *window->Structure().Get<TSkLabel>("label_massage"); }

  std::unique_ptr<TfrmProgress> window;
};

TEST_F(ProgressWindow, StaysOnTopAndRefreshesItsMessageEvery30Milliseconds) {
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(window->RefreshTimer().isActive());
  EXPECT_EQ(window->RefreshTimer().interval(), 30);
  PaintCounter counter;
  Message().installEventFilter(&counter);
  window->ShowProgress();
  // Paints caused by showing the window are discarded, so only the later refreshes count.
  counter.paints = 0;
  RunEvents(300);
  // Nothing else asks the label to paint while the window stands still.
  EXPECT_GE(counter.paints, 4);
}

TEST_F(ProgressWindow, ShowsFromZeroFollowsTheLoadAndHides) {
  // A value other than zero shows that ShowProgress itself puts the bar back to the start.
  Bar().setValue(70);
  window->ShowProgress();
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isModal());
  EXPECT_EQ(window->Position(), 0);
  window->SetProgress(45);
  EXPECT_EQ(window->Position(), 45);
  window->HideProgress();
  EXPECT_FALSE(window->isVisible());
}

TEST_F(ProgressWindow, ClosedByHandItShowsAgainForTheNextWork) {
  window->ShowProgress();
  // Closing must only hide the window: the same object is shown and used again below.
  window->close();
  EXPECT_FALSE(window->isVisible());
  window->ShowProgress();
  EXPECT_TRUE(window->isVisible());
  window->SetProgress(100);
  EXPECT_EQ(window->Position(), 100);
  window->Structure().RunAction("go_examen");  // its owner callback takes every command and does nothing
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
}

// A message box shown during the work is not left behind the window on top: the window steps aside
// while the box is up and comes back after it, unless the work ended meanwhile.
struct BoxDuringWorkCase {
  const char* name;
  bool workEndsDuringTheBox;
};

// googletest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const BoxDuringWorkCase& c, std::ostream* out) { *out << c.name; }

class ProgressUnderAMessageBox : public ProgressWindow, public testing::WithParamInterface<BoxDuringWorkCase> {};

TEST_P(ProgressUnderAMessageBox, StepsAsideWhileTheBoxIsUp) {
  window->ShowProgress();
  // Starts as true so that the test fails if the box is never visited.
  bool visibleUnderTheBox = true;
  bool boxSeen = false;
  // The visit must be prepared before ShowMessageBox, which does not return until the box is
  // answered. The callback therefore runs while the box is up, the only moment when the window can
  // be seen stepping aside.
  const ModalVisit<QMessageBox> answer([](QMessageBox& box) { return box.isVisible(); },
                                       [&](QMessageBox&) {
                                         boxSeen = true;
                                         visibleUnderTheBox = window->isVisible();
                                         // Ends the work under the open box, so closing the box
                                         // must not bring the window back.
                                         if (GetParam().workEndsDuringTheBox) window->HideProgress();
                                       });
  platform::ShowMessageBox({platform::MessageKind::Error, QStringLiteral("Не найден файл"), {}, {}});
  EXPECT_TRUE(boxSeen);
  EXPECT_FALSE(visibleUnderTheBox);
  // With false in the case the window is visible again after the box; with true it stays hidden.
  EXPECT_EQ(window->isVisible(), !GetParam().workEndsDuringTheBox);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressUnderAMessageBox,
                         testing::Values(BoxDuringWorkCase{"comes back after the box", false},
                                         BoxDuringWorkCase{"stays hidden when the work ended", true}));

}  // namespace
