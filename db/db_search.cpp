/*
 * Searches and sorts the raw record blocks. Find turns the name and value lists into TFindKey
 * entries once. It then tests each record in order and keeps those matching every key. Matches
 * reads a cell through the dbcell converters: numbers and booleans compare exactly, text in full
 * or as a piece. Sort builds keys from field names and flags and reorders the blocks in place. Its
 * comparator decides by the first field that differs.
 */
#include <algorithm>
#include <cmath>
#include <numeric>

#include "common/sjis.h"
#include "db/db_cell.h"
#include "db/db_table.h"

namespace vesk {

namespace {

// One search key: a field and the value it must hold, read once.
struct TFindKey {
    // Index into the table's field list; Find keeps no key whose name failed to resolve.
    int Field = -1;
    // Selects which of Int, Float, Bool or Str is compared; any other kind is handled as text.
    std::uint8_t Kind = PT_STR;
    std::int32_t Int = 0;
    Extended Float = 0;
    bool Bool = false;
    std::string Str;  // upper-cased for a partial search that ignores case
};

// Whether needle occurs in hay starting at a character start.
bool ContainsAtCharStart(std::string_view hay, std::string_view needle) {
    // The step is SjisCharLen, so a match never starts inside a multibyte character. After a
    // two-byte character at 0, the next start tried is 2.
    for (std::size_t i = 0; i + needle.size() <= hay.size(); i += SjisCharLen(hay, i))
        if (hay.compare(i, needle.size(), needle) == 0) return true;
    return false;
}

bool Matches(const TFindKey& k, const TDBField& f, const std::uint8_t* p, bool partial, bool ignoreCase) {
    switch (k.Kind) {
    // A numeric or boolean key reads the field through the converter of the key's kind, whatever
    // the field's type. A float key compares with ==, so a NaN key matches nothing.
    case PT_INT: return dbcell::GetInt(f, p) == k.Int;
    case PT_FLOAT: return dbcell::GetFloat(f, p) == k.Float;
    case PT_BOOL: return dbcell::GetBool(f, p) == k.Bool;
    default: break;
    }
    // A text field is viewed in place. Any other field is converted to text and held in owned,
    // which keeps the view valid.
    const std::string owned = f.Type == PT_STR ? std::string() : dbcell::GetStr(f, p);
    const std::string_view text = f.Type == PT_STR ? dbcell::Text(f, p) : std::string_view(owned);
    if (partial) {
        // The field is a piece of the key.
        if (text.empty() || k.Str.empty()) return false;
        // The key is the haystack and the field text the needle, so key ABCD matches a field
        // holding BC. With ignoreCase, Find already upper-cased the key, so only the field is
        // upper-cased here.
        return ContainsAtCharStart(k.Str, ignoreCase ? std::string_view(SjisUpper(text)) : text);
    }
    return ignoreCase ? SjisSameText(text, k.Str) : text == k.Str;
}

// Orders reals totally: a value that is not a number after every number.
int CompareReals(Extended a, Extended b) {
    const bool na = std::isnan(a), nb = std::isnan(b);
    // std::sort needs a strict weak ordering, which plain < breaks once a NaN appears. Placed
    // last, ascending 2, NaN, 1 sorts as 1, 2, NaN.
    if (na || nb) return na == nb ? 0 : (na ? 1 : -1);
    return a < b ? -1 : (a > b ? 1 : 0);
}

int CompareCells(const TDBField& f, const std::uint8_t* a, const std::uint8_t* b) {
    switch (f.Type) {
    case PT_INT: {
        const std::int32_t x = dbcell::GetInt(f, a), y = dbcell::GetInt(f, b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case PT_FLOAT: return CompareReals(dbcell::GetFloat(f, a), dbcell::GetFloat(f, b));
    // A boolean cell is read as its first byte, any nonzero byte counting as true.
    case PT_BOOL: return int{a[0] != 0} - int{b[0] != 0};
    default: {
        // Byte by byte, unsigned, a shorter prefix first.
        const int c = dbcell::Text(f, a).compare(dbcell::Text(f, b));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
}

}  // namespace

std::vector<std::int32_t> TDBCustomTable::Find(const TCustomParam* names, bool partial, bool ignoreCase,
                                               const TCustomParam* values) const {
    std::vector<std::int32_t> found;
    const int count = RecordCount();
    // Without a name or a value list every record matches, listed 0 to RecordCount-1.
    if (!names || !values) {
        found.resize(static_cast<std::size_t>(count));
        std::iota(found.begin(), found.end(), 0);
        return found;
    }
    std::vector<TFindKey> keys;
    // Names and values pair by position; entries beyond the shorter list are ignored.
    const int n = std::min(names->Count(), values->Count());
    for (int i = 0; i < n; ++i) {
        TFindKey k;
        k.Field = fields_.IndexOf(names->GetStrAt(i));
        // The kind is taken from the value list as a whole, so every key of one search compares
        // the same way.
        k.Kind = values->Kind();
        // A key no field answers to stops the search at the first record.
        if (k.Field < 0) return found;
        switch (k.Kind) {
        case PT_INT: k.Int = values->GetIntAt(i); break;
        case PT_FLOAT: k.Float = values->GetFloatAt(i); break;
        case PT_BOOL: k.Bool = values->GetBoolAt(i); break;
        default:
            k.Kind = PT_STR;
            k.Str = values->GetStrAt(i);
            if (partial && ignoreCase) k.Str = SjisUpper(k.Str);
            break;
        }
        keys.push_back(std::move(k));
    }
    // A record passes only when every key matches. With no keys at all, every record passes.
    for (int r = 0; r < count; ++r) {
        const std::uint8_t* rec = RecordAt(r);
        bool pass = true;
        for (const TFindKey& k : keys) {
            const TDBField& f = fields_[k.Field];
            if (!Matches(k, f, rec + fields_.Offset(k.Field), partial, ignoreCase)) {
                pass = false;
                break;
            }
        }
        if (pass) found.push_back(r);
    }
    return found;
}

void TDBTable::Sort(const TCustomParam& names, const TCustomParam& descending) {
    struct TSortKey {
        int Field;
        bool Descending;
    };
    std::vector<TSortKey> keys;
    const int n = std::min(names.Count(), descending.Count());
    for (int i = 0; i < n; ++i) {
        const int f = fields_.IndexOf(names.GetStrAt(i));
        // An unknown name is skipped without error, and its descending flag is skipped with it.
        if (f >= 0) keys.push_back({f, descending.GetBoolAt(i)});
    }
    if (keys.empty() || records_.size() < 2) return;
    // std::sort is not stable, so records equal on every key may change order. current_ keeps its
    // index and may then name another record.
    std::sort(records_.begin(), records_.end(), [&](const TRecord& a, const TRecord& b) {
        for (const TSortKey& k : keys) {
            const std::int32_t at = fields_.Offset(k.Field);
            const int c = CompareCells(fields_[k.Field], a.get() + at, b.get() + at);
            if (c != 0) return k.Descending ? c > 0 : c < 0;
        }
        return false;
    });
}

}  // namespace vesk
