#pragma once
// A fragment of a test or report page while its placeholders are filled.
#include <QString>
#include <vector>

// The text is kept as pieces: tags ("<", then no "<" or ">", then ">") and the text between them. A
// tag occurs in the text exactly where a tag piece equals it, and nearly every placeholder is a tag,
// so a replace-all compares pieces instead of searching the whole text. Every operation gives the
// text the same operation on a plain string gives.
class TPageFragment {
 public:
  explicit TPageFragment(const QString& text);

  // As QString::replace(before, after): every occurrence, case-sensitive, the inserted text not
  // searched again.
  void Replace(const QString& before, const QString& after);
  bool Contains(const QString& part) const;
  // Deletes the first opening tag through the first closing tag after it, both found without regard
  // to case; false when either is missing.
  bool CutTaggedBlock(const QString& openTag, const QString& closeTag);
  QString Text() const;

 private:
  struct RPiece {
    QString text;
    bool tag = false;
  };
  static bool IsTag(const QString& text);
  static bool HasAngleBrackets(const QString& text);
  static void AppendPieces(QStringView text, std::vector<RPiece>& pieces);
  void ReplaceTag(const QString& tag, const QString& after);
  void ReplaceInPieces(const QString& before, const QString& after);
  void SetText(const QString& text);

  std::vector<RPiece> pieces_;
};
