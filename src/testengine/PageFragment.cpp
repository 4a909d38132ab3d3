#include "testengine/PageFragment.h"

#include <QStringBuilder>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

const QString kAnswerBlockOpen = QStringLiteral("<ansver>");
const QString kAnswerBlockClose = QStringLiteral("</ansver>");
constexpr int kAfterAnswerBlock = 8;

// '<' and '>' differ in one bit only, which no other character shares with them.
bool IsAngleBracket(QChar c) { return (c.unicode() | 2u) == u'>'; }

bool HasAngleBrackets(QStringView text) { return std::any_of(text.cbegin(), text.cend(), IsAngleBracket); }

// Tags are mostly lower-case ASCII already, which folds to itself.
bool IsCaseFolded(QStringView text) {
  return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80 && !c.isUpper(); });
}

QString CaseFolded(const QString& text) { return IsCaseFolded(text) ? text : text.toCaseFolded(); }

qsizetype FirstAngleBracket(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i)
    if (IsAngleBracket(text[i])) return i;
  return -1;
}

qsizetype LastAngleBracket(QStringView text) {
  for (qsizetype i = text.size() - 1; i >= 0; --i)
    if (IsAngleBracket(text[i])) return i;
  return -1;
}

// As QStringView::contains, without the set-up that pays off on long texts only: units are short.
bool Holds(QStringView text, QStringView part) {
  if (part.size() > text.size()) return false;
  const QChar first = part.front();
  const QStringView rest = part.sliced(1);
  for (qsizetype i = 0, last = text.size() - part.size(); i <= last; ++i)
    if (text[i] == first && text.sliced(i + 1, rest.size()) == rest) return true;
  return false;
}

const QList<int>* PiecesOf(const QHash<QStringView, QList<int>>& index, QStringView tag) {
  const auto found = index.constFind(tag);
  return found == index.cend() ? nullptr : &*found;
}

// The "<" of the one tag in the text, when it holds exactly one "<" and one ">" after it; else -1.
qsizetype OnlyTagAt(QStringView text) {
  const qsizetype open = text.indexOf(QLatin1Char('<'));
  const qsizetype close = text.indexOf(QLatin1Char('>'));
  if (open < 0 || close < open || text.indexOf(QLatin1Char('<'), open + 1) >= 0 ||
      text.indexOf(QLatin1Char('>'), close + 1) >= 0)
    return -1;
  return open;
}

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
    if (open > textStart) pieces_.push_back(TextPiece(all.sliced(textStart, open - textStart)));
    pieces_.push_back(TagPiece(all.sliced(open, end + 1 - open)));
    const QStringView tag = pieces_.back().text;
    const int index = static_cast<int>(pieces_.size()) - 1;
    tags_[tag].append(index);
    if (!IsCaseFolded(tag)) foldedTags_[Folded(tag)].append(index);
    textStart = from = end + 1;
  }
  if (textStart < all.size()) pieces_.push_back(TextPiece(all.sliced(textStart)));
}

QStringView TPageTemplate::Folded(QStringView tag) {
  folded_.push_back(tag.toString().toCaseFolded());
  return folded_.back();
}

// The slots from the string's own one on are tried in turn; a look-up that finds none of them free
// takes the string's own slot.
TPageTemplate::RPlaceholder& TPageTemplate::Placeholder(const QString& text) const {
  constexpr size_t kTries = 8;
  const size_t home =
      ((reinterpret_cast<quintptr>(text.constData()) * 0x9E3779B97F4A7C15ull) >> 32) % lookedUp_.size();
  RPlaceholder* chosen = &lookedUp_[home];
  for (size_t t = 0; t < kTries; ++t) {
    RPlaceholder& slot = lookedUp_[(home + t) % lookedUp_.size()];
    if (slot.text.constData() == text.constData() && slot.text.size() == text.size()) return slot;
    if (slot.text.isNull()) {
      chosen = &slot;
      break;
    }
  }
  *chosen = {text, IsTag(text), nullptr, nullptr, nullptr, std::nullopt};
  if (chosen->tag) {
    const QString folded = CaseFolded(text);
    chosen->exact = PiecesOf(tags_, text);
    chosen->folded = PiecesOf(tags_, folded);
    chosen->foldedOthers = PiecesOf(foldedTags_, folded);
  }
  return *chosen;
}

