#pragma once

// Writes stored layouts as a given version of the player wrote them, for
// tests that read older records: a layout is described once, each field
// with the first version that stores it (and, for a field later dropped,
// the first that no longer does).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/stream_io.h"

namespace vesk::test {

inline constexpr int kAlways = 0, kStill = 100000;

// A stored layout written for one version: each field is written only when
// the version is in [since, until).
class TVersionedWriter {
public:
    explicit TVersionedWriter(int version) : version_(version) {}

    bool Holds(int since, int until = kStill) const { return version_ >= since && version_ < until; }
    std::string Bytes() const { return s_.AsString(); }

    TVersionedWriter& Int(std::int32_t v, int since = kAlways, int until = kStill) {
        if (Holds(since, until)) WriteInt32(s_, v);
        return *this;
    }
    TVersionedWriter& Ints(std::initializer_list<std::int32_t> vs, int since = kAlways, int until = kStill) {
        for (std::int32_t v : vs) Int(v, since, until);
        return *this;
    }
    TVersionedWriter& Byte(std::uint8_t v, int since = kAlways, int until = kStill) {
        if (Holds(since, until)) WriteByte(s_, v);
        return *this;
    }
    TVersionedWriter& Flag(bool v, int since = kAlways, int until = kStill) { return Byte(v ? 1 : 0, since, until); }
    TVersionedWriter& Str(const std::string& v, int since = kAlways, int until = kStill) {
        if (Holds(since, until)) WriteString(s_, v);
        return *this;
    }
    TVersionedWriter& Strs(std::initializer_list<std::string> vs, int since = kAlways, int until = kStill) {
        for (const std::string& v : vs) Str(v, since, until);
        return *this;
    }
    // A counted list of strings.
    TVersionedWriter& List(const std::vector<std::string>& vs) {
        Int(static_cast<std::int32_t>(vs.size()));
        for (const std::string& v : vs) Str(v);
        return *this;
    }
    // Bytes of a part whose layout does not change with the record's version.
    TVersionedWriter& Raw(const std::string& bytes, int since = kAlways, int until = kStill) {
        if (Holds(since, until)) s_.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        return *this;
    }

private:
    int version_;
    TMemoryStream s_;
};

}  // namespace vesk::test
