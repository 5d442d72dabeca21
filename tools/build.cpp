// vesk build SRC -o OUT [--exe PLAYER]: compiles a game's text sources.
#include <cstdio>
#include <map>
#include <memory>

#include "archive/installset.h"
#include "archive/vrcollection.h"
#include "common/cp932.h"
#include "common/error.h"
#include "common/stream_io.h"
#include "platform/files.h"
#include "tools/pagetext.h"
#include "tools/prevmenutext.h"
#include "tools/projecttext.h"
#include "tools/source_files.h"
#include "tools/verbs.h"

namespace vesk::tool {

namespace {

// Exit status 2 covers both bad arguments and --help.
int Usage() {
    std::fprintf(stderr,
                 "usage: vesk build SRC -o OUT [--exe PLAYER]\n"
                 "  SRC holds vesk.vkp.txt, pages NAME.vks.txt, preview menus NAME.vpm.txt\n"
                 "  and the game's other files.\n"
                 "  OUT is a folder, or an archive when it ends in .dat; with --exe, OUT is\n"
                 "  a copy of PLAYER with the archive appended.\n");
    return 2;
}

// The build goes on, but what a source holds that Shift-JIS cannot is lost
// in the game: the author is told where.
std::string ReadSource(const std::string& src, const std::string& rel) {
    // Every line that is valid UTF-8 but holds something Shift-JIS cannot encode is warned about
    // with its text. A line that is not UTF-8 at all gets a plain warning. The text is returned
    // unchanged either way.
    std::string text = ReadFile(src + rel);
    for (const TUnencodableLine& line : UnencodableLines(text))
        std::fprintf(stderr, "vesk build: %s:%d: warning: %s\n", rel.c_str(), line.Number,
                     line.Utf8 ? ("text that Shift-JIS cannot hold becomes '?': '" + line.Text + "'").c_str()
                               : "the line is not UTF-8");
    return text;
}

int Build(const std::vector<std::string>& args) {
    std::string src, out, exe;
    // The first free argument is SRC, and a second one is a usage error. A trailing -o or --exe
    // with no value falls through and is treated as a free argument.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size()) out = args[++i];
        else if (args[i] == "--exe" && i + 1 < args.size()) exe = args[++i];
        else if (args[i] == "--help") return Usage();
        else if (src.empty()) src = args[i];
        else return Usage();
    }
    if (src.empty() || out.empty()) return Usage();
    // A trailing slash lets SRC be joined directly to the relative names ListFiles gives.
    src = platform::WithSlash(src);
    if (!platform::FileExists(src + kProjectSource)) {
        std::fprintf(stderr, "vesk build: %s%s: no project source\n", src.c_str(), kProjectSource);
        return 1;
    }

    TProjectSettings project = ParseProjectText(src + kProjectSource, ReadSource(src, kProjectSource));
    std::vector<std::string> files;
    ListFiles(src, "", files);

    // Scan every page first, so jumps can name labels of any page.
    std::vector<std::unique_ptr<TPageSourceText>> pages;
    TLabelIndex labels;
    std::vector<std::string> others;
    for (const std::string& rel : files) {
        if (rel == kProjectSource) continue;
        if (!EndsWith(rel, kPageSuffix)) {
            others.push_back(rel);
            continue;
        }
        // Drops the trailing ".txt" (four characters), so "a/b.vks.txt" becomes the virtual name
        // of "a/b.vks".
        const std::string pageName = VirtualName(rel.substr(0, rel.size() - 4));
        pages.push_back(std::make_unique<TPageSourceText>(ScanPageSource(src + rel, pageName, ReadSource(src, rel))));
        // The index points at pages held through unique_ptr, so the pointers stay valid as the
        // vector grows.
        labels[pageName] = pages.back().get();
    }

    // Compiled content by virtual name.
    std::map<std::string, std::string> content;
    {
        TMemoryStream s;
        project.SaveToStream(s);
        content["vesk.vkp"] = s.AsString();
    }
    for (const auto& p : pages) {
        std::vector<std::string> warnings;
        // Warnings are printed and the build continues; an error thrown here ends the whole build.
        auto page = BuildPage(*p, labels, &warnings);
        for (const std::string& w : warnings) std::fprintf(stderr, "vesk build: %s\n", w.c_str());
        TMemoryStream s;
        page->SaveToStream(s);
        content[p->PageName] = s.AsString();
    }
    {
        TVeskInstallSet install;
        install.SetName = project.Title;
        install.Installed = 1;
        TMemoryStream s;
        install.SaveToStream(s);
        content["install.dat"] = s.AsString();
    }
    for (const std::string& rel : others) {
        // Preview menu data files are built from their text description.
        if (EndsWith(rel, kPrevMenuSuffix))
            content[VirtualName(rel.substr(0, rel.size() - 4))] = BuildPrevMenu(src + rel, ReadSource(src, rel));
        else
            content[VirtualName(rel)] = ReadFile(src + rel);
    }
    // A start page missing from the sources is only a warning.
    if (!labels.count(project.StartPage))
        std::fprintf(stderr, "vesk build: warning: the start page %s is not among the pages\n",
                     SjisToUtf8(project.StartPage).c_str());

    // An archive is written when a player is given or OUT ends in .dat; otherwise each entry
    // becomes a file under the folder OUT.
    const bool archive = !exe.empty() || EndsWith(out, ".dat");
    if (!archive) {
        for (const auto& [name, bytes] : content) {
            // An empty native name means the virtual name cannot be mapped to a path, and the
            // build stops.
            const std::string path = platform::NativeName(platform::WithSlash(out), name);
            if (path.empty()) throw EVeskError("cannot write " + SjisToUtf8(name));
            platform::MakeDir(platform::FolderOf(path));
            auto f = platform::OpenFile(path, platform::FileMode::Create);
            f->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        }
        return 0;
    }
    TVrFileCollection packed;
    for (const auto& [name, bytes] : content) {
        TVrFile& entry = packed.AddMemoryEntry(name);
        entry.Content->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    }
    auto f = platform::OpenFile(out, platform::FileMode::Create);
    // With a player, its bytes come first and base records where the archive starts.
    std::uint32_t base = 0;
    if (!exe.empty()) {
        const std::string player = ReadFile(exe);
        f->WriteBuffer(player.data(), static_cast<std::int64_t>(player.size()));
        base = static_cast<std::uint32_t>(player.size());
    }
    if (!packed.Write(*f)) throw EVeskError("writing the archive failed");
    if (!exe.empty()) {
        // The appended trailer is the archive's start offset as a 32-bit value, followed by the
        // two bytes "vk".
        WriteUInt32(*f, base);
        f->WriteBuffer("vk", 2);
        // The file is closed before it is marked executable.
        f.reset();
        platform::SetExecutable(out, true);
    }
    return 0;
}

// Registers the verb when the program starts, with its name, summary and handler.
const VerbRegistration kBuild({"build", "compile a game's text sources into a project, an archive or a player", Build});

}  // namespace

}  // namespace vesk::tool
