/*
 * Checks a game's source folder without writing anything. It lists the folder's files, reads the
 * project, checks every text file's encoding, then scans and builds every page and walks each
 * built page's commands. Jumps, calls and resets must name an existing page and an index within
 * it, and each target counts as reached. Event properties must name a page and, optionally, a
 * label in it, and file properties and masks must name a file in the folder. Undeclared variables
 * and unreached labels are reported only when every page builds, and all findings return sorted by
 * file, then line.
 */
#include "tools/gamecheck.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "common/cp932.h"
#include "components/properties/propids.h"
#include "components/properties/propnames.h"
#include "platform/files.h"
#include "script/com_component.h"
#include "script/com_flow.h"
#include "script/com_reset.h"
#include "script/com_save.h"
#include "script/com_vars.h"
#include "script/project_settings.h"
#include "tools/pagetext.h"
#include "tools/prevmenutext.h"
#include "tools/projecttext.h"
#include "tools/source_files.h"
#include "values/param_collection.h"

namespace vesk::tool {

namespace {

// Folds only A to Z. Every name comparison in the checker goes through this, so page, file and
// variable names match regardless of ASCII case.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The value an operation list yields when it names no variable and calls
// no function (a quoted constant, a sum of numbers), else nothing.
std::unique_ptr<TCustomParam> ConstantValue(const TVeskParser* ops) {
    // A null or empty list has no constant value. A function call, a system value, or any variable
    // other than an expression temporary (kTempPrefix) rules a constant out.
    if (!ops || ops->Count() == 0) return nullptr;
    for (int i = 0; i < ops->Count(); ++i) {
        const TOpeData& op = ops->Item(i);
        if (op.Ope == ocFunc) return nullptr;
        for (const auto& operand : op.Operands) {
            if (operand->IsSystemValue()) return nullptr;
            if (const auto* v = dynamic_cast<const TParamVar*>(operand.get()); v && !v->VarName().starts_with(kTempPrefix))
                return nullptr;
        }
    }
    // The copy is evaluated against a throwaway collection, so the command's own list is left
    // untouched.
    TVeskParser copy;
    copy.Assign(*ops);
    TParamCollection scratch;
    copy.Evaluate(scratch);
    return copy.TakeResult();
}

// Yields only a string result; an integer constant is not turned into text.
std::optional<std::string> ConstantText(const TVeskParser* ops) {
    const auto v = ConstantValue(ops);
    if (!v || !dynamic_cast<const TParamStr*>(v.get())) return std::nullopt;
    return v->AsStr();
}

// Yields only an integer result; a string that reads as a number does not count.
std::optional<std::int32_t> ConstantInt(const TVeskParser* ops) {
    const auto v = ConstantValue(ops);
    if (!v || !dynamic_cast<const TParamInt*>(v.get())) return std::nullopt;
    return static_cast<std::int32_t>(v->AsInt());
}

// A file property is the cursor or any property whose name ends in "SOURCE".
bool IsFileProperty(int p) { return p == PR_CURSOR || std::string_view(PropertyName(p)).ends_with("SOURCE"); }

bool IsEventProperty(int p) { return std::string_view(PropertyName(p)).starts_with("PR_ON"); }

// Every field of a command, by kind of field.
class TFieldWalker final : public TFieldVisitor {
public:
    std::function<void(const char*, const TVeskParser&)> OnOp;
    std::function<void(const char*, const std::string&)> OnStr;
    std::function<void(int, const TVeskParser&)> OnProp;

    void Op(const char* name, TOpList& op, int) override {
        if (op && OnOp) OnOp(name, *op);
    }
    void Str(const char* name, std::string& s) override {
        if (OnStr) OnStr(name, s);
    }
    void Int(const char*, std::int32_t&, int) override {}
    void Byte(const char*, std::uint8_t&) override {}
    void OpArray(const char* name, std::vector<TOpList>& ops) override {
        for (TOpList& op : ops) Op(name, op, 0);
    }
    void Props(TPropertySet& props) override {
        for (int p = 0; p < kPropertyCount; ++p)
            if (props[static_cast<std::size_t>(p)] && OnProp) OnProp(p, *props[static_cast<std::size_t>(p)]);
    }
};

// Text is set once a scan succeeds; Page stays null when the build of that page failed.
struct TPageEntry {
    std::string File;  // as the author wrote it, relative, UTF-8
    std::unique_ptr<TPageSourceText> Text;
    std::unique_ptr<TPage> Page;
};

// Each use keeps its place, so an undeclared variable can be reported at its first use.
struct TUse {
    std::string File;
    int Line;
    std::string Name;  // Shift-JIS
};

class TChecker {
public:
    explicit TChecker(std::string folder) : folder_(platform::WithSlash(std::move(folder))) {}

