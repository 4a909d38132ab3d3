// The windows the program opens by itself build from the program's own structure when the course
// has none, and the course's own structure wins when it has one.
#include <QPointer>
#include <functional>
#include <memory>

#include "WindowsFixture.h"
#include "controls/skLabel.h"
#include "structure/skUseStract.h"
#include "windows/uProgress.h"
#include "windows/uSound.h"

namespace {

// One row of the table: the structure file a window looks for, how to create the window, how to
// reach its structure, and sections the built-in structure must contain. The accessor is a
// function because each window class is cast to its own type.
struct RWindowCase {
  const char* file;
  std::function<std::unique_ptr<TSkForm>()> open;
  std::function<TSkStract&(TSkForm&)> structure;
  std::vector<const char*> objects;
};

// The casts hold because the structure accessor of a row receives only the window made by open()
// in the same row.
std::vector<RWindowCase> Cases() {
  return {
      {"struct_sound.txt", [] { return std::make_unique<TfrmSound>(); },
       [](TSkForm& f) -> TSkStract& { return static_cast<TfrmSound&>(f).Structure(); },
       {"label_sound", "but_play", "but_cancel"}},
      {"struct_progress.txt", [] { return std::make_unique<TfrmProgress>(); },
       [](TSkForm& f) -> TSkStract& { return static_cast<TfrmProgress&>(f).Structure(); },
       {"label_massage", "progress"}},
  };
}

// Looks through the objects that were actually created, not the text of the structure, and
// compares section names without regard to case.
bool HasObject(const TSkStract& structure, const char* section) {
  for (const QPointer<QObject>& object : structure.Objects())
    if (structure.SectionOf(object).compare(QLatin1String(section), Qt::CaseInsensitive) == 0) return true;
  return false;
}

class BuiltInStructures : public WindowsFixture {};

TEST_F(BuiltInStructures, WindowsWithoutTheirFileUseTheProgramsOwnSilently) {
  for (const RWindowCase& c : Cases()) {
    SCOPED_TRACE(c.file);
    const std::unique_ptr<TSkForm> window = c.open();
    // The reference belongs to the window, so it may be used only while the window lives, here
    // until the end of the iteration.
    TSkStract& structure = c.structure(*window);
    EXPECT_TRUE(structure.UsesBuiltInStructure());
    for (const char* name : c.objects) EXPECT_TRUE(HasObject(structure, name)) << name;
  }
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
}

TEST_F(BuiltInStructures, TheCoursesOwnFileWins) {
  for (const RWindowCase& c : Cases()) {
    SCOPED_TRACE(c.file);
    // The file must be there before the window is created, since nothing after open() asks the
    // window to load it.
    WriteCourseFile(QLatin1String(c.file), "[frmOwn]\ntype=form\n\n[label_own]\ntype=label\ncaption=Своё\n");
    const std::unique_ptr<TSkForm> window = c.open();
    TSkStract& structure = c.structure(*window);
    EXPECT_FALSE(structure.UsesBuiltInStructure());
    EXPECT_TRUE(HasObject(structure, "label_own"));
    // The course's file replaces the built-in structure instead of adding to it, so an object such
    // as label_sound must be absent.
    EXPECT_FALSE(HasObject(structure, c.objects.front()));
  }
}

}  // namespace
