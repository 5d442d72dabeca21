// Numbers and mathematics.
#include <algorithm>
#include <cmath>

#include "common/error.h"
#include "common/process_random.h"
#include "values/func_call.h"
#include "values/param_convert.h"

namespace vesk {

namespace {

// Every domain and result error in these functions raises this same error.
[[noreturn]] void RaiseInvalidOperation() { throw EVeskError("Invalid floating point operation"); }

// A real argument of a mathematical function: not-a-number and the
// infinities are outside every function's domain.
Extended Finite(TFuncCall& c, int i) {
    const Extended x = c.Float(i);
    if (!std::isfinite(x)) RaiseInvalidOperation();
    return x;
}

// Catches results that are not a number, even when the arguments are finite.
void ReturnChecked(TFuncCall& c, Extended r) {
    if (std::isnan(r)) RaiseInvalidOperation();
    c.ReturnFloat(r);
}

// FloatToInt does the conversion to the 32-bit result.
void Int(TFuncCall& c) { c.ReturnInt(FloatToInt(c.Float(0))); }
void Float(TFuncCall& c) { c.ReturnFloat(c.Float(0)); }

void Abs(TFuncCall& c) {
    // Works in unsigned arithmetic, so negating the most negative integer wraps instead of
    // overflowing: -2147483648 returns -2147483648.
    const auto v = static_cast<std::uint32_t>(c.Int(0));
    // The most negative integer is its own absolute value, as the processor has it.
    c.ReturnInt(static_cast<std::int32_t>(static_cast<std::int32_t>(v) < 0 ? 0u - v : v));
}

void Fabs(TFuncCall& c) { c.ReturnFloat(std::fabs(c.Float(0))); }
void Min(TFuncCall& c) { c.ReturnInt(std::min(c.Int(0), c.Int(1))); }
void Max(TFuncCall& c) { c.ReturnInt(std::max(c.Int(0), c.Int(1))); }
void Fmin(TFuncCall& c) {
    const Extended a = c.Float(0), b = c.Float(1);
    // When either value is NaN the comparison is false and b is returned; Fmax behaves the same
    // way.
    c.ReturnFloat(a < b ? a : b);
}
void Fmax(TFuncCall& c) {
    const Extended a = c.Float(0), b = c.Float(1);
    c.ReturnFloat(a > b ? a : b);
}

void Sin(TFuncCall& c) { ReturnChecked(c, std::sin(Finite(c, 0))); }
void Cos(TFuncCall& c) { ReturnChecked(c, std::cos(Finite(c, 0))); }
void Tan(TFuncCall& c) { ReturnChecked(c, std::tan(Finite(c, 0))); }

// Keeps ArcSin and ArcCos within -1 to 1, so 1.5 raises instead of producing NaN.
Extended UnitArgument(TFuncCall& c) {
    const Extended x = Finite(c, 0);
    if (x < -1 || x > 1) RaiseInvalidOperation();
    return x;
}

void ArcSin(TFuncCall& c) { ReturnChecked(c, std::asin(UnitArgument(c))); }
void ArcCos(TFuncCall& c) { ReturnChecked(c, std::acos(UnitArgument(c))); }
void ArcTan(TFuncCall& c) { ReturnChecked(c, std::atan(Finite(c, 0))); }
// Argument 0 is the y coordinate and argument 1 the x, in the order std::atan2 takes them.
void ArcTan2(TFuncCall& c) { ReturnChecked(c, std::atan2(Finite(c, 0), Finite(c, 1))); }
void Hypot(TFuncCall& c) { ReturnChecked(c, std::hypot(Finite(c, 0), Finite(c, 1))); }

// The bound is argument 0.
void Random(TFuncCall& c) { c.ReturnInt(ProcessRandom().Below(c.Int(0))); }

// Pairs function numbers with handlers for NumberFunctions.
constexpr TFuncBinding kBindings[] = {
    {26, Random}, {37, Int},     {38, Float},    {39, Sin},    {40, Cos},     {41, Tan},
    {42, ArcSin}, {43, ArcCos},  {44, ArcTan},   {45, ArcTan2}, {46, Hypot},  {48, Abs},
    {49, Fabs},   {126, Min},    {127, Max},     {128, Fmin},  {129, Fmax},
};

}  // namespace

std::span<const TFuncBinding> NumberFunctions() { return kBindings; }

}  // namespace vesk
