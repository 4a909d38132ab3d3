#pragma once
// Finding text in a page: what the find bar's count says.
#include <QString>

// "3 из 12" for the third of twelve matches; "0 из 0" when nothing matches; empty when nothing
// is searched.
QString FindCountText(const QString& searched, int activeMatch, int matches);