const QList<int>& TPageTemplate::PiecesHolding(const QString& part) const {
  RPlaceholder& known = Placeholder(part);
  if (!known.holding) {
    known.holding.emplace();
    for (int i = 0; i < static_cast<int>(pieces_.size()); ++i)
      if (pieces_[i].text.contains(part)) known.holding->append(i);
  }
  return *known.holding;
}

TPageTemplate::RPiece TPageTemplate::TextPiece(QStringView text) {
  return {text, false, static_cast<int>(FirstAngleBracket(text)), static_cast<int>(LastAngleBracket(text))};
}

TPageFragment::TPageFragment(const TPageTemplate& from) : template_(from) {
  // Room for what one question inserts, so that the fill does not grow them piece by piece.
  newTags_.reserve(16);
  kept_.reserve(32);
  Reset();
}

void TPageFragment::Reset() {
  pieces_.assign(template_.pieces_.cbegin(), template_.pieces_.cend());
  newTags_.clear();
  kept_.clear();
  touched_.assign(pieces_.size(), false);
  plain_ = false;
  plainText_.clear();
  textValid_ = false;
}

QStringView TPageFragment::Keep(QString text) {
  kept_.push_back(std::move(text));
  return kept_.back();
}

void TPageFragment::Changed() { textValid_ = false; }

void TPageFragment::Touch(int first, int last) {
  for (int i = first; i <= last; ++i) touched_[i] = true;
}

// An unchanged piece of the template's index is the tag; a changed one is compared.
TPageFragment::RIndexes TPageFragment::TagPieces(const QString& tag) const {
  return TagPieces(template_.Placeholder(tag));
}

TPageFragment::RIndexes TPageFragment::TagPieces(const RPlaceholder& placeholder) const {
  const QString& tag = placeholder.text;
  RIndexes found;
  auto add = [&](int i) {
    const RPiece& piece = pieces_[i];
    if (piece.tag && piece.text.size() == tag.size() && piece.text == tag) found.append(i);
  };
  if (const QList<int>* inTemplate = placeholder.exact)
    for (const int i : *inTemplate) {
      if (touched_[i])
        add(i);
      else
        found.append(i);
    }
  for (const int i : newTags_) add(i);
  return found;
}

bool TPageFragment::ContainsTag(const QString& tag) const {
  return plain_ ? plainText_.contains(tag) : !TagPieces(tag).isEmpty();
}

void TPageFragment::Replace(const QString& before, const QString& after) {
  const bool plainAfter = FirstAngleBracket(after) < 0;
  const RPlaceholder* placeholder = plain_ ? nullptr : &template_.Placeholder(before);
  if (placeholder && placeholder->tag && (plainAfter || IsTag(after)))
    ReplaceTag(*placeholder, after, !plainAfter);
  else if (!plain_ && !before.isEmpty() && !HasAngleBrackets(before) && plainAfter)
    ReplaceInPieces(before, after);
  else if (!plain_ && ChangesOnlyAfterTag(before, after))
    ReplaceAfterTag(before, after);
  else {
    BecomePlain();
    plainText_.replace(before, after);
  }
}

// A tag in place of a tag changes nothing around it; a text may join its neighbours into a tag.
void TPageFragment::ReplaceTag(const RPlaceholder& tag, const QString& after, bool asTag) {
  const RIndexes found = TagPieces(tag);
  if (found.isEmpty()) return;
  Changed();
  // The text has no "<" or ">" unless it is a tag.
  const RPiece kept{Keep(after), asTag};
  for (const int i : found) {
    pieces_[i] = kept;
    Touch(i, i);
    if (kept.tag) newTags_.push_back(i);
  }
  if (!kept.tag)
    for (const int i : found) JoinTextAcross(i, i);
}

// before is a text, one tag and a text that is not empty; after begins with the same text and tag, and
// has no "<" or ">" after them.
bool TPageFragment::ChangesOnlyAfterTag(const QString& before, const QString& after) {
  const qsizetype open = OnlyTagAt(before);
  if (open < 0) return false;
  const qsizetype tagEnd = before.indexOf(QLatin1Char('>'), open) + 1;
  return tagEnd < before.size() && after.startsWith(QStringView(before).first(tagEnd)) &&
         FirstAngleBracket(QStringView(after).sliced(tagEnd)) < 0;
}

