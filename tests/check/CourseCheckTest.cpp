// The checker on small courses with one fault each: the line it reports, and nothing else.
#include <QBuffer>
#include <QImage>

#include "CheckFixture.h"
#include "pupilpack/PackWriter.h"

namespace {

// The main window's form: every case adds its sections after these two lines.
const QString kForm = QStringLiteral("[main]\ntype=form\n");

// One row of the table: a course that is correct but for a single fault, and the finding it must
// give.
struct BrokenCourse {
  const char* fault;
  const char* sections;   // after the form, from line 3 on
  const char* otherFile;  // a second file of the course, or nullptr
  const char* otherText;
  const char* expectedLine;  // the one line reported
};

// The fixture is set up anew for each row, so no row sees the course files of another.
class BrokenCourses : public CheckFixture, public ::testing::WithParamInterface<BrokenCourse> {};

TEST_P(BrokenCourses, ReportTheFaultAtItsLine) {
  const BrokenCourse& course = GetParam();
  WriteCourseFile(QStringLiteral("struct_main.txt"), kForm + QString::fromUtf8(course.sections));
  // Rows with a fault in the window file itself leave both pointers null, and otherText is not
  // read then.
  if (course.otherFile)
    WriteCourseFile(QString::fromUtf8(course.otherFile), QString::fromUtf8(course.otherText));
  // The whole list is compared, so a second finding fails the row just as a missing one does. A
  // new row must therefore be free of other faults.
  EXPECT_EQ(CheckMainWindow(), QStringList{QString::fromUtf8(course.expectedLine)});
  // Findings are returned to the caller; the check must not show messages of its own.
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

const BrokenCourse kBrokenCourses[] = {
    {"unknown kind", "[x]\ntype=gizmo\n", nullptr, nullptr,
     "struct_main.txt:3: error: объект x имеет неизвестный тип gizmo"},
    {"key the kind lacks", "[b]\ntype=button\nload=a.htm\n", nullptr, nullptr,
     "struct_main.txt:5: error: у объекта b (type=button) нет ключа load"},
    {"master missing", "[b]\ntype=button\nmaster=ghost\n", nullptr, nullptr,
     "struct_main.txt:3: error: объект b: master ghost не найден"},
    {"master that cannot contain", "[b]\ntype=button\n[l]\ntype=label\nmaster=B\n", nullptr, nullptr,
     "struct_main.txt:5: error: объект l: master b (type=button) не может содержать объекты"},
    {"section named twice", "[b]\ntype=button\n[B]\ncaption=x\n", nullptr, nullptr,
     "struct_main.txt:5: error: раздел [B] уже был в строке 3"},
    {"not a number", "[b]\ntype=button\nleft=1O\n", nullptr, nullptr,
     "struct_main.txt:5: error: ключ left: \"1O\" — не целое число"},
    {"not a colour", "[t]\ntype=tree\ncolor=#GGHHII\n", nullptr, nullptr,
     "struct_main.txt:5: error: ключ color: \"#GGHHII\" — не цвет: нужно шестнадцатеричное число BBGGRR или "
     "#RRGGBB"},
    {"not a font", "[b]\ntype=button\nfont=Arial*big\n", nullptr, nullptr,
     "struct_main.txt:5: error: ключ font: \"big\" — не целое число"},
    {"anchor short of a field", "[b]\ntype=button\nanchor=1 2 3\n", nullptr, nullptr,
     "struct_main.txt:5: error: ключ anchor: «1 2 3» не является привязкой из четырёх полей"},
    {"percent that is no number", "[p]\ntype=panel\nwidth=half%\n", nullptr, nullptr,
     "struct_main.txt:5: error: ключ width: \"half\" — не целое число"},
    {"unknown cursor", "[b]\ntype=button\ncursor=crPointy\n", nullptr, nullptr,
     "struct_main.txt:5: error: ключ cursor: \"crPointy\" — не целое число"},
    {"command without a name", "[b]\ntype=button\naction=label*b*x//*lonely\n", nullptr, nullptr,
     "struct_main.txt:5: error: команда без имени: «*lonely»"},
    {"unknown command", "[b]\ntype=button\naction=label*b*x//fly_away\n", nullptr, nullptr,
     "struct_main.txt:5: error: команда fly_away неизвестна"},
    {"too many parameters", "[b]\ntype=button\naction=form_mini*now\n", nullptr, nullptr,
     "struct_main.txt:5: error: команда form_mini: параметров 1, а нужно 0"},
    {"too few parameters", "[b]\ntype=button\naction=img_load*b\n", nullptr, nullptr,
     "struct_main.txt:5: error: команда img_load: параметров 1, а нужно 2"},
    {"object the window lacks", "[b]\ntype=button\naction=click_but*ghost\n", nullptr, nullptr,
     "struct_main.txt:5: error: в окне нет объекта ghost"},
    {"object a key names", "[h]\ntype=html\nlink_tree=toc\n", nullptr, nullptr,
     "struct_main.txt:5: error: в окне нет объекта toc"},
    {"file a key names", "[i]\ntype=image\nload=content\\none.jpg\n", nullptr, nullptr,
     "struct_main.txt:5: error: файл content\\none.jpg не найден"},
    {"window an action opens", "[b]\ntype=button\naction=form_show*struct_none.txt\n", nullptr, nullptr,
     "struct_main.txt:5: error: файл struct_none.txt не найден"},
    {"page a menu item loads",
     "[m]\ntype=pop_menu\ncaption=A;B\naction=nil;html_load*h*gone.htm\n[h]\ntype=html\n", nullptr, nullptr,
     "struct_main.txt:6: error: файл gone.htm не найден"},
    {"link of a page", "[h]\ntype=html\nload=a.htm\n", "a.htm",
     "<html>\n<p>\n<a href=\"sub/nowhere.htm#top\">x</a></p>",
     "a.htm:3: error: файл sub\\nowhere.htm не найден"},
    {"picture a page links", "[h]\ntype=html\nload=a.htm\n", "a.htm", "<a href=\"big.png\">",
     "a.htm:1: error: файл big.png не найден"},
    {"picture of a page", "[h]\ntype=html\nload=a.htm\n", "a.htm", "<img src='img/none.png'>",
     "a.htm:1: error: файл img\\none.png не найден"},
    {"tree line pointing nowhere", "[t]\ntype=tree_ex\nload=toc.txt\n", "toc.txt",
     "Оглавление;toc.txt\n\tГлава 2;ch9.htm\n", "toc.txt:2: error: файл ch9.htm не найден"},
    {"tree line indented by spaces", "[t]\ntype=tree_ex\nload=toc.txt\n", "toc.txt",
     "Оглавление;toc.txt\n    Глава 1;toc.txt\n",
     "toc.txt:2: warning: строка начинается с пробела: вложенность задаётся табуляцией"},
    {"unknown hot key", "[k]\ntype=hot_key\nquit=Hyper+Q*form_close\n", nullptr, nullptr,
     "struct_main.txt:5: error: клавиша \"Hyper+Q\" не распознана"},
    {"hot key bound twice",
     "[k]\ntype=hot_key\na=F5*form_mini\n[m]\ntype=pop_menu\ncaption=A\naction=form_maxi\nkey=f5\n", nullptr,
     nullptr, "struct_main.txt:10: warning: клавиша f5 уже назначена в строке 5: действует первая"},
};

// Objects with nowhere to go: the file is told once, at the first of them.
TEST_F(CheckFixture, AWindowWithoutAFormIsToldOnce) {
  WriteCourseFile("struct_main.txt", "[b]\ntype=button\n[l]\ntype=label\n");
  EXPECT_EQ(CheckMainWindow(),
            QStringList{"struct_main.txt:1: error: объект b: в файле нет раздела с type=form"});
}

INSTANTIATE_TEST_SUITE_P(OneFaultEach, BrokenCourses, ::testing::ValuesIn(kBrokenCourses),
                         [](const auto& info) {
                           // The fault text becomes the test's name. The test library accepts only
                           // letters, digits and underscores there and refuses duplicates, so a
                           // new row needs a unique text made of plain words and spaces.
                           QString name = QString::fromUtf8(info.param.fault);
                           name.replace(u' ', u'_');
                           return name.toStdString();
                         });

// Junk does not stop the check: windows opening each other in a ring, a binary structure file, a page
// of 50 MB that links itself and a tree that links itself are each read once, and the check ends.
TEST_F(CheckFixture, AJunkCourseIsFollowedOnceAndTheCheckEnds) {
  // Three ways lead out of the main window: to the ring of windows, to the big page and to the
  // tree.
  WriteCourseFile("struct_main.txt",
                  "[main]\ntype=form\n[b]\ntype=button\naction=form_show*struct_a.txt\n"
                  "[h]\ntype=html\nload=big.htm\n[t]\ntype=tree\nload=toc.txt\n");
  WriteCourseFile("struct_a.txt", "[a]\ntype=form\naction=form_show*struct_b.txt\n");
  WriteCourseFile("struct_b.txt",
                  "[b]\ntype=form\naction=form_show*struct_a.txt//form_show*struct_junk.txt\n"
                  "[x]\ntype=gizmo\n");
  QByteArray junk(64 * 1024, '\0');
  // The bytes run 0, 138, 25 and so on, through the values 0 to 250 before they repeat. Zero bytes
  // and line ends are among them, and each run gets the same junk.
  for (qsizetype i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 7919) % 251);
  // Written raw, since WriteCourseFile would re-encode the bytes and change the line ends.
  dir.Write("struct_junk.txt", junk);
  // The links stand before the filler because only the beginning of a page this large is searched
  // for them. The page links itself and the tree, and the tree links both back.
  QByteArray big = "<a href=\"big.htm\">again</a><a href=\"toc.txt\">toc</a>";
  big.append(QByteArray(50 * 1024 * 1024, 'x'));
  dir.Write("big.htm", big);
  WriteCourseFile("toc.txt", "Сам себе;toc.txt\nСтраница;big.htm\n");
  const QStringList lines = CheckMainWindow();
  EXPECT_EQ(lines.count("struct_b.txt:4: error: объект x имеет неизвестный тип gizmo"), 1)
      << lines.join('\n').toStdString();
  // The page is reached from the html object, from itself and from the tree, yet it is told once.
  // The finding concerns the whole page, so it has no line number.
  EXPECT_EQ(lines.count("big.htm: warning: страница больше 4 МБ: ссылки проверены только в начале"), 1);
  // How many faults the junk yields is left open; at least one shows that the file was read.
  EXPECT_TRUE(lines.filter("struct_junk.txt").size() >= 1) << "the binary file is checked as any other";
  EXPECT_EQ(QSet<QString>(lines.cbegin(), lines.cend()).size(), lines.size()) << "a line is reported once";
}

// In a pack, the pages nothing leads to are told, and so are pictures too large to be meant.
TEST_F(CheckFixture, APackedCourseTellsUnreachedPagesAndHugePictures) {
  // The course lies in a subfolder so that the pack, written beside it, is not inside the folder
  // being packed.
  WriteCourseFile("course/struct_main.txt", "[main]\ntype=form\n[h]\ntype=html\nload=a.htm\n");
  WriteCourseFile("course/a.htm", "<img src=\"wide.png\">");
  WriteCourseFile("course/lost.htm", "<p>nobody links here</p>");
  // Nothing links this file or a1.xml either, but the expected list below names only lost.htm:
  // these two must not be told as unreached.
  WriteCourseFile("course/test/q.htm", "<quest>");
  WriteCourseFile("course/test/a1.xml", "<LISTDATA/>");
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // One pixel over the limit of 4000 in width; the height of 2 keeps the picture small. Only its
  // size matters.
  QImage(4001, 2, QImage::Format_RGB32).save(&buffer, "PNG");
  dir.Write("course/wide.png", png);
  QString error;
  ASSERT_TRUE(CreatePackFromFolder(dir.Path() + "course", dir.Path() + "interface.dat", {}, error))
      << error.toStdString();
  // SetUp tried this path before the pack existed, so it has to be opened again now.
  ASSERT_TRUE(OpenPack(dir.Path() + "interface.dat"));
  // Names are relative to the packed folder, without "course/". The order counts too: the picture
  // comes before the unreached page.
  EXPECT_EQ(CheckMainWindow(), (QStringList{"wide.png: warning: картинка 4001×2 пикселей: больше 4000",
                                            "lost.htm: warning: на страницу не ведёт ни одна ссылка"}));
  // The open pack is shared by the whole process and its file lies in this test's temporary
  // folder, so it is closed before the folder goes.
  ClosePack();
}

}  // namespace

