/*
 * Holds the verb registry and the program's entry point. Each verb's file defines a static
 * VerbRegistration that appends its Verb to Registry. main runs the verb whose name equals the
 * first argument, passing it the remaining arguments, and turns any exception into a message and
 * exit code 1.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "tools/verbs.h"

namespace vesk::tool {

namespace {

// A function-local static is built on its first call, so registrations made from other files'
// static objects find the vector ready whatever order those files are initialized in.
std::vector<Verb>& Registry() {
    static std::vector<Verb> verbs;
    return verbs;
}

void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: vesk VERB [ARGS...]\n\nverbs:\n");
    for (const Verb& v : Verbs()) std::fprintf(out, "  %-8s %s\n", v.name, v.summary);
    std::fprintf(out, "\n`vesk VERB --help` describes a verb.\n");
}

}  // namespace

const std::vector<Verb>& Verbs() { return Registry(); }

VerbRegistration::VerbRegistration(const Verb& verb) { Registry().push_back(verb); }

}  // namespace vesk::tool

int main(int argc, char** argv) {
    using namespace vesk::tool;
    const std::vector<std::string> all(argv + 1, argv + argc);
    // No arguments at all is an error, with usage on stderr and exit 2. An explicit help request
    // prints usage to stdout and exits 0.
    if (all.empty() || all[0] == "--help" || all[0] == "-h" || all[0] == "help") {
        PrintUsage(all.empty() ? stderr : stdout);
        return all.empty() ? 2 : 0;
    }
    for (const Verb& v : Verbs()) {
        if (all[0] != v.name) continue;
        try {
            return v.run(std::vector<std::string>(all.begin() + 1, all.end()));
        } catch (const std::exception& e) {
            // Engine messages are Shift-JIS; the terminal wants UTF-8.
            std::fprintf(stderr, "vesk %s: %s\n", v.name, vesk::TerminalText(e.what()).c_str());
            return 1;
        }
    }
    // Reached only when no registered verb matched the first argument.
    std::fprintf(stderr, "vesk: unknown verb '%s'\n", all[0].c_str());
    PrintUsage(stderr);
    return 2;
}
