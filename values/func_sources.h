#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "values/func_table_source.h"
#include "values/params.h"

namespace vesk {

// What the built-in functions reach outside the values: components, saved
// games, message histories, files, the desktop. Each owner implements its
// interface and hands it to TFuncSources; until it does, the null
// behaviour here is that of a missing component, save, history or file
// (the functions' default results), so every function can run.

// The item states of menus and selection lists.
enum class TItemState : std::uint8_t { Checked, Enabled, Visible, Selected };

// An item argument: its number, and for the preview menu, which takes a
// text that is not a number as an item name, that name.
struct TItemRef {
    std::int32_t Index = 0;
    bool ByName = false;
    std::string Name;
};

// Components by exact name (the first match in component order).
class TFuncComponentSource {
public:
    virtual ~TFuncComponentSource() = default;
    virtual bool Exists(const std::string&) { return false; }
    // The kind of property id, 0 outside the property table.
    virtual std::uint8_t PropertyKind(int) { return PT_NONE; }
    // Reads or writes a property; false when the component is missing.
    // Ids out of range raise.
    virtual bool GetProp(TCustomParam&, const std::string&, int) { return false; }
    virtual bool SetProp(const std::string&, int, TCustomParam&) { return false; }
    // Names in component order, of kind code `kind` (every kind for 0 or a
    // code of 28 and above), and children of parent when given.
    virtual std::vector<std::string> List(int /*kind*/, const std::optional<std::string>& /*parent*/) {
        return {};
    }
    // Screen coordinate to the component's client coordinate (toClient) or
    // back, on the x or y axis; nullopt when the component is missing.
    virtual std::optional<std::int32_t> Convert(const std::string&, std::int32_t, bool /*vertical*/,
                                                bool /*toClient*/) {
        return std::nullopt;
    }
    // Index of the item whose text equals text ignoring case; -1 when absent.
    virtual std::int32_t IndexOfItem(const std::string&, const std::string&) { return -1; }
    virtual std::optional<bool> ItemState(const std::string&, const TItemRef&, TItemState) { return std::nullopt; }
    virtual void SetItemState(const std::string&, const TItemRef&, TItemState, bool) {}
    virtual std::optional<std::int32_t> GroupIndex(const std::string&, const TItemRef&) { return std::nullopt; }
    // The component's kind code, 0 when missing.
    virtual std::uint8_t KindOf(const std::string&) { return 0; }
    // Exists, lies on the current input screen and is not in a cabinet.
    virtual bool InPrimary(const std::string&) { return false; }
    virtual bool InCabinet(const std::string&) { return false; }
};

// One saved game as ListSaveCaption lists it.
struct TSavedGame {
    std::string Caption;
    std::int32_t Number = 0;
};

// Saved games and message histories.
class TFuncGameSource {
public:
    virtual ~TFuncGameSource() = default;
    virtual std::string SaveCaption(std::int32_t) { return {}; }
    virtual std::vector<TSavedGame> SavedGames() { return {}; }
    // nullopt when the history does not exist.
    virtual std::optional<std::int32_t> HistoryCount(const std::string&) { return std::nullopt; }
    virtual std::optional<std::int32_t> HistoryMaxCount(const std::string&) { return std::nullopt; }
    virtual bool SetHistoryMaxCount(const std::string&, std::int32_t) { return false; }
};

// The screen-saving functions' settings.
struct TSaveScreenRequest {
    std::string Name;
    std::int32_t Width = 0, Height = 0;  // 0: the screen's
    bool Back = false;
    std::int32_t Mode = 0;  // 1 delete at exit, 2 add to the install list
    bool HasMode = false;
};

// The virtual files and what writes out of them.
class TFuncFileSource {
public:
    virtual ~TFuncFileSource() = default;
    virtual bool FileExists(const std::string&) { return false; }
    // The whole file; false when it is not available.
    virtual bool ReadFile(const std::string&, std::string&) { return false; }
    // Copies files out of the virtual files into folder (nullopt: ask for
    // it); true when at least one file was written.
    virtual bool ExtractFiles(const std::vector<std::string>&, bool /*confirm*/,
                              const std::optional<std::string>& /*folder*/) {
        return false;
    }
};

// The screen's pictures and the desktop's shell and file choosers. A
// chooser returns the chosen path in the game's form (Shift-JIS, "\"
// separators), nullopt when cancelled or when there is none.
class TFuncDesktopSource {
public:
    virtual ~TFuncDesktopSource() = default;
    virtual bool SaveScreen(const TSaveScreenRequest&) { return false; }
    virtual bool SetWallPaper(const std::string& /*image*/, std::int32_t /*style*/) { return false; }
    virtual void OpenUrl(const std::string&) {}
    virtual std::optional<std::string> SelectOpenFile(const std::string& /*filter*/) { return std::nullopt; }
    virtual std::optional<std::string> SelectSaveFile(const std::string& /*filter*/) { return std::nullopt; }
    virtual std::optional<std::string> SelectDirectory() { return std::nullopt; }
};

// Where the built-in functions look; each member starts at a null source.
class TFuncSources {
public:
    TFuncSources();
    TFuncSources(const TFuncSources&) = delete;
    TFuncSources& operator=(const TFuncSources&) = delete;

    // Setting nullptr restores the null source.
    void SetComponents(TFuncComponentSource* s);
    void SetGame(TFuncGameSource* s);
    void SetFiles(TFuncFileSource* s);
    void SetDesktop(TFuncDesktopSource* s);
    void SetTables(TFuncTableSource* s);

    TFuncComponentSource& Components() const { return *components_; }
    TFuncGameSource& Game() const { return *game_; }
    TFuncFileSource& Files() const { return *files_; }
    TFuncDesktopSource& Desktop() const { return *desktop_; }
    TFuncTableSource& Tables() const { return *tables_; }

private:
    TFuncComponentSource* components_;
    TFuncGameSource* game_;
    TFuncFileSource* files_;
    TFuncDesktopSource* desktop_;
    TFuncTableSource* tables_;
};

}  // namespace vesk
