#pragma once

// Saved games as players of older versions wrote them. Every part of a game
// record is described once, field by field, each field with the versions
// that store it; writing a version keeps the fields that version has. The
// game described is the same in every version, so a test can tell what each
// version's record must give back.

#include <cstdint>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "components/kinds/kinds.h"
#include "components/properties/propids.h"
#include "db/db_manager.h"
#include "tests/script/versioned_writer.h"
#include "values/param_collection.h"
#include "values/params.h"

namespace vesk::test {

// ---- The registry. ----

// The object part of a component.
inline void WriteOldObject(TVersionedWriter& w, const std::string& name, std::int32_t priority,
                           std::int32_t offset, const std::string& tag) {
    w.Str(name).Int(priority).Int(offset, 104).Str(tag, 120);
}

// The control part of a component at (left, top), 100 x 50, with its own
// colour and the mouse, key and focus pages "NAME.m0" … and "NAME.k0" ….
inline void WriteOldControl(TVersionedWriter& w, const std::string& name, std::int32_t left, std::int32_t top,
                            std::int32_t color) {
    WriteOldObject(w, name, 1, 2, name + ".tag");
    w.Ints({left, top, 100, 50, 0, 0}).Flag(false);
    w.Ints({3, 4, 5, 6}, 130);                     // motion position, plus x and y
    w.Ints({0, 0, 0, 0}, 104).Flag(false, 104);    // clip rectangle, animation paused
    w.Flag(true).Int(color).Ints({0, 0, 0, 0}).Byte(0).Str("");
    for (int i = 0; i < 9; ++i) w.Str(name + ".m" + std::to_string(i), i == 1 ? 102 : kAlways);
    w.Flag(true, 118);  // handles keys
    for (int i = 0; i < 5; ++i) w.Str(name + ".k" + std::to_string(i), 118);
}

// A box: the control, its border, border colour and alpha, then its motion;
// children follow by the caller.
inline void WriteOldBox(TVersionedWriter& w, const std::string& name, std::int32_t left, std::int32_t top,
                        std::int32_t color) {
    WriteOldControl(w, name, left, top, color);
    w.Ints({2, 0x0000FF, 255});
    w.Strs({"", ""}, 104).Flag(false, 104).Flag(false, 104).Str("", 104).Flag(false, 104).Flag(false, 104);
}

// An empty message box with the notify page "msg.notify", a text delay of
// 40 and the capture of links on (stored from 120 on); no children.
inline void WriteOldMes(TVersionedWriter& w) {
    WriteOldControl(w, "msg", 20, 100, 0);
    // The text engine: origin, size, font, colour, page height, wrap width,
    // quality, line spacing, paging, link colours, fade time, border colour,
    // image alpha, paused, caret, speed, events; the shadow colour from 110,
    // the border and shadow widths from 111.
    w.Ints({0, 0, 16}).Str("").Ints({0xFFFFFF, 50, 100, 2, 4}).Flag(true).Ints({0xFF, 0xFF00, 0, 0, 255});
    w.Flag(false).Ints({0, 0, 100}).Flag(true).Int(0, 110).Ints({1, 1}, 111);
    // No text: no entries, an empty piece list from 113 on.
    w.Int(0).Ints({0, 0}, 113);
    w.Byte(0).Int(0, 113).Str("").Ints({0, 0, 0}).Strs({"", "", ""});
    w.Strs({"", "", "", "", "msg.notify"}).Flag(false).Flag(false).Int(40).Byte(0).Str("").Int(0);
    w.Str("msg.idle", 104).Flag(true, 120).Int(0);
    w.Int(0);  // children
}

// A screen base with its name, a control that stores nothing of its own.
inline void WriteOldBase(TVersionedWriter& w, const std::string& name) {
    WriteOldObject(w, name, 0, 0, "");
    w.Ints({0, 0, 320, 200, 0, 0}).Flag(false).Ints({0, 0, 0, 0}, 130).Ints({0, 0, 0, 0}, 104).Flag(false, 104);
    w.Flag(true).Int(0).Ints({0, 0, 0, 0}).Byte(0).Str("");
    for (int i = 0; i < 9; ++i) w.Str("", i == 1 ? 102 : kAlways);
    w.Flag(false, 118).Strs({"", "", "", "", ""}, 118);
}

// Base 0 holds the box "panel" with the box "child" inside and the message
// box "msg"; besides the controls, the paused timer "clock" and the sound
// "bgm"; one event waits in the queue, and "panel" has the focus.
inline void WriteOldRegistry(TVersionedWriter& w) {
    w.Ints({320, 200, 0});
    WriteOldBase(w, "\x01" "BASE0");
    w.Int(2).Byte(LT_BOX);
    WriteOldBox(w, "panel", 10, 20, 0xFF0000);
    w.Int(1).Byte(LT_BOX);
    WriteOldBox(w, "child", 5, 6, 0x00FF00);
    w.Int(0);
    w.Byte(LT_MES);
    WriteOldMes(w);
    WriteOldBase(w, "\x01" "BASE1");
    w.Int(0);
    w.Int(2).Byte(LT_TIMER);
    WriteOldObject(w, "clock", 0, 0, "");
    w.Str("tick.vks").Int(250).Flag(true).Flag(false, 104).Flag(false, 104);
    // A sound without a source at volume 500, to be muted when loaded
    // (from 129 on, when the record can say so).
    w.Byte(LT_SOUND);
    WriteOldObject(w, "bgm", 3, 0, "");
    w.Str("").Flag(true).Flag(false).Flag(false).Flag(false).Flag(false).Ints({500, 0, 0, 0}).Byte(2).Str("");  // stopped
    w.Flag(false, 108).Flag(true, 129).Int(0, 138);
    // The queue: the event's run mark was one byte up to version 113.
    w.Int(1).Str("ev.vks").Str("panel").Byte(PR_ONLBTNUP).Int(0, 114).Byte(0, kAlways, 114).List({"q"});
    w.Str("panel", 119);
}

// ---- The message histories. ----

// Two pages in the reference list, one group of the laid-out list (30
// pixels high) and the maximum count 50.
inline void WriteOldHistory(TVersionedWriter& w) {
    w.Str("", kAlways, 113);  // a string nothing reads any more
    if (w.Holds(113)) {
        w.Int(2).Str("a.vks").Ints({4, 0, 300, 80}).Str("b.vks").Ints({6, 1, 300, 80});
    } else {
        w.Int(2).Strs({"a.vks", "b.vks"}).Ints({4, 6}).Ints({0, 1}).Ints({300, 80, 300, 80});
    }
    w.Str("b.vks").Ints({8, 0, 300, 80}).Str("msg");
    w.Int(50, 113).Ints({16, 1, 0, 300, 80, 4}, 113).Ints({0, 0}, 113);
    w.Int(1, 113).Int(1, 113).Str("a.vks", 113).Ints({4, 0, 10, 30}, 113).Str("x=1", 124).Int(30, 113);
    w.Str("", 124);
}

// Up to version 134 one history; from 135 on every format: the default
// one and "log", each with the history above.
inline void WriteOldHistories(TVersionedWriter& w) {
    if (!w.Holds(135)) {
        WriteOldHistory(w);
        return;
    }
    w.Int(2);
    w.Str("").Ints({18, 2, 1, 300, 80, 4});
    WriteOldHistory(w);
    w.Str("log").Ints({12, 0, 0, 200, 60, 2});
    WriteOldHistory(w);
}

// ---- The interpreter. ----

inline std::string ValueBytes(const TCustomParam& v) {
    TMemoryStream s;
    v.SaveToStream(s);
    return s.AsString();
}

// A frame record.
inline void WriteOldFrame(TVersionedWriter& w, const std::string& page, std::int32_t returnIndex,
                          const std::string& result, const std::string& resultValue) {
    w.Str(page).Int(returnIndex).Flag(false).Flag(false).Str(result).List({}).Str("").Int(0);
    if (result.empty()) {
        w.Byte(0);
        return;
    }
    TParamStr value;
    value.SetStr(resultValue);
    w.Byte(PT_STR).Raw(ValueBytes(value));
}

// The main flow waits 32 ms more in the Wait at the head of "sub.vks",
// called with "a1", "a2" from "start.vks", which goes on at its command
// 8 with the result in "back". Without the page, the flow is between pages
// (as after the return of an event page) and no command state follows.
inline void WriteOldCallState(TVersionedWriter& w, bool inPage) {
    w.Str(inPage ? "sub.vks" : "").Int(0).Flag(false).Flag(inPage).Int(0).Str("").List({"a1", "a2"});
    WriteOldFrame(w, "", 0, "", "");  // the spare frame
    w.Int(1);
    WriteOldFrame(w, "start.vks", 8, "back", "");
    w.Int(2, 116);  // Level
    // The Wait's own state: its head, the time left, the first pass, the
    // events held back.
    if (inPage) w.Raw("vesk100").Ints({32, 0}).Flag(false);
}

// ---- The variables and tables. ----

inline std::string VariableBytes(const std::string& name, const TCustomParam& value, std::int32_t depth = -1) {
    TParamCollectionItem item(name, CreateParam(value.Kind()));
    item.Value().ConvertFrom(value);
    item.OwnerDepth = depth;
    item.IsLocal = depth >= 0 ? 1 : 0;
    TMemoryStream s;
    item.SaveToStream(s);
    return s.AsString();
}

// gi = 7, gf = 2.5, gb = TRUE, gs = "表示", back = "" and the local lx = 11
// of the called page; then @TextDelay 33, @SelStr "picked", @SelIndex 5,
// the history defaults of 113 … 134, and @Temp bound to gi.
inline void WriteOldVariables(TVersionedWriter& w) {
    TParamInt i;
    i.SetInt(7);
    TParamFloat f;
    f.SetFloat(2.5);
    TParamBool b;
    b.SetBool(true);
    TParamStr s;
    s.SetStr(Sj("表示"));
    TParamStr empty;
    TParamInt local;
    local.SetInt(11);
    w.Int(6);
    w.Raw(VariableBytes("gi", i)).Raw(VariableBytes("gf", f)).Raw(VariableBytes("gb", b));
    w.Raw(VariableBytes("gs", s)).Raw(VariableBytes("back", empty)).Raw(VariableBytes("lx", local, 1));
    w.Int(33).Str("");
    w.Str("picked", 103).Int(5, 103);
    w.Ints({20, 3, 2, 310, 90, 6}, 113, 135);
    w.Str("gi", 121);
}

// The game table "cards" with the record ("月", 3), stored from 123 on.
inline void WriteOldTables(TVersionedWriter& w) {
    if (!w.Holds(123)) return;
    TDBManager tables;
    tables.Add("cards", DB_SCOPE_GAME);
    TDBCustomTable& t = *tables.ActiveTable();
    t.Fields().AddField("name", PT_STR, 16);
    t.Fields().AddField("rank", PT_INT, 0);
    t.Append();
    t.SetStr(0, 0, Sj("月"));
    t.SetInt(0, 1, 3);
    TMemoryStream s;
    tables.SaveScope(s, DB_SCOPE_GAME);
    w.Raw(s.AsString());
}

// The whole record of a version.
inline std::string OldGameRecord(int version, bool inPage = true) {
    TVersionedWriter w(version);
    w.Int(version).Str("old").Str("").Int(0);
    WriteOldRegistry(w);
    WriteOldHistories(w);
    WriteOldCallState(w, inPage);
    WriteOldVariables(w);
    WriteOldTables(w);
    return w.Bytes();
}

// ---- The status record. ----

// The status variable seen = 5, page "seen.vks" read up to its command 2,
// the layered images' flag and the status table "marks"; version 0 has no
// head and no read marks.
inline std::string OldStatusRecord(int version) {
    TVersionedWriter w(version);
    if (version > 0) w.Raw("Status" + std::to_string(1000 + version).substr(1));
    TParamInt seen;
    seen.SetInt(5);
    TParamCollection vars;
    vars.Declare("seen", PT_INT, VS_STATUS, seen);
    TMemoryStream section;
    vars.SaveStatusSection(section);
    w.Raw(section.AsString());
    w.Int(1, 100).Str("seen.vks", 100).Ints({1, 2, 0}, 100).Str("", 100).Ints({0, 0}, 100).Str("", 100);
    w.Flag(true, 101);
    if (w.Holds(103)) {
        TDBManager tables;
        tables.Add("marks", DB_SCOPE_STATUS);
        tables.ActiveTable()->Fields().AddField("n", PT_INT, 0);
        TMemoryStream s;
        tables.SaveScope(s, DB_SCOPE_STATUS);
        w.Raw(s.AsString());
    }
    return w.Bytes();
}

}  // namespace vesk::test