    std::vector<TFinding> Run() {
        std::vector<std::string> files;
        ListFiles(folder_, "", files);
        for (const std::string& rel : files) {
            // Preview menu descriptions stand for the data files built from them.
            const std::string built = EndsWith(rel, kPrevMenuSuffix) || EndsWith(rel, kPageSuffix)
                                          ? rel.substr(0, rel.size() - 4)
                                          : rel;
            files_.insert(Lower(VirtualName(built)));
        }
        // The project is read before any page, so its globals already count as declared.
        ReadProject();
        for (const std::string& rel : files) {
            // Only .txt files are read; the project source gets an encoding check but is not
            // scanned as a page.
            if (!EndsWith(rel, ".txt")) continue;
            const std::string text = ReadFile(folder_ + rel);
            CheckEncoding(rel, text);
            if (rel != kProjectSource && EndsWith(rel, kPageSuffix)) ScanPage(rel, text);
        }
        TLabelIndex labels;
        for (auto& [name, entry] : pages_) labels[entry.Text->PageName] = entry.Text.get();
        // Every page is built even when one fails; a failed page keeps a null Page and is skipped
        // by the walk.
        for (auto& [name, entry] : pages_) BuildOne(entry, labels);
        for (auto& [name, entry] : pages_)
            if (entry.Page) Walk(entry);
        if (project_) {
            // The start and exit pages are checked with index -1: they must exist, but no index is
            // checked and nothing is marked reached.
            CheckTarget(kProjectSource, 0, project_->StartPage, -1, "start page");
            if (!project_->ExitPage.empty()) CheckTarget(kProjectSource, 0, project_->ExitPage, -1, "exit page");
        }
        // Declarations and jumps are only known whole when every page builds;
        // otherwise the build's errors come first.
        const bool allBuilt = std::all_of(pages_.begin(), pages_.end(), [](const auto& p) { return p.second.Page != nullptr; });
        if (allBuilt) {
            ReportUndeclared();
            ReportUnreachableLabels();
        }
        // std::sort is not stable, so findings that share a file and line may come back in any
        // order.
        std::sort(findings_.begin(), findings_.end(), [](const TFinding& a, const TFinding& b) {
            return a.File != b.File ? a.File < b.File : a.Line < b.Line;
        });
        return std::move(findings_);
    }

private:
    void Add(const std::string& file, int line, const std::string& message) {
        findings_.push_back({file, line, message});
    }

    // A build error is "file:line: message" already; it is kept as it is.
    void AddError(const std::string& file, const std::exception& e) { AddBuildMessage(file, TerminalText(e.what())); }

    void AddBuildMessage(const std::string& file, const std::string& text) {
        const std::string head = folder_ + file + ":";
        if (text.rfind(head, 0) == 0) {
            const std::size_t colon = text.find(':', head.size());
            if (colon != std::string::npos) {
                Add(file, std::atoi(text.c_str() + head.size()), text.substr(colon + 2));
                return;
            }
        }
        Add(file, 0, text);
    }

    // When the project is missing or fails to parse, project_ stays null and the start and exit
    // page checks are skipped.
    void ReadProject() {
        if (!platform::FileExists(folder_ + kProjectSource)) {
            Add(kProjectSource, 0, "no project source");
            return;
        }
        try {
            project_ = std::make_unique<TProjectSettings>(
                ParseProjectText(folder_ + kProjectSource, ReadFile(folder_ + kProjectSource)));
            for (const TProjectGlobal& g : project_->Globals) declared_.insert(Lower(g.Name));
        } catch (const std::exception& e) {
            AddError(kProjectSource, e);
        }
    }

    void CheckEncoding(const std::string& rel, const std::string& utf8) {
        for (const TUnencodableLine& line : UnencodableLines(utf8))
            Add(rel, line.Number,
                line.Utf8 ? "text that Shift-JIS cannot hold: '" + line.Text + "'" : "the line is not UTF-8");
    }