// Each occurrence is a tag piece with the text before it ending in the same text and the text after
// it beginning in the same text; only that last text changes. The occurrences are found first, as a
// replace-all finds them, and an occurrence that overlaps the one before it is no occurrence.
void TPageFragment::ReplaceAfterTag(const QString& before, const QString& after) {
  const qsizetype open = before.indexOf(QLatin1Char('<'));
  const qsizetype tagEnd = before.indexOf(QLatin1Char('>'), open) + 1;
  const QStringView textBefore = QStringView(before).first(open);
  const QString tag = before.sliced(open, tagEnd - open);
  const QStringView textAfter = QStringView(before).sliced(tagEnd);
  // In text order, each once (a piece changed twice is listed twice).
  RIndexes found = TagPieces(tag);
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  RIndexes matched;
  for (const int i : found) {
    if (!TextBeforeEndsWith(i, textBefore) || !TextAfterStartsWith(i, textAfter)) continue;
    if (!matched.isEmpty() && TextBetween(matched.back(), i) < textBefore.size() + textAfter.size()) continue;
    matched.append(i);
  }
  if (matched.isEmpty()) return;
  Changed();
  const QString changed = after.sliced(tagEnd);
  for (const int i : matched) ReplaceTextAfter(i, textAfter.size(), changed);
}

// Whether the text pieces before piece i, back to the tag before them, end with the text.
bool TPageFragment::TextBeforeEndsWith(int i, QStringView text) const {
  qsizetype left = text.size();
  for (int j = i - 1; j >= 0 && left > 0 && !pieces_[j].tag; --j) {
    const QStringView piece = pieces_[j].text;
    const qsizetype n = std::min(left, piece.size());
    if (piece.last(n) != text.sliced(left - n, n)) return false;
    left -= n;
  }
  return left == 0;
}

bool TPageFragment::TextAfterStartsWith(int i, QStringView text) const {
  qsizetype done = 0;
  for (int j = i + 1; j < static_cast<int>(pieces_.size()) && done < text.size() && !pieces_[j].tag; ++j) {
    const QStringView piece = pieces_[j].text;
    const qsizetype n = std::min(text.size() - done, piece.size());
    if (piece.first(n) != text.sliced(done, n)) return false;
    done += n;
  }
  return done == text.size();
}

// The length of the text between two pieces, or more than any text when a tag lies between them.
qsizetype TPageFragment::TextBetween(int first, int last) const {
  qsizetype size = 0;
  for (int j = first + 1; j < last; ++j) {
    if (pieces_[j].tag) return std::numeric_limits<qsizetype>::max();
    size += pieces_[j].text.size();
  }
  return size;
}

// The first `count` characters of the text after piece i become the changed text.
void TPageFragment::ReplaceTextAfter(int i, qsizetype count, const QString& changed) {
  const int first = i + 1;
  int last = first;
  qsizetype left = count;
  while (left > pieces_[last].text.size()) left -= pieces_[last++].text.size();
  const QString text = changed % pieces_[last].text.sliced(left);
  for (int j = first; j <= last; ++j) pieces_[j] = {};
  pieces_[first] = TPageTemplate::TextPiece(Keep(text));
  Touch(first, last);
}

// Neither text holds "<" or ">", so no piece changes its kind, and an occurrence lies in one unit.
void TPageFragment::ReplaceInPieces(const QString& before, const QString& after) {
  const RUnits units = UnitsHolding(before);
  if (units.isEmpty()) return;
  Changed();
  for (const RUnit& unit : units) {
    if (pieces_[unit.first].tag) {
      pieces_[unit.first] =
          TPageTemplate::TagPiece(Keep(pieces_[unit.first].text.toString().replace(before, after)));
      newTags_.push_back(unit.first);
    } else {
      pieces_[unit.first] =
          TPageTemplate::TextPiece(Keep(RunText(unit.first, unit.last).replace(before, after)));
      std::fill(pieces_.begin() + unit.first + 1, pieces_.begin() + unit.last + 1, RPiece{});
    }
    Touch(unit.first, unit.last);
  }
}

