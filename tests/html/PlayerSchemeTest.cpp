// What the player's scheme serves: the page from the resources, the driver folder's files and only the
// movies handed to the player, each with the type the engine needs and with the frame control when it
// can carry it; and where RegisterFlashControl finds the player.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "SwfClips.h"
#include "TempDir.h"
#include "html/PlayerScheme.h"
#include "html/uInstall.h"
#include "pack/SwfFrameControl.h"
#include "util/uUtils.h"

namespace {

class PlayerSchemeFixture : public ::testing::Test {
 protected:
  PlayerSchemeFixture() {
    dir_.Write(QStringLiteral("driver/ruffle.js"), "// player");
    dir_.Write(QStringLiteral("driver/a1.wasm"), "\0asm");
    dir_.Write(QStringLiteral("secret.txt"), "outside the driver folder");
  }
  QString DriverPath() const { return dir_.Path() + QStringLiteral("driver/"); }

  TempDir dir_;
  // The lambda reads dir_ through this, so dir_ must stay declared above: members are destroyed in
  // reverse order, and the override then goes before the folder it names.
  DriverFolderSeam::Override folder_{FlashDriverFolder, [this] { return DriverPath(); }};
};

struct RServedCase {
  const char* url;
  const char* contentType;  // nullptr: not served
};

TEST_F(PlayerSchemeFixture, ServesThePageAndTheDriverFilesWithTheirTypesAndNothingOutside) {
  // The two climbs name secret.txt, which does exist one level up, so a refusal there is not just
  // a file that was not found. The last two cases keep the path of the served page and change only
  // the host or the scheme.
  const RServedCase cases[] = {
      {"flash://player/player.htm", "text/html;charset=utf-8"},
      {"flash://player/fetch-shim.js", "text/javascript"},
      {"flash://player/qwebchannel.js", "text/javascript"},
      {"flash://player/driver/ruffle.js", "text/javascript"},
      {"flash://player/driver/a1.wasm", "application/wasm"},
      {"flash://player/driver/../secret.txt", nullptr},
      {"flash://player/driver/%2E%2E%2Fsecret.txt", nullptr},
      {"flash://player/driver/missing.js", nullptr},
      {"flash://player/missing.htm", nullptr},
      {"flash://elsewhere/player.htm", nullptr},
      {"pack://player/player.htm", nullptr},
  };
  for (const RServedCase& served : cases) {
    const RPackAnswer answer = AnswerPlayerRequest(QUrl(QString::fromLatin1(served.url)));
    if (served.contentType) {
      ASSERT_TRUE(answer.device) << served.url;
      EXPECT_EQ(answer.contentType, QByteArray(served.contentType)) << served.url;
    } else {
      EXPECT_FALSE(answer.device) << served.url;
    }
  }
}

TEST_F(PlayerSchemeFixture, AMovieIsServedByItsOwnNumberOnlyWhileItIsKept) {
  // The space in the name makes the URL carry an escaped character. The four bytes are only a
  // signature and a version, too little for a movie, and must come back as they are.
  const QString movie = dir_.Write(QStringLiteral("clips/a b.swf"), "FWS\x08");
  const QUrl url = PlayerMovieUrl(movie);
  const RPackAnswer answer = AnswerPlayerRequest(url);
  ASSERT_TRUE(answer.device);
  EXPECT_EQ(answer.device->readAll(), QByteArray("FWS\x08"));
  EXPECT_EQ(answer.contentType, QByteArray("application/x-shockwave-flash"));

  QUrl unknownNumber = url;
  // The file name is kept and only the number changes, so this fails if a movie is ever found by
  // its name.
  unknownNumber.setPath(QStringLiteral("/movie/999999/a b.swf"));
  EXPECT_FALSE(AnswerPlayerRequest(unknownNumber).device);
  // The same file is handed over each time, so the first URL goes out of use only if every call
  // takes a place of its own and does not reuse the earlier number.
  for (int i = 0; i < 100; ++i) PlayerMovieUrl(movie);
  EXPECT_FALSE(AnswerPlayerRequest(url).device) << "the oldest movies are let go";
}

RSwfMovie ActionScript3Clip() {
  RSwfMovie clip = FrameCallClip(3);
  // The attributes tag goes in front of the clip's other tags, with the ActionScript 3 bit set in
  // its first byte. The length is given because the bytes after it are zero and would otherwise
  // end the array.
  clip.tags.prepend({kSwfFileAttributes, QByteArray("\x08\0\0\0", 4), false});
  return clip;
}

struct RControlCase {
  const char* name;
  QByteArray file;
  bool controlled;  // served with the frame control, else as the file is
};

// A wrapper loads its movie from the original folder beside its own URL, where the file is unchanged.
TEST_F(PlayerSchemeFixture, AMovieIsServedWithTheFrameControlWhenItCanCarryItAndUnchangedOtherwise) {
  const QByteArray version8 = WriteSwfMovie(FrameCallClip(3));
  const RControlCase cases[] = {
      {"version 8", version8, true},
      {"version 6, in the wrapper", WriteSwfMovie(FrameCallClip(3, 6)), true},
      {"zlib", CompressedClip(version8, SwfCompression::Zlib), true},
      {"version 5", WriteSwfMovie(FrameCallClip(3, 5)), false},
      {"ActionScript 3", WriteSwfMovie(ActionScript3Clip()), false},
      {"truncated", version8.first(version8.size() / 2), false},
  };
  for (const RControlCase& c : cases) {
    const QString movie = dir_.Write(QStringLiteral("clips/a b.swf"), c.file);
    const QUrl url = PlayerMovieUrl(movie);
    QUrl original = url;
    // The last segment is dropped and the original folder put in its place: /movie/7/a b.swf
    // becomes /movie/7/original/a b.swf, under the same number.
    original.setPath(url.path().section(QLatin1Char('/'), 0, -2) + QStringLiteral("/original/a b.swf"));
    // The expected movie is built by the function itself from the fully encoded URL. The bytes can
    // match only if the scheme passes the URL in the same form, with the space as %20.
    const RSwfResult<RFrameControl> control = AddFrameControl(c.file, original.toString(QUrl::FullyEncoded));
    EXPECT_EQ(control.Ok(), c.controlled) << c.name;
    const RPackAnswer answer = AnswerPlayerRequest(url);
    ASSERT_TRUE(answer.device) << c.name;
    EXPECT_EQ(answer.device->readAll(), c.controlled ? control.value.movie : c.file) << c.name;
    const RPackAnswer originalAnswer = AnswerPlayerRequest(original);
    ASSERT_TRUE(originalAnswer.device) << c.name;
    EXPECT_EQ(originalAnswer.device->readAll(), c.file) << c.name;
  }
}

TEST_F(PlayerSchemeFixture, ThePlayerIsInstalledWhenTheDriverFolderHoldsItsScript) {
  EXPECT_TRUE(FlashPlayerInstalled());
  // This second override hides the fixture's until the test ends. It names the parent folder,
  // where ruffle.js lies one level too deep to count.
  const DriverFolderSeam::Override elsewhere(FlashDriverFolder, [this] { return dir_.Path(); });
  EXPECT_FALSE(FlashPlayerInstalled());
}

}  // namespace

