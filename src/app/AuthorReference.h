#pragma once
// The authors' reference: every kind of object with its keys, the keys every object, form and menu
// item takes, and the commands of action strings, as the program registers them; written as the
// Markdown of docs/authoring-reference.md, so that the page cannot drift from the code.
#include <QString>

// The kinds and engine commands must be registered (RegisterProgramKinds).
QString AuthorReference();
