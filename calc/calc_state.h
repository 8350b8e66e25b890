#pragma once
// The state of a calculation: the five form-level values of the window and the
// twenty slots through which correlations, handlers and the display hand
// results to each other. Nothing here is cleared between calculations.

#include <string>
#include <string_view>
#include <variant>

#include "calc/numtext.h"
#include "correlations/calc_error.h"

namespace steamcalc {

// Unit constants of the calculate command and the display. They are 32-bit
// values on purpose: every conversion multiplies or divides by exactly these
// floats (10.197199821472168 and 4.186800003051758), and the results must
// reproduce the last digits that such conversions give.
inline constexpr float kKgfPerMpa = 10.1972f;  // kgf/cm2 per MPa
inline constexpr float kKjPerKcal = 4.1868f;   // kJ per kcal
// Critical pressure 22.129 MPa in kgf/cm2 and critical temperature, °C, as the
// 32-bit limits that the region checks compare with.
inline constexpr float kCriticalPressureKgf = 225.65384f;
inline constexpr float kCriticalTemperatureC = 374.14f;

// The five form-level values: P and I are in MPa and kJ/kg between
// calculations and in kgf/cm2 and kcal/kg while one runs.
struct FormValues {
    float P = 0;    // pressure
    float T = 0;    // temperature, °C
    float I = 0;    // specific enthalpy
    float X = 0;    // dryness
    float TPO = 0;  // latent heat r = h'' - h', kcal/kg

    bool operator==(const FormValues&) const = default;
};

// A typed temperature text that cannot be read as a 64-bit number: it is no
// number in the user's locale (NotANumber), or its magnitude is beyond the
// 64-bit range (Overflow, "1e400"). The kind comes straight from the parser.
class TextConversionError : public CalcError {
  public:
    explicit TextConversionError(ParseStatus kind)
        : CalcError(kind == ParseStatus::Overflow ? "temperature text overflows"
                                                  : "temperature text is no number"),
          kind_(kind) {}
    ParseStatus kind() const { return kind_; }

  private:
    ParseStatus kind_;
};

// A slot's text as shown: the digits of a number, held here, or a view of
// the slot's own text (valid while the slot is unchanged).
class SlotText {
  public:
    std::string_view view() const {
        return typed_ != nullptr ? std::string_view(*typed_) : number_.view();
    }
    operator std::string_view() const { return view(); }  // NOLINT: a text like any other

  private:
    friend class TempSlot;
    NumberText number_;
    const std::string* typed_ = nullptr;
};

// A temperature slot: empty, a 64-bit value, the 32-bit copy of the form value
// T, or the temperature field's text, which keeps every typed digit and is
// read as a 64-bit number each time it is used.
class TempSlot {
  public:
    using Value = std::variant<std::monostate, double, float, std::string>;

    TempSlot() = default;
    bool operator==(const TempSlot&) const = default;
    TempSlot& operator=(double v) {
        value_ = v;
        return *this;
    }
    TempSlot& operator=(float v) {
        value_ = v;
        return *this;
    }
    TempSlot& operator=(std::string text) {
        value_ = std::move(text);
        return *this;
    }

    const Value& value() const { return value_; }
    bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }

    // The value as a 64-bit number: empty is 0, a 32-bit float widens exactly,
    // a text is read by the locale's rules (TextConversionError, with the
    // parser's kind, when it is no number or too large).
    double toDouble(const NumberLocale& loc) const;

    // The slot's own text form: 15 digits for a 64-bit value, 7 for a 32-bit
    // one, a text unchanged, empty as the empty text.
    SlotText toText(const NumberLocale& loc) const;

  private:
    Value value_;
};

// Slots that are only ever written with 64-bit values are plain doubles that
// start at 0, which is what a read of an empty slot gives.
struct CalcState {
    double SteamI = 0;   // kcal/kg, enthalpy of the state
    double WaterI = 0;   // kcal/kg, liquid-water enthalpy
    double SatVapI = 0;  // kcal/kg, h''
    double SatLiqI = 0;  // kcal/kg, h'
    double SatVapS = 0;  // kcal/(kg K), s''
    TempSlot WorkT;      // °C, temperature handed to the correlations
    TempSlot ResT;       // °C, temperature of the result
    double SatT = 0;     // °C, saturation temperature of P
    double SatP = 0;     // kgf/cm2, saturation pressure of WorkT
    double ResS = 0;     // kcal/(kg K)
    double ResV = 0;     // m3/kg
    double SatLiqS = 0;  // kcal/(kg K), s'
    double OutI1 = 0;    // kcal/kg, h' kept for display and mixture
    double OutI2 = 0;    // kcal/kg, h''
    double OutS1 = 0;    // kcal/(kg K), s'
    double OutS2 = 0;    // kcal/(kg K), s''
    double SatLiqV = 0;  // m3/kg, v'
    double SatVapV = 0;  // m3/kg, v''
    double OutV1 = 0;    // m3/kg, v'
    double OutV2 = 0;    // m3/kg, v''

    bool operator==(const CalcState&) const = default;
};

}  // namespace steamcalc
