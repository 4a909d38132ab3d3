#pragma once
// The form controls of a page as the HTML view reports them, and as the test check reads them.
#include <QList>

#include "html/PageBridge.h"
#include "testengine/TestCheck.h"

// Radio buttons, drop-down lists (their shown text) and one-line text inputs; every other control
// is of kind Other.
QList<RFormControl> FormControlsOf(const QList<RPageControl>& page);
// Puts the answers into the page's controls, which are those FormControlsOf was given: the radio
// buttons' states, the inputs' texts, and for a drop-down list the option whose text (else whose
// value) is the answer.
void PutAnswers(QList<RPageControl>& page, const QList<RFormControl>& answers);
