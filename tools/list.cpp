/*
 * Implements the list verb. It opens an archive through OpenArchiveForTool, prints the archive's
 * version and entry count, then prints one line per entry: its length, how it is stored, its
 * CRC-32 and its name converted from Shift-JIS to UTF-8. ListSavedGames then walks the same
 * archive again for entries named GAMESAVEDATA plus a slot, and reads the head of each one's
 * record to print slot, version and title. A static VerbRegistration puts the verb in the command
 * table, and RunVerb wraps List with the usage text.
 */
#include <cstdio>

#include "archive/vrcollection.h"
#include "common/cp932.h"
#include "common/stream.h"
#include "script/game_record.h"
#include "tools/verb_args.h"
#include "tools/verbs.h"

namespace vesk::tool {

namespace {

const char* const kUsage =
    "usage: vesk list ARCHIVE\n"
    "\n"
    "Lists the entries of an archive (or of a game with an appended archive):\n"
    "the bytes each takes, \"stored\" or \"zlib\", its CRC-32 and its name.\n"
    "For a save file the saved games follow: slot, record version and title\n"
    "(or why the record cannot be read). `vesk unpack` extracts the entries.\n";

// The saved games of a save file, by the entries "GAMESAVEDATA" + slot.
void ListSavedGames(TVrFileCollection& archive) {
    static const std::string prefix = "GAMESAVEDATA";
    // The heading is printed once, before the first matching entry, and not at all when no entry
    // matches.
    bool any = false;
    for (int i = 0; i < archive.EntryCount(); ++i) {
        const std::string& name = archive[i].Name();
        // Only names longer than the prefix count, so a bare GAMESAVEDATA entry is skipped. The
        // rest of the name is the slot, e.g. GAMESAVEDATA3 gives slot 3.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!any) std::printf("saved games:\n");
        any = true;
        const std::string slot = name.substr(prefix.size());
        // A record that fails to read is reported on its own line, and the loop goes on with the
        // next slot instead of ending the verb.
        try {
            TMemoryStream s;
            archive.ReadEntry(archive[i], s);
            std::string title;
            const std::int32_t version = ReadGameRecordHead(s, title);
            std::printf("  slot %s  version %d  %s\n", slot.c_str(), version, SjisToUtf8(title).c_str());
        } catch (const std::exception& e) {
            std::printf("  slot %s  damaged: %s\n", slot.c_str(), TerminalText(e.what()).c_str());
        }
    }
}

int List(const TVerbArgs& a) {
    if (a.positional.size() != 1) throw EUsage("give one ARCHIVE");
    auto archive = OpenArchiveForTool(a.positional[0]);
    std::printf("version %d, %d entries\n", archive->Version(), archive->EntryCount());
    for (int i = 0; i < archive->EntryCount(); ++i) {
        const TVrFile& f = (*archive)[i];
        // %12lld right-aligns the length in 12 columns, and %08X pads the CRC to eight hex digits.
        std::printf("%12lld %-6s %08X %s\n", static_cast<long long>(f.Length), f.Stored ? "stored" : "zlib",
                    f.Crc, SjisToUtf8(f.Name()).c_str());
    }
    ListSavedGames(*archive);
    return 0;
}

const VerbRegistration kList({"list", "list the entries of an archive", [](const std::vector<std::string>& args) {
                                  return RunVerb("list", kUsage, args, {}, List);
                              }});

}  // namespace

}  // namespace vesk::tool
