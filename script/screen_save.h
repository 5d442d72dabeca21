#pragma once

#include "values/func_sources.h"

namespace vesk {

class TProject;
class TVeskBaseList;
class TVrFileManager;

// SaveScreen: draws the current input screen (or the other one), copies it
// into a one-frame layered image of 24 bits at the size asked for
// (resampled by area averaging when it differs from the screen's), and
// writes it in the layered format: into a "mem:" file, into a "save:" file
// kept in the save file too, or into the save folder under its name (never
// outside it). Mode 1 deletes such a file when the player ends; mode 2
// adds its name to the created files of "install.dat" in the save folder
// when that file is there. False when
// the save folder is missing, the name does not end in ".fnk", a size is
// below 1 or the picture above 16M pixels, or nothing could be written.
bool SaveScreenImage(TVeskBaseList& registry, TVrFileManager& files, TProject* project,
                     const TSaveScreenRequest& request);

}  // namespace vesk
