/*
 * Sets the first folder of the player search, in its on-disk spelling when one is found, before
 * asking whether the player is installed.
 */
#include "html/uInstall.h"

#include "html/PlayerScheme.h"
#include "platform/DiskNames.h"
#include "platform/LogicalNames.h"
#include "util/uUtils.h"

bool RegisterFlashControl(const QString& fileName) {
  const QString folder = platform::FolderOfName(ResolveProgramPath(fileName));
  const QString onDisk = platform::FindOnDisk(folder);
  SetFirstDriverFolder(platform::WithSlashes(onDisk.isEmpty() ? folder : onDisk));
  return FlashPlayerInstalled();
}
