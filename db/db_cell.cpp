/*
 * Reads and writes one field's value inside a record buffer, converting between the kind the field
 * stores and the kind the caller asks for. An integer is four little-endian bytes, a real is the
 * first ten bytes of a long double, a bool is one byte, and any other type is zero-terminated text
 * of at most Size-1 bytes. Each getter and setter switches on the field type and goes through the
 * raw helpers below. Text goes through the value-conversion functions, which give 0 for text that
 * does not parse. p must point at the field's first byte.
 */
#include "db/db_cell.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "values/param_convert.h"

namespace vesk::dbcell {

namespace {

// Built byte by byte, so it works at any alignment and in either host byte order; bytes FF FF FF
// FF give -1.
std::int32_t RawInt(const std::uint8_t* p) {
    const std::uint32_t u = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                            std::uint32_t{p[3]} << 24;
    return static_cast<std::int32_t>(u);
}

// The inverse of RawInt: the lowest byte is stored first.
void PutInt(std::uint8_t* p, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

// Copies the ten value bytes into a zeroed long double; the static_assert stops builds where long
// double cannot hold them.
Extended RawFloat(const std::uint8_t* p) {
    static_assert(sizeof(Extended) >= 10, "extended reals need an 80-bit long double");
    Extended v = 0;
    std::memcpy(&v, p, 10);
    return v;
}

// The value passes through a zeroed buffer, so only its ten value bytes reach the record and never
// any padding.
void PutFloat(std::uint8_t* p, Extended v) {
    unsigned char b[sizeof(Extended)] = {};
    std::memcpy(b, &v, sizeof v);
    std::memcpy(p, b, 10);
}

// Stores at most Size-1 bytes, so room for a terminator is always left: with Size 6, "abcdefgh" is
// stored as "abcde" followed by a zero. A field of size 0 is not written at all.
void PutText(const TDBField& f, std::uint8_t* p, std::string_view v) {
    const std::size_t room = f.Size > 0 ? static_cast<std::size_t>(f.Size - 1) : 0;
    const std::size_t n = v.size() < room ? v.size() : room;
    if (n) std::memcpy(p, v.data(), n);
    // The rest zeroed: equal texts are equal records.
    if (f.Size > 0) std::memset(p + n, 0, static_cast<std::size_t>(f.Size) - n);
}

}  // namespace

// In the default rounding mode nearbyint sends halves to even, so 2.5 gives 2 and 3.5 gives 4.
// 2147483647.5 is excluded because it would round up to 2147483648, which is past the int range.
std::int32_t RoundToInt(Extended x) {
    // Out of range (and not a number) gives what the processor stores for
    // it, the integer indefinite.
    // (-2147483648.5 rounds to even, inside the range.)
    if (!(x >= -2147483648.5L && x < 2147483647.5L)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::nearbyint(x));
}

// Searches only the first Size-1 bytes for the terminator, so a field filled up to its limit with
// no zero still yields exactly that many bytes. Size 0 gives an empty view.
std::string_view Text(const TDBField& f, const std::uint8_t* p) {
    const std::size_t room = f.Size > 0 ? static_cast<std::size_t>(f.Size - 1) : 0;
    const auto* c = reinterpret_cast<const char*>(p);
    const void* z = std::memchr(c, 0, room);
    return std::string_view(c, z ? static_cast<std::size_t>(static_cast<const char*>(z) - c) : room);
}

// A real goes through RoundToInt, so 1e12 gives the int minimum; text that does not parse gives 0.
std::int32_t GetInt(const TDBField& f, const std::uint8_t* p) {
    switch (f.Type) {
    case PT_INT: return RawInt(p);
    case PT_FLOAT: return RoundToInt(RawFloat(p));
    case PT_BOOL: return p[0] ? 1 : 0;
    default: return StrToIntOr0(Text(f, p));
    }
}

Extended GetFloat(const TDBField& f, const std::uint8_t* p) {
    switch (f.Type) {
    case PT_INT: return RawInt(p);
    case PT_FLOAT: return RawFloat(p);
    case PT_BOOL: return p[0] ? 1.0L : 0.0L;
    default: return StrToFloatOr0(Text(f, p));
    }
}

bool GetBool(const TDBField& f, const std::uint8_t* p) {
    switch (f.Type) {
    case PT_INT: return RawInt(p) != 0;
    case PT_FLOAT: return RawFloat(p) != 0;
    case PT_BOOL: return p[0] != 0;
    default: return TextToBool(Text(f, p));
    }
}

std::string GetStr(const TDBField& f, const std::uint8_t* p) {
    switch (f.Type) {
    case PT_INT: return IntToText(RawInt(p));
    case PT_FLOAT: return FloatToText(RawFloat(p));
    case PT_BOOL: return BoolToText(p[0] != 0);
    default: return std::string(Text(f, p));
    }
}

// An integer written into a real field keeps its exact value, since every 32-bit integer fits in
// an extended real.
void SetInt(const TDBField& f, std::uint8_t* p, std::int32_t v) {
    switch (f.Type) {
    case PT_INT: PutInt(p, v); break;
    case PT_FLOAT: PutFloat(p, v); break;
    case PT_BOOL: p[0] = v != 0 ? 1 : 0; break;
    default: PutText(f, p, IntToText(v)); break;
    }
}

// A real written into an integer field is rounded, and out-of-range values store the int minimum.
void SetFloat(const TDBField& f, std::uint8_t* p, Extended v) {
    switch (f.Type) {
    case PT_INT: PutInt(p, RoundToInt(v)); break;
    case PT_FLOAT: PutFloat(p, v); break;
    case PT_BOOL: p[0] = v != 0 ? 1 : 0; break;
    default: PutText(f, p, FloatToText(v)); break;
    }
}

void SetBool(const TDBField& f, std::uint8_t* p, bool v) {
    switch (f.Type) {
    case PT_INT: PutInt(p, v ? 1 : 0); break;
    case PT_FLOAT: PutFloat(p, v ? 1.0L : 0.0L); break;
    case PT_BOOL: p[0] = v ? 1 : 0; break;
    default: PutText(f, p, BoolToText(v)); break;
    }
}

void SetStr(const TDBField& f, std::uint8_t* p, std::string_view v) {
    switch (f.Type) {
    case PT_INT: PutInt(p, StrToIntOr0(v)); break;
    case PT_FLOAT: PutFloat(p, StrToFloatOr0(v)); break;
    case PT_BOOL: p[0] = TextToBool(v) ? 1 : 0; break;
    default: PutText(f, p, v); break;
    }
}

}  // namespace vesk::dbcell
