/*
 * Tests the status record. The head, "Status" plus three digits, gives the version the rest is
 * read by. A fresh record holds the status-scope variables, the read marks, the image collection's
 * flag and the status tables, in that order. Records of versions 0, 101 and 103, built by
 * OldRecord from the same variables and marks, are read by their version and written back as 103.
 * A record cut short inside the tables or the read marks throws EStreamError, and what the loader
 * held stays as it was.
 */
#include <gtest/gtest.h>

#include "common/error.h"
#include "common/stream_io.h"
#include "components/registry/readlist.h"
#include "db/db_manager.h"
#include "script/status_record.h"
#include "values/param_collection.h"
#include "values/params.h"

namespace vesk {
namespace {

// A table holding "seen" = 3 of the status scope and "game" = 9 of the game.
void DeclareSeenAndGame(TParamCollection& vars) {
    TParamInt v;
    v.SetInt(3);
    vars.Declare("seen", PT_INT, VS_STATUS, v);
    v.SetInt(9);
    vars.Declare("game", PT_INT, VS_GLOBAL, v);
}

TMemoryStream StreamOf(const std::string& bytes) {
    TMemoryStream s;
    s.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    // Rewound so that each reader starts at the head; without it every read would start at the
    // end.
    s.SetPosition(0);
    return s;
}

TEST(StatusRecord, HeadGivesTheVersionOrRewinds) {
    struct Case {
        std::string bytes;
        std::int32_t version;
        // A head is nine bytes, "Status" and three digits, so a stream that has one is left at 9;
        // a stream without one is left at 0.
        std::int64_t position;  // after the head was read
    } const cases[] = {
        {"Status103rest", 103, 9},
        {"Status007", 7, 9},
        {"Status1x3", 0, 9},      // digits that are no number
        {"Statut103", 0, 0},      // no head: read from the first byte
        {std::string("\x01\0\0\0", 4), 0, 0},
        {"Stat", 0, 0},           // shorter than a head
    };
    for (const Case& c : cases) {
        TMemoryStream s = StreamOf(c.bytes);
        EXPECT_EQ(ReadStatusHead(s), c.version) << c.bytes;
        EXPECT_EQ(s.Position(), c.position) << c.bytes;
    }
}

TEST(StatusRecord, FreshRecordHoldsTheStatusVariablesTheReadMarksThenEmptyParts) {
    TParamCollection vars;
    DeclareSeenAndGame(vars);
    TVeskReadList marks;
    marks.Arm("msg", "start.vks", 1, 2);
    marks.Commit("msg");
    TMemoryStream record;
    WriteStatusRecord(record, vars, marks, TDBManager(), TStatusTail());

    record.SetPosition(0);
    // A fresh record always carries the head of version 103, the version this writer produces.
    ASSERT_EQ(ReadStatusHead(record), 103);
    TParamCollection back;
    back.LoadStatusSection(record);
    ASSERT_NE(back.Find("seen"), nullptr);
    EXPECT_EQ(back.Find("seen")->Value().AsInt(), 3);
    // Only status-scope variables go into the section, so "game", declared VS_GLOBAL, stays out.
    EXPECT_EQ(back.Find("game"), nullptr);
    TVeskReadList marksBack;
    marksBack.LoadFromStream(record, 103);
    EXPECT_TRUE(marksBack.IsRead("start.vks", 2, 1));
    // The image collection's flag; the status tables: version 100 and no
    // tables.
    EXPECT_EQ(ReadByte(record), 0);
    // The empty TDBManager passed to the writer gives these two zero-content integers.
    EXPECT_EQ(ReadInt32(record), 100);
    EXPECT_EQ(ReadInt32(record), 0);
    EXPECT_EQ(record.Position(), record.Size());
}

// A stored record: the head of version (none for 0), the variables, the
// read marks of marks when the version has them, then the bytes of parts.
std::string OldRecord(std::int32_t version, const TParamCollection& vars, const TVeskReadList& marks,
                      const std::string& parts) {
    TMemoryStream old;
    // Version 0 has no head at all, so the record starts with the variable section; version 101,
    // for example, gives "Status101".
    const std::string head = version ? "Status" + std::to_string(version) : "";
    old.Write(head.data(), static_cast<std::int64_t>(head.size()));
    vars.SaveStatusSection(old);
    // Read marks exist only from version 100 on; version 0 stores none, and its reader must not
    // look for any.
    if (version >= 100) marks.SaveToStream(old);
    old.Write(parts.data(), static_cast<std::int64_t>(parts.size()));
    return old.AsString();
}

// The status tables of a record: "seen" with one record holding 7.
std::string StoredTables() {
    TDBManager tables;
    tables.Add("seen", DB_SCOPE_STATUS);
    tables.ActiveTable()->Fields().AddField("count", PT_INT, 0);
    tables.ActiveTable()->Append();
    tables.ActiveTable()->SetInt(0, 0, 7);
    TMemoryStream s;
    tables.SaveScope(s, DB_SCOPE_STATUS);
    return s.AsString();
}

std::string EmptyTables() {
    TMemoryStream s;
    TDBManager().SaveScope(s, DB_SCOPE_STATUS);
    return s.AsString();
}

TEST(StatusRecord, ReadMarksImageFlagAndTablesAreReadByVersionAndWrittenBack) {
    TParamCollection vars;
    DeclareSeenAndGame(vars);
    TVeskReadList marks;
    marks.Arm("msg", "seen.vks", 0, 5);
    marks.Commit("msg");
    // The image collection's flag (on) and the status tables.
    const std::string parts = std::string("\x01", 1) + StoredTables();
    struct Case {
        std::int32_t version;
        bool marksRead;
        bool flagKept;    // from version 101 on
        bool tablesRead;  // from version 103 on
    } const cases[] = {{103, true, true, true}, {101, true, true, false}, {0, false, false, false}};
    for (const Case& c : cases) {
        TMemoryStream old = StreamOf(OldRecord(c.version, vars, marks, parts));
        TParamCollection loaded;
        TVeskReadList loadedMarks;
        TDBManager tables;
        TStatusTail tail;
        ReadStatusRecord(old, loaded, loadedMarks, tables, tail);
        ASSERT_NE(loaded.Find("seen"), nullptr) << c.version;
        EXPECT_EQ(loadedMarks.IsRead("seen.vks", 5, 0), c.marksRead) << c.version;
        ASSERT_EQ(tables.Count(), c.tablesRead ? 1 : 0) << c.version;
        if (c.tablesRead) {
            std::int32_t v = 0;
            EXPECT_TRUE(tables.Table(0).GetInt(0, 0, v));
            EXPECT_EQ(v, 7);
            EXPECT_EQ(tables.ActiveTable(), &tables.Table(0));  // the last status table loaded is active
        }

        TMemoryStream again;
        WriteStatusRecord(again, loaded, loadedMarks, tables, tail);
        const std::string bytes = again.AsString();
        // Writing back always produces version 103, so a flag the old version did not store comes
        // out as 0, and missing tables come out as EmptyTables().
        const std::string end = std::string(1, c.flagKept ? '\x01' : '\0') +
                                  (c.tablesRead ? StoredTables() : EmptyTables());
        ASSERT_GE(bytes.size(), end.size());
        EXPECT_EQ(bytes.substr(bytes.size() - end.size()), end) << c.version;
        EXPECT_EQ(bytes.substr(0, 9), "Status103");
        if (c.version == 103) {
            // Only a 103 record carries every part, so only it must come back byte for byte.
            EXPECT_EQ(bytes, OldRecord(103, vars, marks, parts));
        }
    }
}

TEST(StatusRecord, DamagedTablesAreAnErrorAndLeaveTheTables) {
    TParamCollection vars;
    TVeskReadList marks;
    std::string tables = StoredTables();
    // Two bytes cut off the end of the tables; the byte before them is the image flag, set to off.
    tables.resize(tables.size() - 2);  // the cursor cut short
    TMemoryStream s = StreamOf(OldRecord(103, vars, marks, std::string(1, '\0') + tables));
    TDBManager loaded;
    loaded.Add("kept", DB_SCOPE_STATUS);
    TParamCollection loadedVars;
    TVeskReadList loadedMarks;
    TStatusTail tail;
    EXPECT_THROW(ReadStatusRecord(s, loadedVars, loadedMarks, loaded, tail), EStreamError);
    // The failed read left the table "kept" in place, and no partial "seen" table was added.
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded.Table(0).Name(), "kept");
}

TEST(StatusRecord, DamagedReadMarksAreAnError) {
    TParamCollection vars;
    DeclareSeenAndGame(vars);
    TVeskReadList marks;
    marks.Arm("msg", "seen.vks", 0, 5);
    marks.Commit("msg");
    // With no parts, the read marks are the last bytes of the record, so cutting three bytes
    // breaks the marks.
    std::string record = OldRecord(103, vars, marks, "");
    record.resize(record.size() - 3);  // the armed mark's box name is cut short
    TMemoryStream s = StreamOf(record);
    TParamCollection loaded;
    TVeskReadList loadedMarks;
    TStatusTail tail;
    TDBManager tables;
    EXPECT_THROW(ReadStatusRecord(s, loaded, loadedMarks, tables, tail), EStreamError);
    // A failed read of the marks leaves the read list empty, with no half-loaded marks.
    EXPECT_EQ(loadedMarks.Count(), 0);
}

}  // namespace
}  // namespace vesk
