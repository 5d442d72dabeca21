// Dates and times: reals counting days since 1899-12-30, the fraction being
// the time of day.
#include <cmath>

#include "common/cp932.h"
#include "common/error.h"
#include "values/func_call.h"

namespace vesk {

namespace {

constexpr std::int64_t kUnixDayOffset = 25569;  // 1899-12-30 to 1970-01-01
constexpr Extended kMaxDays = 2958466;          // 9999-12-31 and a day

// Fields of one decoded value. Week runs 1 to 7 with 1 for Sunday, matching the name tables below.
// Year, Month and Day stay 0 for days before year 1.
struct TDateFields {
    std::int32_t Year = 0, Month = 0, Day = 0, Week = 0;
    std::int32_t Hour = 0, Min = 0, Sec = 0;
};

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Months are shifted so the year starts in March and the leap day falls last, which makes
    // January and February belong to the year before. Traced for 1970-01-01: y becomes 1969, era
    // 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    // Rounds toward minus infinity for negative years, so yoe stays within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil, so day 0 maps back to 1970-01-01. Only Year, Month and Day are set and
// the time fields are left alone.
void CivilFromDays(std::int64_t z, TDateFields& f) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp + (mp < 10 ? 3 : -9);
    f.Year = static_cast<std::int32_t>(yoe + era * 400 + (m <= 2));
    f.Month = static_cast<std::int32_t>(m);
    f.Day = static_cast<std::int32_t>(d);
}

bool IsLeap(std::int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The fields of a date value. The day is the value truncated toward zero
// and the time its fraction, rounded to the millisecond; days before year 1
// decode as zeros.
TDateFields Decode(Extended value) {
    if (!std::isfinite(value) || std::fabs(value) >= kMaxDays) throw EVeskError("Invalid argument to date decode");
    TDateFields f;
    const auto days = static_cast<std::int64_t>(value);  // toward zero
    // The fraction is taken as an absolute value, so -1.25 decodes as day -1 (1899-12-29) at
    // 06:00, not as the day before at 18:00: 0.25 * 86400000 = 21600000 ms, which is hour 6.
    std::int64_t ms = std::llround(std::fabs(value - static_cast<Extended>(days)) * 86400000.0L);
    f.Hour = static_cast<std::int32_t>(ms / 3600000);
    ms %= 3600000;
    f.Min = static_cast<std::int32_t>(ms / 60000);
    f.Sec = static_cast<std::int32_t>(ms % 60000 / 1000);
    // Values count days from 1899-12-30 while CivilFromDays counts from 1970-01-01, hence the
    // offset.
    CivilFromDays(days - kUnixDayOffset, f);
    // Only the date is cleared; the time and week still come from the value. The double modulo
    // below keeps Week within 1 to 7 for negative days: day 0 gives 7 (Saturday) and day -1 gives
    // 6.
    if (f.Year < 1) f.Year = f.Month = f.Day = 0;
    // 1899-12-30 was a Saturday.
    f.Week = static_cast<std::int32_t>(((days + 6) % 7 + 7) % 7) + 1;
    return f;
}

void EncodeDate(TFuncCall& c) {
    const std::int32_t y = c.Int(0), m = c.Int(1), d = c.Int(2);
    static constexpr std::int32_t kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February gains a day in leap years, so 2024-02-29 passes while 1900-02-29 raises, 1900 being
    // divisible by 100 but not by 400.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > kMonthDays[m - 1] + (m == 2 && IsLeap(y) ? 1 : 0))
        throw EVeskError("Invalid argument to date encode");
    // 1899-12-30 encodes as 0: DaysFromCivil gives -25569 and the offset cancels it.
    c.ReturnFloat(static_cast<Extended>(DaysFromCivil(y, m, d) + kUnixDayOffset));
}

void EncodeTime(TFuncCall& c) {
    const std::int32_t h = c.Int(0), m = c.Int(1), s = c.Int(2);
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) throw EVeskError("Invalid argument to time encode");
    // Returns a fraction of a day with no date part: 12:00:00 gives 43200 / 86400 = 0.5.
    c.ReturnFloat(static_cast<Extended>(h * 3600 + m * 60 + s) / 86400.0L);
}

void DecodeDate(TFuncCall& c) {
    // Argument 0 is the value; the fields are written back into arguments 1 to 3.
    const TDateFields f = Decode(c.Float(0));
    c.WriteInt(1, f.Year);
    c.WriteInt(2, f.Month);
    c.WriteInt(3, f.Day);
}

void DecodeTime(TFuncCall& c) {
    const TDateFields f = Decode(c.Float(0));
    c.WriteInt(1, f.Hour);
    c.WriteInt(2, f.Min);
    c.WriteInt(3, f.Sec);
}

// Each getter decodes the whole value and returns one field, so each one raises as Decode does on
// non-finite or out-of-range input.
void GetYear(TFuncCall& c) { c.ReturnInt(Decode(c.Float(0)).Year); }
void GetMonth(TFuncCall& c) { c.ReturnInt(Decode(c.Float(0)).Month); }
void GetDay(TFuncCall& c) { c.ReturnInt(Decode(c.Float(0)).Day); }
void GetHour(TFuncCall& c) { c.ReturnInt(Decode(c.Float(0)).Hour); }
void GetMin(TFuncCall& c) { c.ReturnInt(Decode(c.Float(0)).Min); }
void GetSec(TFuncCall& c) { c.ReturnInt(Decode(c.Float(0)).Sec); }
void GetWeek(TFuncCall& c) { c.ReturnInt(Decode(c.Float(0)).Week); }

void GetWeekStr(TFuncCall& c) {
    static const char* const kNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // Week is 1 to 7, so Week - 1 indexes the seven names, Sunday first.
    c.ReturnStr(kNames[Decode(c.Float(0)).Week - 1]);
}

void GetWeekJStr(TFuncCall& c) {
    static const char* const kNames[] = {"日", "月", "火", "水", "木", "金", "土"};
    // The names are in the same order as in GetWeekStr.
    c.ReturnStr(Sj(kNames[Decode(c.Float(0)).Week - 1]));
}

// Each entry pairs a function number with its handler, and DateFunctions exposes the table.
constexpr TFuncBinding kBindings[] = {
    {51, EncodeDate}, {52, EncodeTime}, {53, DecodeDate}, {54, DecodeTime}, {55, GetYear},
    {56, GetMonth},   {57, GetDay},     {58, GetHour},    {59, GetMin},     {60, GetSec},
    {61, GetWeek},    {62, GetWeekStr}, {63, GetWeekJStr},
};

}  // namespace

std::span<const TFuncBinding> DateFunctions() { return kBindings; }

}  // namespace vesk
