#pragma once
// The theme sheets a window has loaded, one theme link per skin file name.
#include <QString>
#include <memory>
#include <vector>

class QWidget;

// A theme file: a style sheet read through the content pack, with the pictures it names made
// available to the style engine.
class TThemeLink {
 public:
  explicit TThemeLink(const QString& path);
  const QString& Path() const { return path_; }
  const QString& Sheet() const { return sheet_; }  // ready to apply
  bool IsValid() const { return valid_; }

 private:
  QString path_;
  QString sheet_;
  bool valid_ = false;
};

class TSkSkin {
 public:
  explicit TSkSkin(QWidget* window) : window_(window) {}
  // False for an empty path or a file name already registered (names compared without case).
  bool AddSkin(const QString& path);
  const TThemeLink* FindLink(const QString& pathOrName) const;

 private:
  struct AExEngine {
    QString name;
    std::unique_ptr<TThemeLink> link;
  };
  QWidget* window_;
  std::vector<AExEngine> engines_;
};
