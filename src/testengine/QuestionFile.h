#pragma once
// Question files: XML in Windows-1251 or UTF-8, read through the pack. The bytes are parsed as they
// are (the markup is ASCII in both), and only the texts a test uses are decoded, each as it is read.
#include <QByteArray>
#include <QString>
#include <memory>
#include <pugixml.hpp>

class TQuestionFile {
 public:
  TQuestionFile() = default;  // a file that gives nothing
  // Parses the bytes in place; the file keeps them. The text is Windows-1251 when it declares so or is
  // not valid UTF-8. Comments and processing instructions are nodes, so they count among groups and
  // questions as any other child does.
  explicit TQuestionFile(QByteArray bytes);

  bool IsXml() const { return errorOffset_ < 0; }
  qsizetype ErrorOffset() const { return errorOffset_; }  // in the bytes given, when not XML
  pugi::xml_node Root() const { return root_; }           // LISTDATA, or empty
  // Element text with surrounding blanks removed: every text and CDATA node inside it.
  QString Text(const pugi::xml_node& element) const;
  QString Attribute(const pugi::xml_node& node, const char* name) const;
  QString Name(const pugi::xml_node& node) const;

 private:
  QString Decode(const char* bytes) const;
  QByteArray bytes_;
  pugi::xml_document document_;
  pugi::xml_node root_;
  bool windows1251_ = false;
  qsizetype errorOffset_ = -1;
};

// Reads the named file through the pack. Every failure is shown and gives an empty root: a file found
// nowhere (the pack's message), a file that is not XML, a file without LISTDATA.
std::unique_ptr<TQuestionFile> LoadQuestionFile(const QString& fileName);

// LoadQuestionFile in two steps, so that the parse may run on another thread: ParseQuestionFile shows
// nothing, and TakeQuestionFile shows what LoadQuestionFile shows of a file that was read. The parser
// works in place on the bytes given, a copy of the file of its own.
std::unique_ptr<TQuestionFile> ParseQuestionFile(QByteArray bytes);
std::unique_ptr<TQuestionFile> TakeQuestionFile(const QString& fileName, std::unique_ptr<TQuestionFile> file);

bool NameIs(const pugi::xml_node& node, const char* lowerCaseName);  // ASCII case-insensitive
