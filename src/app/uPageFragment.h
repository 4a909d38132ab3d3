#pragma once
// A fragment of a test or report page while its placeholders are filled.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <vector>

// The text of a template is kept as pieces: tags ("<", then no "<" or ">", then ">") and the text
// between them. A tag occurs in a text exactly where a tag piece equals it, and nearly every
// placeholder is a tag, so the fragments made from one template find a placeholder by a look-up in
// the template's index of its tags instead of searching their whole text.
class TPageTemplate {
 public:
  explicit TPageTemplate(const QString& text);

 private:
  friend class TPageFragment;
  struct RPiece {
    QStringView text;
    bool tag = false;
  };
  QString text_;
  std::vector<RPiece> pieces_;
  QHash<QStringView, QList<int>> tags_;    // tag text -> indexes of its pieces
  QHash<QString, QList<int>> foldedTags_;  // the same, case-folded
};

// Every operation gives the text that the same operation gives on a plain string. An operation the
// pieces cannot follow turns the fragment into a plain string for the rest of its filling.
class TPageFragment {
 public:
  explicit TPageFragment(const TPageTemplate& from);

  // As QString::replace(before, after): every occurrence, case-sensitive, the inserted text not
  // searched again.
  void Replace(const QString& before, const QString& after);
  bool Contains(const QString& part) const;
  bool ContainsTag(const QString& tag) const;
  // Deletes the first opening tag through the first closing tag after it, both found without regard
  // to case; false when either is missing.
  bool CutTaggedBlock(const QString& openTag, const QString& closeTag);
  // The text between the first "<ansver>" and the first "</ansver>" after it; the block leaves the
  // fragment together with the 8 characters after it. False without a block.
  bool TakeAnswerBlock(QString& block);
  QString Text() const;

 private:
  using RPiece = TPageTemplate::RPiece;
  using RIndexes = QVarLengthArray<int, 8>;
  RIndexes TagPieces(const QString& tag) const;
  void Changed();
  QStringView Keep(QString text);
  void ReplaceTag(const QString& tag, const QString& after);
  void ReplaceInPieces(const QString& before, const QString& after);
  int LastOfTextRun(int first) const;
  QString RunText(int first, int last) const;
  void JoinTextAcross(int first, int last);
  int FirstTagPieceFolded(const QString& tag, int from) const;
  void BecomePlain();

  const TPageTemplate& template_;
  std::vector<RPiece> pieces_;
  std::vector<int> newTags_;   // pieces that became tags after the template was split
  std::vector<QString> kept_;  // the texts the pieces inserted since point into
  bool plain_ = false;
  QString plainText_;
  mutable QString text_;  // the pieces joined, while textValid_
  mutable bool textValid_ = false;
};
