#pragma once
// The pictures of skin sheets as the style engine reads them: copies named with a suffix of their own,
// which a picture plug-in of that suffix alone reads with the decoder their first bytes name (a kind
// they do not tell is found by the plug-ins as before). Named by their own suffix, the reader would
// load every picture plug-in there is to ask each whether it reads the picture before it tried its
// built-in decoders.
#include <QString>

// The name of the copy of a picture named name.
QString SheetPictureFileName(const QString& name);
