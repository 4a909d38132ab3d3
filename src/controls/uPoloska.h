#pragma once
// TPoloska, one bar of a diagram: a self-drawn strip with a coloured bar as long as its value, the
// caption on the left, the number on the right and a separator strip along its bottom edge.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>
#include <memory>

class QPainter;

// A font with its colour, as font keys give them; a diagram's bars share the diagram's two.
struct RBarFont {
  QFont font{QStringLiteral("Verdana"), 8};
  QColor color = Qt::white;
};

// How a bar looks. A diagram hands a copy of its own to every bar it makes: the colours and sizes as
// they are then, the two fonts shared.
struct RBarLook {
  std::shared_ptr<RBarFont> captionFont = std::make_shared<RBarFont>();
  std::shared_ptr<RBarFont> numberFont = std::make_shared<RBarFont>();
  QColor backColor = QColor(128, 128, 128);
  QColor barColor = QColor(255, 0, 0);
  QColor separatorColor = QColor(192, 192, 192);
  int separatorHeight = 2;
  int margin = 2;
};

class TPoloska : public QWidget {
  Q_OBJECT
 public:
  // A bar on its own: 150 × 20 on grey, with fonts of its own.
  explicit TPoloska(QWidget* parent);

  double Scale = 0;
  double Value = 0;
  QRect TextRect;
  QRect BarRect;
  QRect SeparatorRect;
  QString Caption = QStringLiteral("TPoloska");
  RBarLook Look;
  double Max = 100;

  void SetValue(double value) { Value = value; }
  // Scale and the three rectangles for that size.
  void LayoutBar(int width, int height);
  void Relayout();
  void PaintBar(QPainter& painter) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};
