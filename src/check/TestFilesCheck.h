#pragma once
// The check of the test files: options.txt, its question banks and their groups, and the templates
// the test pages are made of.
#include <QStringList>

#include "check/Findings.h"

// The pages the test files name that the learner reaches (the page before a test); the question
// banks and templates are checked here.
QStringList CheckTestFiles(TFindings& findings);
