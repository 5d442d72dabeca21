// vesk check SRC: reports what a game's text sources name but do not have.
#include <cstdio>

#include "tools/gamecheck.h"
#include "tools/verbs.h"

namespace vesk::tool {

namespace {

// Usage errors exit with 2, which keeps them apart from the 1 that means findings were reported.
int Usage() {
    std::fprintf(stderr,
                 "usage: vesk check SRC\n"
                 "  Reads the game's text sources in SRC (as `vesk build` does) and reports,\n"
                 "  as FILE:LINE: message, every page, label, event page, picture, sound or\n"
                 "  other file that is named but missing, every variable used but never\n"
                 "  declared, every label nothing leads to, text that Shift-JIS cannot hold\n"
                 "  and everything the build refuses. Exit status 1 when anything is found.\n");
    return 2;
}

int Check(const std::vector<std::string>& args) {
    // Exactly one argument, the source folder, is accepted.
    if (args.size() != 1 || args[0] == "--help") return Usage();
    const std::vector<TFinding> findings = CheckGame(args[0]);
    // Findings go to standard output and usage goes to standard error, so findings can be piped on
    // their own.
    for (const TFinding& f : findings) std::printf("%s:%d: %s\n", f.File.c_str(), f.Line, f.Message.c_str());
    return findings.empty() ? 0 : 1;
}

const VerbRegistration kCheck({"check", "report what a game's text sources name but do not have", Check});

}  // namespace

}  // namespace vesk::tool
