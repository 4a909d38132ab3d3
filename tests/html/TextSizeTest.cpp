// The text size of the HTML views of a window: the keys, the wheel and the command, the page's
// zoom, and the size kept for the next start.
#include <QDir>
#include <QFile>
#include <QWheelEvent>

#include "html/WindowTextSize.h"
#include "platform/Registry.h"
#include "skHTMLFixture.h"

namespace {

const QString kWindowKey = QStringLiteral("\\Software\\Ordal\\Pupilbench\\SizeTest");
const QString kProgramKey = QStringLiteral("\\Software\\Ordal\\Pupilbench");

// Drives windows with two HTML views against the user's registry store. The constructor removes
// sizes kept by earlier tests, so a window starts at 100 unless the test writes a size before
// building it.
class TextSize : public SkHtmlFixture {
 protected:
  TextSize() {
    // The window's key goes as a whole, since one test checks that it is not created. The
    // program's key is its parent, so only the TextSize value is taken from it.
    Store().DeleteKey(kWindowKey);
    Store().DeleteValue(kProgramKey, QStringLiteral("TextSize"));
    Write("page.htm", "<html><body><p>Лес шумит.</p></body></html>");
  }
  static platform::RegistryStore& Store() { return platform::RegistryStore::User(); }

  // A window of two views showing the page; with or without a reg_dat path of its own.
  void BuildTwoViews(bool ownKey = true) {
    QStringList lines;
    if (ownKey) lines << "reg_dat=" + kWindowKey;
    lines << HtmlSection() << "load=page.htm"
          << QStringList{"[html2]", "type=html", "left=0", "top=400", "width=600", "height=100", "load=page.htm"};
    BuildWindow(lines);
    ASSERT_TRUE(View().WaitUntilLoaded());
    ASSERT_TRUE(Second().WaitUntilLoaded());
  }
  TSkHtml& Second() { return *stract_->Get<TSkHtml>("html2"); }

  // The size the page is laid out at, from its CSS width against the view's.
  static int PageZoom(THtmlEx& view) {
    // Zooming in leaves fewer CSS pixels across the same widget: a view 600 wide whose page
    // reports 400 is at 150 percent.
    return qRound(view.Viewer()->width() * 100.0 / Js(view, "window.innerWidth").toDouble());
  }
  static bool PageZoomed(THtmlEx& view, int percent) {
    // Polls, as the engine lays the page out in its own time. The tolerance covers innerWidth
    // being a whole number: 600 at 175 percent is 342.86 CSS pixels, and rounding that shifts the
    // result slightly.
    return WaitFor([&] { return std::abs(PageZoom(view) - percent) <= 2; });
  }

