#pragma once
// A fragment of a test or report page while its placeholders are filled, and the template fragments are
// made from: its pieces, the placeholders looked up in it, the pieces that hold a text.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <array>
#include <optional>
#include <vector>

// The text of a template is kept as pieces: tags ("<", then no "<" or ">", then ">") and the text
// between them. A tag occurs in a text exactly where a tag piece equals it, and nearly every
// placeholder is a tag, so the fragments made from one template find a placeholder by a look-up in
// the template's index of its tags instead of searching their whole text.
// A text without "<" or ">" never crosses a tag, and no two text pieces of a template are neighbours, so
// each of its occurrences in the template lies inside one piece. The template answers which pieces hold
// a text: a fragment replacing such a text searches only the parts of its own text that changed besides,
// and an unchanged piece that holds a text answers Contains without a search.
class TPageTemplate {
 public:
  explicit TPageTemplate(const QString& text);
  TPageTemplate(const TPageTemplate&) = delete;  // its fragments point into it
  TPageTemplate& operator=(const TPageTemplate&) = delete;

 private:
  friend class TPageFragment;
  struct RPiece {
    QStringView text;
    bool tag = false;
    int firstBracket = -1;  // of a text piece: where its first and last "<" or ">" are, or -1
    int lastBracket = -1;
  };
  static RPiece TextPiece(QStringView text);
  static RPiece TagPiece(QStringView text) { return {text, true}; }
  QStringView Folded(QStringView tag);

  // What a placeholder is to the template: whether it is a tag, the pieces that equal it, and those that
  // may equal it without regard to case: the case-folded tags equal to its folded text and the other tags
  // whose folded text is that (null for none).
  struct RPlaceholder {
    QString text;
    bool tag = false;
    const QList<int>* exact = nullptr;
    const QList<int>* folded = nullptr;
    const QList<int>* foldedOthers = nullptr;
    std::optional<QList<int>> holding;  // the pieces that hold the text, once asked
  };
  RPlaceholder& Placeholder(const QString& text) const;
  // The pieces that hold the text, in text order; valid until the next look-up.
  const QList<int>& PiecesHolding(const QString& part) const;

  QString text_;
  std::vector<RPiece> pieces_;
  QHash<QStringView, QList<int>> tags_;        // tag text -> indexes of its pieces
  QHash<QStringView, QList<int>> foldedTags_;  // the same for the tags not case-folded, by the folded text
  std::vector<QString> folded_;                // those folded texts
  // The fill asks for the same few placeholder strings for every question. A look-up is kept in a slot
  // chosen by where the string's characters lie, with a copy of the string, which keeps those characters
  // there and unchanged: the same characters asked again are answered without hashing the text. Filled
  // by the const look-ups: a template and its fragments are used on one thread.
  mutable std::array<RPlaceholder, 64> lookedUp_;
};

// Every operation gives the text that the same operation gives on a plain string. An operation the
// pieces cannot follow turns the fragment into a plain string for the rest of its filling.
class TPageFragment {
 public:
  explicit TPageFragment(const TPageTemplate& from);
  // The template's text again, for the next question made from it.
  void Reset();

  // The texts searched for (before, part, the tags) own their characters: the template knows them again
  // by where those lie, which a QString::fromRawData over reused memory would not keep.
  // As QString::replace(before, after): every occurrence, case-sensitive, the inserted text not
  // searched again.
  void Replace(const QString& before, const QString& after);
  bool Contains(const QString& part) const;
  bool ContainsTag(const QString& tag) const;
  // Deletes the first opening tag through the first closing tag after it, both found without regard
  // to case; false when either is missing.
  bool CutTaggedBlock(const QString& openTag, const QString& closeTag);
  // The text between the first "<ansver>" and the first "</ansver>" after it; the block leaves the
  // fragment together with the 8 characters after it.
  std::optional<QString> TakeAnswerBlock();
  QString Text() const;
  void AppendTo(QString& text) const;  // Text() at the end of the text

 private:
  using RPiece = TPageTemplate::RPiece;
  using RPlaceholder = TPageTemplate::RPlaceholder;
  using RIndexes = QVarLengthArray<int, 8>;
  // A tag piece, or a run of text pieces between two tags: a text without "<" or ">" lies in one.
  struct RUnit {
    int first = 0;
    int last = 0;
  };
  using RUnits = QVarLengthArray<RUnit, 8>;
  RUnits UnitsHolding(const QString& part) const;
  RUnit UnitOf(int i) const;
  bool IsUnitAlone(int i) const;
  bool UnitHolds(RUnit unit, QStringView part) const;
  void Touch(int first, int last);
  RIndexes TagPieces(const QString& tag) const;
  RIndexes TagPieces(const RPlaceholder& placeholder) const;
  void Changed();
  QStringView Keep(QString text);
  void ReplaceTag(const RPlaceholder& tag, const QString& after, bool asTag);
  void ReplaceInPieces(const QString& before, const QString& after);
  static bool ChangesOnlyAfterTag(const QString& before, const QString& after);
  void ReplaceAfterTag(const QString& before, const QString& after);
  bool TextBeforeEndsWith(int i, QStringView text) const;
  bool TextAfterStartsWith(int i, QStringView text) const;
  qsizetype TextBetween(int first, int last) const;
  void ReplaceTextAfter(int i, qsizetype count, const QString& changed);
  int LastOfTextRun(int first) const;
  qsizetype RunSize(int first, int last) const;
  QString RunText(int first, int last, QStringView head = {}, QStringView tail = {}) const;
  void JoinTextAcross(int first, int last);
  int FirstTagPieceFolded(const QString& tag, int from) const;
  void BecomePlain();
  qsizetype Size() const;
  void CopyPiecesTo(QChar* out) const;

  const TPageTemplate& template_;
  std::vector<RPiece> pieces_;
  std::vector<int> newTags_;   // pieces that became tags after the template was split
  std::vector<QString> kept_;  // the texts the pieces inserted since point into
  std::vector<char> touched_;  // by piece: changed since Reset
  bool plain_ = false;
  QString plainText_;
  mutable QString text_;  // the pieces joined, while textValid_
  mutable bool textValid_ = false;
};