    // A page that fails to scan is left out of pages_, so every reference to it is also reported
    // as missing.
    void ScanPage(const std::string& rel, const std::string& utf8) {
        const std::string pageName = VirtualName(rel.substr(0, rel.size() - 4));
        TPageEntry entry;
        entry.File = rel;
        try {
            entry.Text = std::make_unique<TPageSourceText>(ScanPageSource(folder_ + rel, pageName, utf8));
        } catch (const std::exception& e) {
            AddError(rel, e);
            return;
        }
        // Keyed by lower-case name, so a later file whose name differs only in ASCII case replaces
        // the earlier one.
        pages_[Lower(pageName)] = std::move(entry);
    }

    // Build warnings go through AddBuildMessage, so they are filed under their own line numbers.
    void BuildOne(TPageEntry& entry, const TLabelIndex& labels) {
        try {
            std::vector<std::string> warnings;
            entry.Page = BuildPage(*entry.Text, labels, &warnings);
            for (const std::string& w : warnings) AddBuildMessage(entry.File, w);
        } catch (const std::exception& e) {
            AddError(entry.File, e);
        }
    }

    const TPageEntry* FindPage(const std::string& name) const {
        auto it = pages_.find(Lower(name));
        return it == pages_.end() ? nullptr : &it->second;
    }

    // A jump, call, reset or the project's pages: the page must be among
    // the sources and the index inside it; the target counts as reached.
    void CheckTarget(const std::string& file, int line, const std::string& page, std::int32_t index,
                     const std::string& what) {
        // An index equal to the command count is accepted as the page's end. With 10 commands,
        // index 10 passes and 11 is reported. The target is marked reached either way.
        const TPageEntry* target = FindPage(page);
        if (!target) {
            Add(file, line, what + " '" + SjisToUtf8(page) + "' is not among the pages");
            return;
        }
        // With a negative index, or a target page that did not build, only the page's existence is
        // checked.
        if (index < 0 || !target->Page) return;
        if (index > static_cast<std::int32_t>(target->Page->Commands.size()))
            Add(file, line, what + " index " + std::to_string(index) + " lies past the end of '" + SjisToUtf8(page) + "'");
        reached_.insert({Lower(page), index});
    }

    // An event page reference: "page" or "page:label".
    void CheckEvent(const std::string& file, int line, const std::string& text) {
        // Text without a colon names only the page. A label is looked up as written, without case
        // folding, and reaching it marks its command index.
        if (text.empty()) return;
        const std::size_t colon = text.find(':');
        const std::string page = text.substr(0, colon);
        const TPageEntry* target = FindPage(page);
        if (!target) {
            Add(file, line, "event page '" + SjisToUtf8(page) + "' is not among the pages");
            return;
        }
        if (colon == std::string::npos) return;
        const std::string label = text.substr(colon + 1);
        const auto l = target->Text->Labels.find(label);
        if (l == target->Text->Labels.end()) {
            Add(file, line, "no label '" + SjisToUtf8(label) + "' in '" + SjisToUtf8(page) + "'");
            return;
        }
        reached_.insert({Lower(page), l->second});
    }

    void CheckFile(const std::string& file, int line, const std::string& name, const std::string& what) {
        // Names starting with "CD_" are exempt, and the lookup ignores ASCII case.
        if (name.empty() || IsCdTrack(name) || files_.count(Lower(name))) return;
        Add(file, line, what + " '" + SjisToUtf8(name) + "' is not among the game's files");
    }
    static bool IsCdTrack(const std::string& name) { return name.rfind("CD_", 0) == 0; }
    // Not a temporary of an expression and not a system variable.
    static bool IsUserVariable(const std::string& name) {
        // Names starting with '@' and expression temporaries are not user variables.
        return !name.empty() && name[0] != '@' && !name.starts_with(kTempPrefix);
    }

    // Both the destination of each operation and every variable operand count as uses.
    void UseVariables(const std::string& file, int line, const TVeskParser& ops) {
        for (int i = 0; i < ops.Count(); ++i) {
            const TOpeData& op = ops.Item(i);
            if (IsUserVariable(op.Dest())) used_.push_back({file, line, op.Dest()});
            for (const auto& operand : op.Operands)
                if (const auto* v = dynamic_cast<const TParamVar*>(operand.get()); v && IsUserVariable(v->VarName()))
                    used_.push_back({file, line, v->VarName()});
        }
    }

