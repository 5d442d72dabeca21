#pragma once

// The tests make the media they play with the media maker the demo uses too.
#include "tools/mediamaker/make_media.h"

namespace vesk::test {

using maker::MakeOgg;
using maker::MakeWav;
using maker::MakeWav8;
using maker::MakeWma;
using maker::MakeWmv;
using maker::TestPatternLuma;
using maker::TFilm;
using maker::TTone;

}  // namespace vesk::test
