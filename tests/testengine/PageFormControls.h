#pragma once
// The form controls of a test page as the HTML view reports them, read from the page's HTML.
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include "testengine/TestCheck.h"

// What the HTML view reports of a page's form controls, in document order.
inline QList<RFormControl> FormControlsOf(const QString& page) {
  static const QRegularExpression control(QStringLiteral("<(input|select)\\b([^>]*)>"),
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression attribute(QStringLiteral("(\\w+)=\"([^\"]*)\""));
  QList<RFormControl> controls;
  for (const QRegularExpressionMatch& m : control.globalMatch(page)) {
    QHash<QString, QString> attributes;
    for (const QRegularExpressionMatch& a : attribute.globalMatch(m.captured(2)))
      attributes[a.captured(1).toLower()] = a.captured(2);
    RFormControl c;
    const QString type = attributes.value(QStringLiteral("type"), QStringLiteral("text"));
    if (m.captured(1).compare(QLatin1String("select"), Qt::CaseInsensitive) == 0)
      c.kind = TFormControlKind::Select;
    else if (type == QLatin1String("radio"))
      c.kind = TFormControlKind::Radio;
    else if (type == QLatin1String("text"))
      c.kind = TFormControlKind::Text;
    c.id = attributes.value(QStringLiteral("id"));
    c.need = attributes.value(QStringLiteral("need"));
    c.testtype = attributes.value(QStringLiteral("testtype"));
    c.separ = attributes.value(QStringLiteral("separ"));
    controls.append(c);
  }
  return controls;
}