    // Each command is tested against every command kind, so one command can trigger several
    // checks. A call's result name declares a variable, just as a new-variable command does.
    void Walk(TPageEntry& entry) {
        for (const auto& command : entry.Page->Commands) {
            TCommand& c = *command;
            const int line = c.Line;
            const std::string& file = entry.File;
            if (auto* j = dynamic_cast<TComJump*>(&c)) CheckTarget(file, line, j->PageName, j->Target, "page");
            if (auto* k = dynamic_cast<TComCall*>(&c)) {
                CheckTarget(file, line, k->PageName, k->Target, "page");
                if (!k->ResultName.empty()) declared_.insert(Lower(k->ResultName));
            }
            if (auto* r = dynamic_cast<TComReset*>(&c)) CheckTarget(file, line, r->PageName, r->Target, "page");
            if (auto* p = dynamic_cast<TComPCReset*>(&c)) CheckTarget(file, line, p->PageName, p->Target, "page");
            if (auto* v = dynamic_cast<TComVarNew*>(&c)) declared_.insert(Lower(v->Name));
            if (auto* s = dynamic_cast<TComSetProp*>(&c)) {
                // A property set is checked only when both the property id and the value are
                // constants and the id is in range.
                const auto prop = ConstantInt(s->Property.get());
                const auto text = ConstantText(s->Value.get());
                if (prop && text && *prop >= 0 && *prop < kPropertyCount) {
                    if (IsEventProperty(*prop)) CheckEvent(file, line, *text);
                    else if (IsFileProperty(*prop)) CheckFile(file, line, *text, "file");
                }
            }
            // The callbacks capture the command's file, line and kind by reference; they are valid
            // only while Fields runs.
            TFieldWalker walker;
            walker.OnOp = [&](const char* field, const TVeskParser& ops) {
                UseVariables(file, line, ops);
                // A field named "mask" with constant text must name a file in the folder.
                if (std::string_view(field) == "mask")
                    if (const auto text = ConstantText(&ops)) CheckFile(file, line, *text, "mask picture");
            };
            walker.OnStr = [&](const char* field, const std::string& s) {
                // A non-empty string field named "var" holds a variable name used directly.
                if (std::string_view(field) == "var" && !s.empty()) used_.push_back({file, line, s});
            };
            walker.OnProp = [&](int p, const TVeskParser& ops) {
                UseVariables(file, line, ops);
                const auto text = ConstantText(&ops);
                if (!text) return;
                if (IsEventProperty(p)) CheckEvent(file, line, *text);
                else if (IsFileProperty(p)) CheckFile(file, line, *text, c.Kind() == CK_SOUND ? "sound" : "file");
            };
            c.Fields(walker);
        }
    }

    // Each undeclared name is reported once, at its first use in walk order, with case ignored.
    void ReportUndeclared() {
        std::set<std::string> reported;
        for (const TUse& use : used_) {
            const std::string key = Lower(use.Name);
            if (declared_.count(key) || !reported.insert(key).second) continue;
            Add(use.File, use.Line, "variable '" + SjisToUtf8(use.Name) + "' is used but never declared");
        }
    }

    void ReportUnreachableLabels() {
        for (const auto& [key, entry] : pages_)
            for (const auto& [label, index] : entry.Text->Labels)
                if (!reached_.count({key, index})) {
                    const int line = entry.Page && index < static_cast<std::int32_t>(entry.Page->Commands.size())
                                         ? entry.Page->Commands[static_cast<std::size_t>(index)]->Line
                                         : 0;
                    Add(entry.File, line, "label '" + SjisToUtf8(label) + "' is never jumped to, called or named by an event");
                }
    }

    std::string folder_;
    // Null when the project source is missing or fails to parse.
    std::unique_ptr<TProjectSettings> project_;
    std::set<std::string> files_;              // lower-case virtual names
    std::map<std::string, TPageEntry> pages_;  // by lower-case page name
    std::set<std::string> declared_;           // lower-case variable names
    // Filled while walking, and only checked against declared_ once every page is walked, because
    // declarations can come later.
    std::vector<TUse> used_;
    std::set<std::pair<std::string, std::int32_t>> reached_;  // (lower-case page, command index)
    std::vector<TFinding> findings_;
};

}  // namespace

// Each call uses a fresh checker, so no state carries over between folders.
std::vector<TFinding> CheckGame(const std::string& folder) { return TChecker(folder).Run(); }

}  // namespace vesk::tool
