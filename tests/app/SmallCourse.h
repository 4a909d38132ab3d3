/*
 * Writes a complete small course to disk and tells from the loaded page which screen is up. SetUp
 * prepares the program folder through the base fixture and then calls WriteCourse, but it opens no
 * window, so a derived fixture can still change files before it calls OpenWindow. The options tie
 * the pieces together: they name the question files, how many questions to take from each, the
 * pictures and the link templates. The page templates carry the ids, titles and attributes that
 * PageShown and the tests look for, so a change in one of them usually needs a change in the
 * other.
 */
#pragma once
// A small course with a test of two radio questions (part A) and one typed-in answer (part B), each
// file with the groups variant1 and variant2, a sound, a text to read and a journal template.
#include "TestCycleFixture.h"

// The smallest GIF89a picture: one pixel.
inline const QByteArray kOnePixelGif(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x21\xf9\x04\x01\x00\x00\x00\x00"
    "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
    43);

class SmallCourse : public TestCycleFixture {
 protected:
  void SetUp() override {
    TestCycleFixture::SetUp();
    WriteCourse();
  }

  // Can be called again to overwrite the course, for instance with another timerMinutes. Since it
  // only writes files, call it before OpenWindow if the options are to count for that window.
  void WriteCourse(int timerMinutes = 1) const {
    WriteWindowStructures();
    WriteCourseFile("struct_main.txt", QString::fromUtf8(kMainStructure));
    // The lists in count_test and file_test run in parallel: 2 questions from testa1.xml and 1
    // from testb1.xml, 3 in all, which is the total in the journal's "0/3". arg() replaces just
    // %1, so the %s places reach the file unchanged.
    WriteCourseFile("options.txt", QStringLiteral("dir_test=test\\\n"
                                                  "dir_journal=Results\n"
                                                  "before_test=test\\before.htm\n"
                                                  "timer=%1\n"
                                                  "count_test=2;1\n"
                                                  "file_test=test\\testa1.xml;test\\testb1.xml\n"
                                                  "true_ansv=test\\true.gif\n"
                                                  "false_ansv=test\\false.gif\n"
                                                  "def_ansv=test\\def.gif\n"
                                                  "defTextAnsver=(пусто)\n"
                                                  "cReadLink=<a id=\"read\" href=\"$read*%s\">текст</a>\n"
                                                  "cSoundLink=<a id=\"sound\" href=\"$play*%s\">звук</a>\n"
                                                  "cAnsverTemplate=<img src=\"%s\"> %s\n")
                                       .arg(timerMinutes));
    WriteCourseFile("test/before.htm",
                    "<html><head><title>start</title></head><body><p>Начало</p></body></html>\n");
    WriteCourseFile("test/header.htm", "<html><head><title>test</title></head><body>\n");
    WriteCourseFile("test/footer.htm", "</body></html>\n");
    WriteCourseFile("test/a_title.htm", "<h2>Часть A</h2>\n");
    // The id "report" is what PageShown uses to tell a report from a test, as both pages get their
    // title from header.htm.
    WriteCourseFile("test/a_rtitle.htm", "<h2 id=\"report\">Итоги части A</h2>\n");
    WriteCourseFile("test/b_title.htm", "<h2>Часть B</h2>\n");
    WriteCourseFile("test/b_rtitle.htm", "<h2>Итоги части B</h2>\n");
    QString radioSlots;
    QString reportSlots;
    // Three slots match the longest answer list in testa1.xml; other questions have two answers.
    // arg(k) replaces each %1 in the text, so k=2 gives ans2, id2, need2 and answer2.
    for (int k = 1; k <= 3; ++k) {
      // The radio buttons of a question share the name q<num>, which makes them one group in the
      // page. The need attribute lets the tests find the right choice.
      radioSlots += QStringLiteral(
                        "<ans%1><p><input type=\"radio\" name=\"q<num>\" id=\"<id%1>\" need=\"<need%1>\"> "
                        "<answer%1></p></ans%1>\n")
                        .arg(k);
      reportSlots += QStringLiteral(
                         "<ans%1><tr><td><input type=\"radio\" disabled></td><td "
                         "tdparam%1><answer%1></td></tr></ans%1>\n")
                         .arg(k);
    }
    WriteCourseFile("test/a_test.htm", "<div><p class=\"q\"><num>. <quest> <hrefText> <hrefSound></p>\n" +
                                           radioSlots + "</div>\n");
    WriteCourseFile("test/a_report.htm",
                    "<div><p><num>. <quest></p><table>\n" + reportSlots + "</table></div>\n");
    // The separ attribute is the comma that the RIGHTANSWER elements in testb1.xml also declare.
    WriteCourseFile("test/b_test.htm",
                    "<div><p class=\"q\"><num>. <quest></p><input type=\"text\" id=\"<id_textfield>\" "
                    "testtype=\"B\" separ=\",\"></div>\n");
    WriteCourseFile("test/b_report.htm",
                    "<div><p><num>. <quest></p><input type=\"text\" inputparam1><rans><input type=\"text\" "
                    "value=\"<need>\"></rans></div>\n");
    // Tests rely on what stands where: variant1 has the sound in its first question and the text
    // to read in its second, variant2 has neither. The declared encoding must agree with the
    // Windows-1251 bytes that WriteCourseFile produces.
    WriteCourseFile(
        "test/testa1.xml",
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
            "<LISTDATA title=\"a_title.htm\" template=\"a_test.htm\" rep_title=\"a_rtitle.htm\" "
            "rep_body=\"a_report.htm\">\n"
            "<variant1>\n"
            "<q><QUESTBLOCK1><TEXT>Первый вопрос</TEXT></QUESTBLOCK1><SOUNDFN>sound.wav</SOUNDFN>"
            "<QUESTBLOCK2><text>один</text><text>два</text><text>три</text></QUESTBLOCK2></q>\n"
            "<q><QUESTBLOCK1><TEXT>Второй вопрос</TEXT></QUESTBLOCK1><TEXTFN>text.htm</TEXTFN>"
            "<QUESTBLOCK2><text>четыре</text><text>пять</text></QUESTBLOCK2></q>\n"
            "</variant1>\n"
            "<variant2>\n"
            "<q><QUESTBLOCK1><TEXT>Третий "
            "вопрос</TEXT></QUESTBLOCK1><QUESTBLOCK2><text>шесть</text><text>семь</text></QUESTBLOCK2></q>\n"
            "<q><QUESTBLOCK1><TEXT>Четвёртый "
            "вопрос</TEXT></QUESTBLOCK1><QUESTBLOCK2><text>восемь</text><text>девять</text></QUESTBLOCK2></"
            "q>\n"
            "</variant2>\n"
            "</LISTDATA>\n"));
    // The two variants cover two notations: variant1 has a plain answer, variant2 has "$1а,б", for
    // which Ctrl+O is expected to type "а,б".
    WriteCourseFile("test/testb1.xml",
                    QStringLiteral(
                        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                        "<LISTDATA title=\"b_title.htm\" template=\"b_test.htm\" rep_title=\"b_rtitle.htm\" "
                        "rep_body=\"b_report.htm\">\n"
                        "<variant1><q><QUESTBLOCK1><TEXT>Пятый вопрос</TEXT></QUESTBLOCK1><QUESTBLOCK2/>"
                        "<RIGHTANSWER separ=\",\">сорок два</RIGHTANSWER></q></variant1>\n"
                        "<variant2><q><QUESTBLOCK1><TEXT>Шестой вопрос</TEXT></QUESTBLOCK1><QUESTBLOCK2/>"
                        "<RIGHTANSWER separ=\",\">$1а,б</RIGHTANSWER></q></variant2>\n"
                        "</LISTDATA>\n"));
    for (const char* picture : {"test/true.gif", "test/false.gif", "test/def.gif"})
      WriteCourseBytes(picture, kOnePixelGif);
    // Four bytes will do, because the file has to exist but RecordingPlayer notes its path without
    // opening it.
    WriteCourseBytes("test/sound.wav", "RIFF");
    // The block is 560 pixels wide while struct_read.txt opens a window of 400, so the reading
    // window has to widen. The zero margin keeps the page width at that of the block.
    WriteCourseFile("test/text.htm",
                    "<html><head><title>text</title><style>body { margin: 0 }</style></head>"
                    "<body><div style=\"width: 560px; height: 40px\">Широкий текст</div></body></html>\n");
    // New journal rows go in front of <insert>, which stays in the file as the place for the next
    // one.
    WriteCourseFile(
        "content/Journal.htm",
        "<html><head><title>journal</title></head><body><table>\n<insert>\n</table></body></html>\n");
  }

  // The page shown: "start", "test", "report" or "journal".
  QString PageShown() {
    // Start and journal pages have titles of their own. The title "test" is shared by test and
    // report, so there the element with the id "report" decides.
    const QString title = Js("document.title").toString();
    if (title == QLatin1String("test") && Js("document.getElementById('report') !== null").toBool())
      return "report";
    return title;
  }
};