  void CtrlWheel(int delta) {
    // A delta of 120 is one notch of an ordinary wheel. The event goes to the widget that takes
    // the engine's input, not to the view around it.
    QWheelEvent wheel(QPointF(10, 10), View().mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(EngineInput(), &wheel);
  }

  QString Kept(const QString& key = kWindowKey) {
    // A missing value reads as an empty string, so callers can't tell it from an empty one that
    // was kept.
    return Store().ReadString(key, QStringLiteral("TextSize")).value_or(QString());
  }
};

TEST_F(TextSize, KeysAndTheWheelSizeEveryViewOfTheWindowAndTheSizeIsKept) {
  BuildTwoViews();
  // The steps build on each other: 100, 110, 125, 150, 125, 110, 100, then 175. Their order can't
  // be changed without new sizes. The last one addresses html2 by name, yet the first view has to
  // follow.
  const struct {
    const char* what;
    std::function<void()> act;
    int size;
  } steps[] = {
      {"Ctrl+Plus", [this] { SendKey(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier); }, 110},
      {"Ctrl+=", [this] { SendKey(QEvent::KeyPress, Qt::Key_Equal, Qt::ControlModifier); }, 125},
      {"Ctrl and the wheel away", [this] { CtrlWheel(120); }, 150},
      {"Ctrl+Minus", [this] { SendKey(QEvent::KeyPress, Qt::Key_Minus, Qt::ControlModifier); }, 125},
      {"Ctrl and the wheel back", [this] { CtrlWheel(-120); }, 110},
      {"Ctrl+0", [this] { SendKey(QEvent::KeyPress, Qt::Key_0, Qt::ControlModifier); }, 100},
      {"the command", [this] { Run("html_zoom*html2*175"); }, 175},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(View().TextSize(), step.size);
    EXPECT_EQ(Second().TextSize(), step.size) << "the window's other view follows";
    EXPECT_TRUE(PageZoomed(View(), step.size)) << PageZoom(View());
    EXPECT_TRUE(PageZoomed(Second(), step.size)) << PageZoom(Second());
    EXPECT_EQ(Kept(), QString::number(step.size));
  }
  EXPECT_TRUE(owner_.isEmpty()) << owner_.join('\n').toStdString();
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('\n').toStdString();
}

TEST_F(TextSize, ASizeThatCannotBeKeptStillAppliesAndTheWindowSaysWhyOnce) {
  BuildTwoViews();
  // One successful write first, so that the store's file exists to be moved aside and 110 is known
  // as the last size kept.
  SendKey(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier);
  ASSERT_EQ(Kept(), "110");
  // A folder where the file must go makes every write fail, also for a privileged user.
  const QString file = platform::RegistryStore::DefaultFilePath();
  ASSERT_TRUE(QFile::rename(file, file + ".aside"));
  ASSERT_TRUE(QDir().mkdir(file));
  // Three presses go from 110 through 125 and 150 to 175. Each write fails, but only one message
  // may come of it.
  for (int press = 0; press < 3; ++press) SendKey(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier);
  // The file is put back before the expectations, so a failing one can't leave the store blocked
  // for later tests.
  QDir().rmdir(file);
  QFile::rename(file + ".aside", file);

  EXPECT_EQ(View().TextSize(), 175);
  EXPECT_EQ(Second().TextSize(), 175);
  EXPECT_EQ(Kept(), "110");
  ASSERT_EQ(messages_.Texts().size(), 1) << messages_.Texts().join('\n').toStdString();
  EXPECT_TRUE(messages_.Texts()[0].startsWith("Не удалось записать файл")) << messages_.Texts()[0].toStdString();
}

TEST_F(TextSize, TheSizeStaysWithinFiftyAndThreeHundredPercent) {
  BuildTwoViews();
  // Seven presses are enough from 100 to 300 and twelve from there down to 50; the rest push
  // against the ends.
  for (int press = 0; press < 20; ++press) SendKey(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(View().TextSize(), 300);
  for (int press = 0; press < 20; ++press) SendKey(QEvent::KeyPress, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(View().TextSize(), 50);
  EXPECT_TRUE(PageZoomed(View(), 50));
  const struct {
    const char* percent;
    // The command clamps to the range but doesn't round to a step: 120 is taken and kept as it is.
    int size;
  } commands[] = {{"1000", 300}, {"10", 50}, {"-100", 50}, {"120", 120}};
  for (const auto& c : commands) {
    Run(QStringLiteral("html_zoom*html*") + c.percent);
    EXPECT_EQ(View().TextSize(), c.size) << c.percent;
    EXPECT_EQ(Kept(), QString::number(c.size)) << c.percent;
  }
}

TEST_F(TextSize, ANewWindowAndEveryPageItLoadsTakeTheKeptSize) {
  // The size has to be in the store before the window is built, because the views take it up then.
  Store().CreateKey(kWindowKey);
  Store().WriteString(kWindowKey, "TextSize", "150");
  BuildTwoViews();
  EXPECT_EQ(View().TextSize(), 150);
  EXPECT_TRUE(PageZoomed(View(), 150));
  EXPECT_TRUE(PageZoomed(Second(), 150));
  Write("other.htm", "<html><body><p>Поле.</p></body></html>");
  Load(View(), "other.htm");
  EXPECT_TRUE(PageZoomed(View(), 150)) << "another page keeps the size";
  View().LoadText("<p>Страница программы</p>");
  ASSERT_TRUE(View().WaitUntilLoaded());
  EXPECT_TRUE(PageZoomed(View(), 150)) << "a page the program builds too";
}

TEST_F(TextSize, AWindowWithoutAKeyOfItsOwnKeepsTheSizeUnderTheProgramsKey) {
  BuildTwoViews(false);
  SendKey(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(Kept(kProgramKey), "110");
  EXPECT_FALSE(Store().KeyExists(kWindowKey));
  // Building the window again shows that the size is read back from the program's key, not just
  // written there.
  BuildTwoViews(false);
  EXPECT_EQ(View().TextSize(), 110);
}

TEST_F(TextSize, AKeptSizeThatIsNoNumberGivesTheNormalSize) {
  // "1e3" would be 1000 as a floating-point number and end up at 300; it has to be refused like
  // any other text.
  for (const char* kept : {"", "крупно", "1e3"}) {
    Store().CreateKey(kWindowKey);
    Store().WriteString(kWindowKey, "TextSize", kept);
    BuildTwoViews();
    EXPECT_EQ(View().TextSize(), 100) << kept;
  }
}

TEST_F(TextSize, AViewOutsideAWindowSizesItselfAlone) {
  Write("a.htm", "<html><body><p>Лес.</p></body></html>");
  THtmlEx& alone = MakeView();
  Load(alone, "a.htm");
  // Sets the size directly on a view that MakeView made without BuildWindow, so there is no window
  // to pass it on or keep it.
  alone.ChooseTextSize(200);
  EXPECT_EQ(alone.TextSize(), 200);
  EXPECT_TRUE(PageZoomed(alone, 200));
  EXPECT_EQ(Kept(kProgramKey), "") << "no window keeps it";
}

}  // namespace