namespace {

// A window the program opens itself: what a course without its file is told, and that a course's own
// file is checked whatever the rule.
TEST_F(CheckFixture, WindowsTheProgramOpensItselfMayBeMissingAsTheirRuleSays) {
  // A form alone gives no findings, so whatever is reported below comes from the second window.
  WriteCourseFile(QStringLiteral("struct_main.txt"), kForm);
  // Each call runs a complete check with the same two windows, where only the rule of the second
  // differs.
  const auto check = [](MissingWindow rule) {
    return Lines(CheckCourse({{QStringLiteral("struct_main.txt"), {}},
                              {QStringLiteral("struct_other.txt"), {}, rule}}));
  };
  // A missing file has no lines, so the finding carries the file name alone.
  EXPECT_EQ(check(MissingWindow::Error), QStringList{"struct_other.txt: error: файл struct_other.txt не найден"});
  EXPECT_EQ(check(MissingWindow::BuiltIn),
            QStringList{"struct_other.txt: note: файла нет в курсе: окно строится по встроенной структуре программы"});
  EXPECT_EQ(check(MissingWindow::Quiet), QStringList{});
  // The file now exists and has one fault, an unknown kind.
  WriteCourseFile(QStringLiteral("struct_other.txt"), QStringLiteral("[w]\ntype=form\n[x]\ntype=nosuchkind\n"));
  for (MissingWindow rule : {MissingWindow::Error, MissingWindow::BuiltIn, MissingWindow::Quiet})
    EXPECT_EQ(check(rule).size(), 1) << "the course's own file is checked";
}

}  // namespace
