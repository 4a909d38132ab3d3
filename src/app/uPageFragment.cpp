#include "uPageFragment.h"

#include <algorithm>
#include <optional>

namespace {

const QString kAnswerBlockOpen = QStringLiteral("<ansver>");
const QString kAnswerBlockClose = QStringLiteral("</ansver>");
constexpr int kAfterAnswerBlock = 8;

bool IsAngleBracket(QChar c) { return c == QLatin1Char('<') || c == QLatin1Char('>'); }

bool HasAngleBrackets(QStringView text) { return std::any_of(text.cbegin(), text.cend(), IsAngleBracket); }

bool IsTag(QStringView text) {
  return text.size() >= 2 && text.front() == QLatin1Char('<') && text.back() == QLatin1Char('>') &&
         !HasAngleBrackets(text.sliced(1, text.size() - 2));
}

std::optional<QString> TakeAnswerBlockOf(QString& text) {
  const qsizetype from = text.indexOf(kAnswerBlockOpen);
  if (from < 0) return std::nullopt;
  const qsizetype to = text.indexOf(kAnswerBlockClose, from + kAnswerBlockOpen.size());
  if (to < 0) return std::nullopt;
  QString block = text.mid(from + kAnswerBlockOpen.size(), to - from - kAnswerBlockOpen.size());
  text.remove(from, to + kAnswerBlockClose.size() + kAfterAnswerBlock - from);
  return block;
}

bool CutTaggedBlockOf(QString& text, const QString& openTag, const QString& closeTag) {
  const qsizetype from = text.indexOf(openTag, 0, Qt::CaseInsensitive);
  if (from < 0) return false;
  const qsizetype to = text.indexOf(closeTag, from + openTag.size(), Qt::CaseInsensitive);
  if (to < 0) return false;
  text.remove(from, to + closeTag.size() - from);
  return true;
}

}  // namespace

TPageTemplate::TPageTemplate(const QString& text) : text_(text) {
  const QStringView all(text_);
  qsizetype textStart = 0;
  qsizetype from = 0;
  for (qsizetype open; (open = all.indexOf(QLatin1Char('<'), from)) >= 0;) {
    qsizetype end = open + 1;
    while (end < all.size() && !IsAngleBracket(all[end])) ++end;
    if (end == all.size()) break;
    from = end;
    if (all[end] == QLatin1Char('<')) continue;
    if (open > textStart) pieces_.push_back({all.sliced(textStart, open - textStart), false});
    pieces_.push_back({all.sliced(open, end + 1 - open), true});
    tags_[pieces_.back().text].append(static_cast<int>(pieces_.size()) - 1);
    foldedTags_[pieces_.back().text.toString().toCaseFolded()].append(static_cast<int>(pieces_.size()) - 1);
    textStart = from = end + 1;
  }
  if (textStart < all.size()) pieces_.push_back({all.sliced(textStart), false});
}

TPageFragment::TPageFragment(const TPageTemplate& from) : template_(from), pieces_(from.pieces_) {
  // Room for what one question inserts, so that the fill does not grow them piece by piece.
  newTags_.reserve(16);
  kept_.reserve(32);
}

QStringView TPageFragment::Keep(QString text) {
  kept_.push_back(std::move(text));
  return kept_.back();
}

void TPageFragment::Changed() { textValid_ = false; }

TPageFragment::RIndexes TPageFragment::TagPieces(const QString& tag) const {
  RIndexes found;
  auto add = [&](int i) {
    if (pieces_[i].tag && pieces_[i].text == tag && !found.contains(i)) found.append(i);
  };
  const auto inTemplate = template_.tags_.constFind(tag);
  if (inTemplate != template_.tags_.cend())
    for (const int i : *inTemplate) add(i);
  for (const int i : newTags_) add(i);
  return found;
}

bool TPageFragment::ContainsTag(const QString& tag) const {
  return plain_ ? plainText_.contains(tag) : !TagPieces(tag).isEmpty();
}

void TPageFragment::Replace(const QString& before, const QString& after) {
  if (!plain_ && IsTag(before) && (IsTag(after) || !HasAngleBrackets(after)))
    ReplaceTag(before, after);
  else if (!plain_ && !before.isEmpty() && !HasAngleBrackets(before) && !HasAngleBrackets(after))
    ReplaceInPieces(before, after);
  else {
    BecomePlain();
    plainText_.replace(before, after);
  }
}

void TPageFragment::ReplaceTag(const QString& tag, const QString& after) {
  const RIndexes found = TagPieces(tag);
  if (found.isEmpty()) return;
  Changed();
  const QStringView kept = Keep(after);
  // A tag in place of a tag changes nothing around it; a text may join its neighbours into tags.
  const bool asTag = IsTag(after);
  for (const int i : found) {
    pieces_[i] = {kept, asTag};
    if (asTag) newTags_.push_back(i);
  }
  if (!asTag)
    for (const int i : found) JoinTextAcross(i, i);
}

