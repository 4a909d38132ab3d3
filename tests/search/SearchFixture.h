/*
 * Supplies the search tests with a course and with an index made from it. SmallCourse keeps names
 * in a list and bytes in a hash, and gives them out as pack records or through a reader that looks
 * them up on demand. SearchFixture collects the pages before each test, writes the index to a
 * temporary directory and opens it. The course is still needed after that, because each query is
 * given its reader.
 */
#pragma once
// A small course in memory: a structure file with a tree, the pages it reaches and a question bank.
#include <QFile>
#include <QHash>
#include <gtest/gtest.h>

#include "TempDir.h"
#include "pupilpack/PackWriter.h"
#include "search/SearchIndex.h"

// The title fills both the title element and the first heading. Both arguments are put in at once,
// so a "%1" inside the body would stay as it is.
inline QByteArray Page(const QString& title, const QString& body) {
  return (QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body><h1>%1</h1>%2"
                         "</body></html>")
              .arg(title, body))
      .toUtf8();
}

class SmallCourse {
 public:
  SmallCourse() {
    Add(QStringLiteral("struct_main.txt"), "[contents]\ntype=tree_ex\nload=content\\contents.txt\n");
    Add(QStringLiteral("content\\contents.txt"),
        QStringLiteral("Раздел 1. Лес\n\tГлава 1. Лес;content\\ch1.htm\n\tГлава 2. Ёжик;content\\ch2.htm#top\n"
                       "Глава 5. Поле;content\\ch5.htm\n")
            .toUtf8());
    // These two links test opposite rules: the test page must stay out of the index, while the
    // glossary, absent from the tree, gets in only through here.
    Add(QStringLiteral("content\\ch1.htm"),
        Page(QStringLiteral("Глава 1. Лес"),
             QStringLiteral("<p>Мы гуляли в лесу и видели ежик под елью.</p>"
                            "<a href=\"test/a1_test.htm\">Проверь себя</a> <a href=\"glossary.htm#x\">словарь</a>")));
    Add(QStringLiteral("content\\ch2.htm"),
        Page(QStringLiteral("Глава 2. Ёжик"), QStringLiteral("<p>Колючий ёжик спит зимой в норке.</p>")));
    // The repeated sentence is 14 characters long, so 200 of them put about 2800 characters before
    // the harvest words that the snippet test looks for.
    Add(QStringLiteral("content\\ch5.htm"),
        Page(QStringLiteral("Глава 5. Поле"), QStringLiteral("<h2>Жатва</h2><p>%1 Комбайны убирают пшеницу &lt;в срок&gt;.</p>")
                                                  .arg(QStringLiteral("Поле большое. ").repeated(200))));
    Add(QStringLiteral("content\\glossary.htm"),
        Page(QStringLiteral("Словарь"), QStringLiteral("<p>Перегной: верхний слой почвы.</p>")));
    // No tree line or link leads to this page.
    Add(QStringLiteral("content\\unlinked.htm"),
        Page(QStringLiteral("Черновик"), QStringLiteral("<p>Никуданесвязанное слово.</p>")));
    Add(QStringLiteral("content\\journal.htm"), Page(QStringLiteral("Журнал"), QStringLiteral("<p>Журнальное</p>")));
    Add(QStringLiteral("content\\test\\testa1.xml"),
        QStringLiteral("<questions><q answer=\"Тайнознание\"/></questions>").toUtf8());
    Add(QStringLiteral("content\\test\\a1_test.htm"),
        Page(QStringLiteral("Тест"), QStringLiteral("<p>Правильный ответ: тайнознание.</p>")));
  }

  void Add(const QString& name, const QByteArray& bytes) {
    // A replaced file keeps its first position, and no name is listed twice.
    if (!files_.contains(name)) names_.append(name);
    files_.insert(name, bytes);
  }

  // The course as pack records, in the order it was added.
  std::vector<PackRecord> Records() const {
    std::vector<PackRecord> records;
    for (const QString& name : names_) records.push_back({name.toUtf8(), files_.value(name)});
    return records;
  }

  CourseFiles Files() const {
    // The names are copied but the reader holds a pointer to this course, so the course must
    // outlive the result. An unknown name gives nullopt, which keeps it apart from an empty file.
    return CourseFiles{names_, [this](const QString& name) -> std::optional<QByteArray> {
                         const auto found = files_.constFind(name);
                         if (found == files_.cend()) return std::nullopt;
                         return *found;
                       }};
  }

 private:
  QStringList names_;
  QHash<QString, QByteArray> files_;
};

// The small course's index written to a file and opened.
class SearchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    QString error;
    indexFile_ = dir_.Path() + QStringLiteral("course.idx");
    ASSERT_TRUE(WriteSearchIndex(CollectIndexedPages(course_.Files()), indexFile_, error)) << error.toStdString();
    ASSERT_TRUE(search_.Open(indexFile_)) << search_.Error().toStdString();
  }

  // The limit of 10 is above the four indexed pages, so no hit is cut off and the order is that of
  // Search.
  QStringList FoundPages(const QString& text) {
    QStringList pages;
    for (const SearchHit& hit : search_.Search(text, 10, course_.Files().read)) pages.append(hit.page);
    return pages;
  }

  // Members are destroyed in reverse order, so search_ goes before the directory that holds its
  // index file.
  TempDir dir_;
  SmallCourse course_;
  QString indexFile_;
  TBookSearch search_;
};
