#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/db_field.h"
#include "values/params.h"

namespace vesk {

// Reading and writing one field's bytes inside a record, converting between
// the field's type and the kind asked for. Reals become integers by
// rounding to the nearest, halves to even; texts parse with the value
// parses (0 when they do not parse); texts stored into a string field are
// cut to its size less the terminator.
namespace dbcell {

std::int32_t RoundToInt(Extended x);

// The text of a string field up to its terminator (never past its size).
std::string_view Text(const TDBField& f, const std::uint8_t* p);

std::int32_t GetInt(const TDBField& f, const std::uint8_t* p);
Extended GetFloat(const TDBField& f, const std::uint8_t* p);
bool GetBool(const TDBField& f, const std::uint8_t* p);
std::string GetStr(const TDBField& f, const std::uint8_t* p);

void SetInt(const TDBField& f, std::uint8_t* p, std::int32_t v);
void SetFloat(const TDBField& f, std::uint8_t* p, Extended v);
void SetBool(const TDBField& f, std::uint8_t* p, bool v);
void SetStr(const TDBField& f, std::uint8_t* p, std::string_view v);

}  // namespace dbcell
}  // namespace vesk
