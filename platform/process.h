#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Starting other programs. Arguments go to the program as they are, one by
// one: no shell ever reads them, so no text can become a command line.
namespace vesk::platform {

// The program's path when name (without "/") is found on PATH as an
// executable file; "" otherwise.
std::string FindProgram(const std::string& name);

// Starts argv[0] (looked up on PATH) with the arguments and does not wait;
// standard input and output are the null device. False when it could not
// be started.
bool StartProgram(const std::vector<std::string>& argv);

// What a program that was waited for did.
struct TProgramResult {
    bool Started = false;
    int ExitCode = -1;   // -1 when it ended by a signal
    std::string Output;  // standard output, at most the limit given
};

// Runs argv[0] with the arguments and waits for it, keeping its standard
// output (up to maxOutput bytes; the rest is read and dropped).
TProgramResult RunProgram(const std::vector<std::string>& argv, std::size_t maxOutput = 1 << 16);

}  // namespace vesk::platform