// In text order: the unchanged pieces that are a unit by themselves and hold the part in the template,
// and the units around the changed pieces that hold it now.
TPageFragment::RUnits TPageFragment::UnitsHolding(const QString& part) const {
  RUnits unchanged;
  for (const int i : template_.PiecesHolding(part))
    if (!touched_[i] && IsUnitAlone(i)) unchanged.append({i, i});
  RUnits changed;
  const int count = static_cast<int>(pieces_.size());
  for (int i = 0; i < count; ++i) {
    if (!touched_[i]) continue;
    const RUnit unit = UnitOf(i);
    if (UnitHolds(unit, part)) changed.append(unit);
    i = unit.last;
  }
  if (unchanged.isEmpty()) return changed;
  RUnits units;
  std::merge(unchanged.cbegin(), unchanged.cend(), changed.cbegin(), changed.cend(),
             std::back_inserter(units), [](RUnit a, RUnit b) { return a.first < b.first; });
  return units;
}

TPageFragment::RUnit TPageFragment::UnitOf(int i) const {
  if (pieces_[i].tag) return {i, i};
  int first = i;
  while (first > 0 && !pieces_[first - 1].tag) --first;
  return {first, LastOfTextRun(i)};
}

// A text piece between two tags (or the ends) is a unit by itself, and so is every tag.
bool TPageFragment::IsUnitAlone(int i) const {
  const int count = static_cast<int>(pieces_.size());
  return pieces_[i].tag || ((i == 0 || pieces_[i - 1].tag) && (i + 1 == count || pieces_[i + 1].tag));
}

bool TPageFragment::UnitHolds(RUnit unit, QStringView part) const {
  if (unit.first == unit.last) return Holds(pieces_[unit.first].text, part);
  return RunSize(unit.first, unit.last) >= part.size() && Holds(RunText(unit.first, unit.last), part);
}

int TPageFragment::LastOfTextRun(int first) const {
  int last = first;
  while (last + 1 < static_cast<int>(pieces_.size()) && !pieces_[last + 1].tag) ++last;
  return last;
}

qsizetype TPageFragment::RunSize(int first, int last) const {
  qsizetype size = 0;
  for (int i = first; i <= last; ++i) size += pieces_[i].text.size();
  return size;
}

// The head, the pieces from first to last and the tail, made at their size.
QString TPageFragment::RunText(int first, int last, QStringView head, QStringView tail) const {
  QString text(head.size() + RunSize(first, last) + tail.size(), Qt::Uninitialized);
  QChar* out = std::copy(head.cbegin(), head.cend(), text.data());
  for (int i = first; i <= last; ++i) out = std::copy(pieces_[i].text.cbegin(), pieces_[i].text.cend(), out);
  std::copy(tail.cbegin(), tail.cend(), out);
  return text;
}

// The text pieces from first to last are now text: with a "<" before them and a ">" after them, and no
// tag piece between, the part from that "<" to that ">" has become a tag. The run held no such part
// before, so any new tag spans the changed pieces and there is at most one.
void TPageFragment::JoinTextAcross(int first, int last) {
  int openPiece = first - 1;
  while (openPiece >= 0 && !pieces_[openPiece].tag && pieces_[openPiece].lastBracket < 0) --openPiece;
  if (openPiece < 0 || pieces_[openPiece].tag) return;
  const qsizetype openAt = pieces_[openPiece].lastBracket;
  if (pieces_[openPiece].text[openAt] != QLatin1Char('<')) return;
  int closePiece = last + 1;
  const int count = static_cast<int>(pieces_.size());
  while (closePiece < count && !pieces_[closePiece].tag && pieces_[closePiece].firstBracket < 0) ++closePiece;
  if (closePiece == count || pieces_[closePiece].tag) return;
  const qsizetype closeAt = pieces_[closePiece].firstBracket;
  if (pieces_[closePiece].text[closeAt] != QLatin1Char('>')) return;
  QString tag = RunText(openPiece + 1, closePiece - 1, pieces_[openPiece].text.sliced(openAt),
                        pieces_[closePiece].text.first(closeAt + 1));
  pieces_[openPiece] = TPageTemplate::TextPiece(pieces_[openPiece].text.first(openAt));
  for (int j = openPiece + 1; j < closePiece; ++j) pieces_[j] = {};
  pieces_[openPiece + 1] = TPageTemplate::TagPiece(Keep(std::move(tag)));
  newTags_.push_back(openPiece + 1);
  pieces_[closePiece] = TPageTemplate::TextPiece(pieces_[closePiece].text.sliced(closeAt + 1));
  Touch(openPiece, closePiece);
}