// Neither text holds "<" or ">", so no piece changes its kind, and an occurrence lies in one tag or in
// one run of text pieces between two tags.
void TPageFragment::ReplaceInPieces(const QString& before, const QString& after) {
  if (!Text().contains(before)) return;
  Changed();
  for (int i = 0; i < static_cast<int>(pieces_.size()); ++i) {
    if (pieces_[i].tag) {
      if (!pieces_[i].text.contains(before)) continue;
      pieces_[i].text = Keep(pieces_[i].text.toString().replace(before, after));
      newTags_.push_back(i);
      continue;
    }
    const int last = LastOfTextRun(i);
    if (last == i && !pieces_[i].text.contains(before)) continue;
    QString run = RunText(i, last);
    if (run.contains(before)) {
      pieces_[i].text = Keep(run.replace(before, after));
      std::fill(pieces_.begin() + i + 1, pieces_.begin() + last + 1, RPiece{});
    }
    i = last;
  }
}

int TPageFragment::LastOfTextRun(int first) const {
  int last = first;
  while (last + 1 < static_cast<int>(pieces_.size()) && !pieces_[last + 1].tag) ++last;
  return last;
}

QString TPageFragment::RunText(int first, int last) const {
  QString text;
  for (int i = first; i <= last; ++i) text += pieces_[i].text;
  return text;
}

// The text pieces from first to last are now text: with a "<" before them and a ">" after them, and no
// tag piece between, the part from that "<" to that ">" has become a tag. The run held no such part
// before, so any new tag spans the changed pieces and there is at most one.
void TPageFragment::JoinTextAcross(int first, int last) {
  int openPiece = first - 1;
  qsizetype openAt = -1;
  for (; openPiece >= 0 && !pieces_[openPiece].tag && openAt < 0; --openPiece) {
    const QStringView text = pieces_[openPiece].text;
    const qsizetype lt = text.lastIndexOf(QLatin1Char('<'));
    const qsizetype gt = text.lastIndexOf(QLatin1Char('>'));
    if (gt > lt) return;
    if (lt >= 0) openAt = lt;
  }
  if (openAt < 0) return;
  ++openPiece;
  int closePiece = last + 1;
  qsizetype closeAt = -1;
  for (; closePiece < static_cast<int>(pieces_.size()) && !pieces_[closePiece].tag && closeAt < 0; ++closePiece) {
    const QStringView text = pieces_[closePiece].text;
    const qsizetype lt = text.indexOf(QLatin1Char('<'));
    const qsizetype gt = text.indexOf(QLatin1Char('>'));
    if (lt >= 0 && (gt < 0 || lt < gt)) return;
    if (gt >= 0) closeAt = gt;
  }
  if (closeAt < 0) return;
  --closePiece;
  QString tag = pieces_[openPiece].text.sliced(openAt).toString();
  for (int j = openPiece + 1; j < closePiece; ++j) tag += pieces_[j].text;
  tag += pieces_[closePiece].text.first(closeAt + 1);
  pieces_[openPiece].text = pieces_[openPiece].text.first(openAt);
  for (int j = openPiece + 1; j < closePiece; ++j) pieces_[j] = {};
  pieces_[openPiece + 1] = {Keep(std::move(tag)), true};
  newTags_.push_back(openPiece + 1);
  pieces_[closePiece].text = pieces_[closePiece].text.sliced(closeAt + 1);
}

bool TPageFragment::Contains(const QString& part) const { return Text().contains(part); }

bool TPageFragment::CutTaggedBlock(const QString& openTag, const QString& closeTag) {
  if (plain_ || !IsTag(openTag) || !IsTag(closeTag)) {
    BecomePlain();
    return CutTaggedBlockOf(plainText_, openTag, closeTag);
  }
  // Only "<" folds to "<", so a tag found without regard to case is a tag piece.
  const int open = FirstTagPieceFolded(openTag, 0);
  if (open < 0) return false;
  const int close = FirstTagPieceFolded(closeTag, open + 1);
  if (close < 0) return false;
  std::fill(pieces_.begin() + open, pieces_.begin() + close + 1, RPiece{});
  Changed();
  JoinTextAcross(open, close);
  return true;
}

// The first tag piece from `from` on that equals the tag without regard to case, or -1.
int TPageFragment::FirstTagPieceFolded(const QString& tag, int from) const {
  int first = -1;
  auto consider = [&](int i) {
    if (i >= from && (first < 0 || i < first) && pieces_[i].tag && pieces_[i].text.size() == tag.size() &&
        pieces_[i].text.compare(tag, Qt::CaseInsensitive) == 0)
      first = i;
  };
  const auto inTemplate = template_.foldedTags_.constFind(tag.toCaseFolded());
  if (inTemplate != template_.foldedTags_.cend())
    for (const int i : *inTemplate) consider(i);
  for (const int i : newTags_) consider(i);
  return first;
}

bool TPageFragment::TakeAnswerBlock(QString& block) {
  if (!ContainsTag(kAnswerBlockOpen)) return false;
  BecomePlain();
  const std::optional<QString> taken = TakeAnswerBlockOf(plainText_);
  if (taken) block = *taken;
  return taken.has_value();
}

// Kept until the next change: the fill asks for the text, and the page takes it when the fill is done.
QString TPageFragment::Text() const {
  if (plain_) return plainText_;
  if (!textValid_) {
    qsizetype size = 0;
    for (const RPiece& piece : pieces_) size += piece.text.size();
    text_.resize(size);
    QChar* out = text_.data();
    for (const RPiece& piece : pieces_) out = std::copy(piece.text.cbegin(), piece.text.cend(), out);
    textValid_ = true;
  }
  return text_;
}

void TPageFragment::BecomePlain() {
  if (plain_) return;
  plainText_ = Text();
  plain_ = true;
  pieces_.clear();
  newTags_.clear();
  kept_.clear();
}
