#pragma once
// TFindBar, the find bar of HTML views: an edit box, previous and next, the count of matches and
// a close button, in the theme object "default" of the window's sheet.
#include <QFrame>
#include <QString>

class QLabel;
class QLineEdit;
class QToolButton;

class TFindBar : public QFrame {
  Q_OBJECT
 public:
  explicit TFindBar(QWidget* parent);

  QString Text() const;
  void SetText(const QString& text);
  QString CountText() const;
  void SetCountText(const QString& text);
  QLineEdit* Edit() const { return edit_; }
  // Shows the bar with the edit box focused and its text selected, for typing over.
  void Open();

 signals:
  void textEdited(const QString& text);
  void nextRequested();
  void previousRequested();
  void closeRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QToolButton* AddButton(const QString& caption, const QString& toolTip);

  QLineEdit* edit_;
  QLabel* count_;
};