namespace {

class RegisterFlashControlFixture : public ::testing::Test {
 protected:
  RegisterFlashControlFixture() { SetProgramFolder(dir_.Path()); }
  // Both folders are settings of the whole process, so they are emptied here, or the next test
  // would look for the player in a folder already deleted.
  ~RegisterFlashControlFixture() override {
    SetFirstDriverFolder(QString());
    SetProgramFolder(QString());
  }

  TempDir dir_;
};

TEST_F(RegisterFlashControlFixture, ThePlayerIsLookedForInTheFolderOfTheNameWhateverItsCase) {
  dir_.Write(QStringLiteral("Driver/ruffle.js"), "// player");
  // Only ruffle.js decides: no Flash.ocx is ever written. The name is asked for in lower case, and
  // the folder must come back spelled as it is on disk, since a file system may tell the two
  // apart.
  EXPECT_TRUE(RegisterFlashControl(ProgramFolder() + QStringLiteral("driver\\Flash.ocx")));
  EXPECT_EQ(FlashDriverFolder(), dir_.Path() + QStringLiteral("Driver/"));
}

TEST_F(RegisterFlashControlFixture, AFolderWithoutThePlayerLeavesTheOneBesideTheProgram) {
  dir_.Write(QStringLiteral("driver/readme.txt"), "no player here");
  // The call returns true although no player was found, so its result says nothing about which
  // folder is in use; the next line checks that.
  EXPECT_TRUE(RegisterFlashControl(QStringLiteral("driver\\Flash.ocx")));
  EXPECT_EQ(FlashDriverFolder(), QCoreApplication::applicationDirPath() + QStringLiteral("/driver/"));
}

}  // namespace
