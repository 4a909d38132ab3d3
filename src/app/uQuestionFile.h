#pragma once
// Question files: XML in Windows-1251 or UTF-8, read through the pack.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <pugixml.hpp>

// UTF-8 bytes of an XML text: as they are when the text is UTF-8, converted when it declares
// windows-1251 or is not valid UTF-8.
QByteArray QuestionFileUtf8(QByteArrayView bytes);

// A parsed question file. Comments and processing instructions are kept as nodes, so they count
// among groups and questions as any other child does.
struct RQuestionFile {
  pugi::xml_document document;
  pugi::xml_node root;  // LISTDATA; empty when the file gave nothing
};

// Parses the named file (a name the pack resolves). Every failure is shown and gives an empty root:
// a file the pack cannot find (its own message), a file that is not XML, a file without LISTDATA.
std::unique_ptr<RQuestionFile> LoadQuestionFile(const QString& fileName);

// Element text with surrounding blanks removed: the text of every text and CDATA node inside it.
QString ElementText(const pugi::xml_node& element);
bool NameIs(const pugi::xml_node& node, const char* lowerCaseName);  // ASCII case-insensitive
