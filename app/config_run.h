#pragma once

#include <string>

#include "app/player_options.h"

namespace vesk {

// The player started with "/config": the settings dialog for "game.ini" in
// exeFolder, in a small window of its own when there is a display (and no
// --headless), drawn larger on a display of high pixel density. The main
// window is never made and no content is read.
//
// Without a window the same dialog runs frame by frame with the clock step:
// the --input script drives its controls (in dialog pixels), --screenshot
// keeps its frames, and once the script, the screenshots and --frames are
// all done the next --answer closes it: ok as its OK button, cancel as its
// Cancel button. In a window --input and --screenshot work alike and
// --frames N closes it as its close box does.
//
// Answers the exit status: 0 when it closed (saved or not), 1 when the
// settings could not be written and nobody is there to try again, 2 for an
// input script or screenshot that cannot be read or written.
int RunConfigDialog(const TPlayerOptions& options, const std::string& exeFolder);

}  // namespace vesk
