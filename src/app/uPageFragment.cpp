#include "uPageFragment.h"

#include <algorithm>
#include <iterator>

namespace {

bool IsAngleBracket(QChar c) { return c == QLatin1Char('<') || c == QLatin1Char('>'); }

}  // namespace

TPageFragment::TPageFragment(const QString& text) { AppendPieces(text, pieces_); }

bool TPageFragment::IsTag(const QString& text) {
  if (text.size() < 2 || text.front() != QLatin1Char('<') || text.back() != QLatin1Char('>')) return false;
  for (qsizetype i = 1; i + 1 < text.size(); ++i)
    if (IsAngleBracket(text[i])) return false;
  return true;
}

bool TPageFragment::HasAngleBrackets(const QString& text) {
  return text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('>'));
}

// Splits text into pieces after the given ones; text that follows a text piece joins it.
void TPageFragment::AppendPieces(QStringView text, std::vector<RPiece>& pieces) {
  auto appendText = [&pieces](QStringView part) {
    if (part.isEmpty()) return;
    if (!pieces.empty() && !pieces.back().tag)
      pieces.back().text += part;
    else
      pieces.push_back({part.toString(), false});
  };
  qsizetype textStart = 0;
  qsizetype from = 0;
  for (qsizetype open; (open = text.indexOf(QLatin1Char('<'), from)) >= 0;) {
    qsizetype end = open + 1;
    while (end < text.size() && !IsAngleBracket(text[end])) ++end;
    if (end == text.size()) break;
    if (text[end] == QLatin1Char('<')) {
      from = end;
      continue;
    }
    appendText(text.sliced(textStart, open - textStart));
    pieces.push_back({text.sliced(open, end + 1 - open).toString(), true});
    textStart = from = end + 1;
  }
  appendText(text.sliced(textStart));
}

void TPageFragment::Replace(const QString& before, const QString& after) {
  if (IsTag(before))
    ReplaceTag(before, after);
  else if (!before.isEmpty() && !HasAngleBrackets(before) && !HasAngleBrackets(after))
    ReplaceInPieces(before, after);
  else
    SetText(Text().replace(before, after));
}

// The pieces between two unchanged tags that hold a replaced tag are split again as one text, since
// the inserted text and its neighbours can form tags together.
void TPageFragment::ReplaceTag(const QString& tag, const QString& after) {
  auto matches = [&tag](const RPiece& piece) { return piece.tag && piece.text == tag; };
  auto first = std::find_if(pieces_.begin(), pieces_.end(), matches);
  if (first == pieces_.end()) return;
  std::vector<RPiece> pieces;
  pieces.reserve(pieces_.size() + 4);
  auto kept = pieces_.begin();
  if (first != pieces_.begin() && !std::prev(first)->tag) --first;
  std::move(kept, first, std::back_inserter(pieces));
  QString run;
  bool replaced = false;
  auto flush = [&] {
    if (replaced)
      AppendPieces(run, pieces);
    else if (!run.isEmpty())
      pieces.push_back({run, false});
    run.clear();
    replaced = false;
  };
  for (auto piece = first; piece != pieces_.end(); ++piece) {
    if (matches(*piece)) {
      run += after;
      replaced = true;
    } else if (!piece->tag) {
      run += piece->text;
    } else {
      flush();
      pieces.push_back(std::move(*piece));
    }
  }
  flush();
  pieces_ = std::move(pieces);
}

// Neither text holds "<" or ">", so no piece changes its kind and no occurrence spans two pieces.
void TPageFragment::ReplaceInPieces(const QString& before, const QString& after) {
  for (RPiece& piece : pieces_) piece.text.replace(before, after);
}

bool TPageFragment::Contains(const QString& part) const {
  if (part.isEmpty() || HasAngleBrackets(part)) return Text().contains(part);
  return std::any_of(pieces_.cbegin(), pieces_.cend(), [&part](const RPiece& piece) { return piece.text.contains(part); });
}

bool TPageFragment::CutTaggedBlock(const QString& openTag, const QString& closeTag) {
  if (!IsTag(openTag) || !IsTag(closeTag)) {
    QString text = Text();
    const qsizetype from = text.indexOf(openTag, 0, Qt::CaseInsensitive);
    const qsizetype to = from < 0 ? -1 : text.indexOf(closeTag, from + openTag.size(), Qt::CaseInsensitive);
    if (to < 0) return false;
    SetText(text.remove(from, to + closeTag.size() - from));
    return true;
  }
  // Only "<" folds to "<", so a tag found without regard to case is a tag piece.
  auto equalTo = [](const QString& tag) {
    return [&tag](const RPiece& piece) { return piece.tag && piece.text.compare(tag, Qt::CaseInsensitive) == 0; };
  };
  const auto open = std::find_if(pieces_.begin(), pieces_.end(), equalTo(openTag));
  if (open == pieces_.end()) return false;
  const auto close = std::find_if(std::next(open), pieces_.end(), equalTo(closeTag));
  if (close == pieces_.end()) return false;
  // The texts on either side meet and are split again.
  const auto joinFrom = open != pieces_.begin() && !std::prev(open)->tag ? std::prev(open) : open;
  const auto joinTo = std::next(close) != pieces_.end() && !std::next(close)->tag ? std::next(close, 2) : std::next(close);
  const QString joined = (joinFrom != open ? joinFrom->text : QString()) + (joinTo != std::next(close) ? std::next(close)->text : QString());
  std::vector<RPiece> pieces;
  AppendPieces(joined, pieces);
  const auto at = pieces_.erase(joinFrom, joinTo);
  pieces_.insert(at, std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
  return true;
}

QString TPageFragment::Text() const {
  qsizetype size = 0;
  for (const RPiece& piece : pieces_) size += piece.text.size();
  QString text;
  text.reserve(size);
  for (const RPiece& piece : pieces_) text += piece.text;
  return text;
}

void TPageFragment::SetText(const QString& text) {
  pieces_.clear();
  AppendPieces(text, pieces_);
}
