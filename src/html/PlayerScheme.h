#pragma once
// The Flash player's files for the engine: one URL scheme with a fixed host that serves the player
// page and its scripts from the program's resources, the player itself from the driver folder and
// the movies it was handed from the disk, nothing else.
//
//   flash://player/<file>              a file of the page (player.htm and its scripts)
//   flash://player/driver/<file>       a file of the driver folder, subfolders not reached
//   flash://player/movie/<n>/<name>    the n-th movie handed to PlayerMovieUrl, while it is kept
#include <QString>
#include <QUrl>

#include "html/PackScheme.h"
#include "platform/Seam.h"

class QWebEngineProfile;

// The pack profile with the player's scheme handler installed.
QWebEngineProfile* PlayerProfile();

QUrl PlayerPageUrl();
// The URL the player reads a movie file of the disk by.
QUrl PlayerMovieUrl(const QString& diskFile);
RPackAnswer AnswerPlayerRequest(const QUrl& url);

inline constexpr char kPlayerScript[] = "ruffle.js";
// The folder the player is looked for in: the first driver folder (driver/ of the program folder unless
// RegisterFlashControl named another), else driver/ beside the executable or in the installed data
// folder (a runtime that serves courses kept elsewhere); the first when none holds it.
void SetFirstDriverFolder(const QString& folder);
using DriverFolderSeam = platform::Seam<QString()>;
extern DriverFolderSeam FlashDriverFolder;
bool FlashPlayerInstalled();
