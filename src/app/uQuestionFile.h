#pragma once
// Question files: XML in Windows-1251 or UTF-8, read through the pack. The bytes are parsed as they
// are (the markup is ASCII in both), and only the texts a test uses are decoded, each as it is read.
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <pugixml.hpp>

class TQuestionFile {
 public:
  // Parses the bytes; a failure is shown, naming the file, and leaves Root() empty. The text is
  // Windows-1251 when it declares so or is not valid UTF-8. Comments and processing instructions are
  // nodes, so they count among groups and questions as any other child does.
  TQuestionFile(QByteArrayView bytes, const QString& fileName);
  TQuestionFile() = default;  // a file that gives nothing

  pugi::xml_node Root() const { return root_; }  // LISTDATA
  // Element text with surrounding blanks removed: every text and CDATA node inside it.
  QString Text(const pugi::xml_node& element) const;
  QString Attribute(const pugi::xml_node& node, const char* name) const;
  QString Name(const pugi::xml_node& node) const;

 private:
  QString Decode(const char* bytes) const;
  pugi::xml_document document_;
  pugi::xml_node root_;
  bool windows1251_ = false;
};

// Reads the named file through the pack; a file that is found nowhere gives the pack's message and
// an empty root.
std::unique_ptr<TQuestionFile> LoadQuestionFile(const QString& fileName);

bool NameIs(const pugi::xml_node& node, const char* lowerCaseName);  // ASCII case-insensitive