// A piece of the template that holds the part and has not changed answers at once; otherwise the joined
// text is searched, and kept: the page takes it when the fill is done.
bool TPageFragment::Contains(const QString& part) const {
  if (plain_) return plainText_.contains(part);
  const QList<int>& holding = template_.PiecesHolding(part);
  const bool unchanged =
      std::any_of(holding.cbegin(), holding.cend(), [this](int i) { return !touched_[i]; });
  return unchanged || Text().contains(part);
}

bool TPageFragment::CutTaggedBlock(const QString& openTag, const QString& closeTag) {
  if (plain_ || !template_.Placeholder(openTag).tag || !template_.Placeholder(closeTag).tag) {
    BecomePlain();
    return CutTaggedBlockOf(plainText_, openTag, closeTag);
  }
  // Only "<" folds to "<", so a tag found without regard to case is a tag piece.
  const int open = FirstTagPieceFolded(openTag, 0);
  if (open < 0) return false;
  const int close = FirstTagPieceFolded(closeTag, open + 1);
  if (close < 0) return false;
  std::fill(pieces_.begin() + open, pieces_.begin() + close + 1, RPiece{});
  Touch(open, close);
  Changed();
  JoinTextAcross(open, close);
  return true;
}

// The first tag piece from `from` on that equals the tag without regard to case, or -1.
int TPageFragment::FirstTagPieceFolded(const QString& tag, int from) const {
  int first = -1;
  auto consider = [&](int i) {
    if (i >= from && (first < 0 || i < first) && pieces_[i].tag && pieces_[i].text.size() == tag.size() &&
        (pieces_[i].text == tag || pieces_[i].text.compare(tag, Qt::CaseInsensitive) == 0))
      first = i;
  };
  const RPlaceholder& placeholder = template_.Placeholder(tag);
  for (const QList<int>* inTemplate : {placeholder.folded, placeholder.foldedOthers})
    if (inTemplate)
      for (const int i : *inTemplate) consider(i);
  for (const int i : newTags_) consider(i);
  return first;
}

std::optional<QString> TPageFragment::TakeAnswerBlock() {
  if (!ContainsTag(kAnswerBlockOpen)) return std::nullopt;
  BecomePlain();
  return TakeAnswerBlockOf(plainText_);
}

// Kept until the next change: the fill asks for the text, and the page takes it when the fill is done.
QString TPageFragment::Text() const {
  if (plain_) return plainText_;
  if (!textValid_) {
    text_.resize(Size());
    CopyPiecesTo(text_.data());
    textValid_ = true;
  }
  return text_;
}

// The page grows once by the fragment's size, and the pieces are copied into it.
void TPageFragment::AppendTo(QString& text) const {
  if (plain_ || textValid_) {
    text += plain_ ? plainText_ : text_;
    return;
  }
  const qsizetype start = text.size();
  text.resize(start + Size());
  CopyPiecesTo(text.data() + start);
}

qsizetype TPageFragment::Size() const { return RunSize(0, static_cast<int>(pieces_.size()) - 1); }

// Unchanged neighbours lie side by side in the template's text and are copied together.
void TPageFragment::CopyPiecesTo(QChar* out) const {
  const QChar* from = nullptr;
  const QChar* to = nullptr;
  for (const RPiece& piece : pieces_) {
    if (piece.text.isEmpty()) continue;
    if (piece.text.data() != to) {
      out = std::copy(from, to, out);
      from = piece.text.data();
    }
    to = piece.text.data() + piece.text.size();
  }
  std::copy(from, to, out);
}

void TPageFragment::BecomePlain() {
  if (plain_) return;
  plainText_ = Text();
  plain_ = true;
  pieces_.clear();
  newTags_.clear();
  kept_.clear();
}
