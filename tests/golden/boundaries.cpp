// Requests at the float-exact boundaries of the region checks, for the golden
// master. A check compares a typed value, held as a 32-bit float, with a
// 64-bit value of the correlations: T with SatTemp(P) (superheated and water
// P,T), I with h'(P) (water and saturated P,h), with h''(P) (superheated and
// saturated P,h), with the steam equation's saturated-vapour enthalpy at P
// (the temperature search of superheated P,h), and with h'(t) and h''(t) of
// the typed temperature (saturated T,h, water T,h). Whether such a check is
// strict (< or <=) shows only when the typed value equals the boundary, so
// the rows type the floats on either side of each boundary and, where the
// boundary is itself a float, that float: at the pressures and temperatures
// below, found by this program's search, it is.
//
// Every text is the shortest that the calculator reads back as exactly the
// value meant (P in MPa and h in kJ/kg are the floats whose conversion to
// kgf/cm2 and kcal/kg gives the boundary's neighbours).
//
//   golden_boundaries                 the rows (medium,given,P,T,h,X, with '.')
//   golden_boundaries --search LO HI  every 32-bit pressure in [LO, HI] MPa at
//                                     which one of the boundaries is a float

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "calc/calc_state.h"
#include "calc/numtext.h"
#include "correlations/saturation.h"
#include "correlations/steam.h"

namespace {

using namespace steamcalc;

const NumberLocale kPoint{'.'};

bool isFloat(double v) {
    return static_cast<double>(static_cast<float>(v)) == v;
}

float nextUp(float f) {
    return std::nextafter(f, std::numeric_limits<float>::infinity());
}
float nextDown(float f) {
    return std::nextafter(f, -std::numeric_limits<float>::infinity());
}

// The conversions of the calculate command: MPa to kgf/cm2, kJ/kg to kcal/kg,
// each formed in 64 bits and stored as a 32-bit value.
float toKgf(float p_mpa) {
    return static_cast<float>(double{p_mpa} * double{kKgfPerMpa});
}
float toKcal(float h_kj) {
    return static_cast<float>(double{h_kj} / double{kKjPerKcal});
}

// v with that many significant digits, in fixed notation where the exponent
// form would only drop zeros ("100", not "1e+02"); an exponent is typed with
// a small e.
std::string withDigits(double v, int digits) {
    std::string text = formatGeneral(v, digits, kPoint);
    const std::size_t e = text.find('E');
    if (e == std::string::npos) return text;
    const int exponent = std::atoi(text.c_str() + e + 1);
    if (exponent >= -4 && exponent < 17) return formatGeneral(v, exponent + 1, kPoint);
    text[e] = 'e';
    return text;
}

// The shortest text that the calculator reads back as exactly v.
std::string shortestText(float v) {
    for (int digits = 1; digits <= 9; ++digits) {
        const std::string text = withDigits(v, digits);
        const ParsedFloat32 back = parseFloat32(text, kPoint);
        if (back.status == ParseStatus::Ok && back.value == v &&
            std::signbit(back.value) == std::signbit(v)) {
            return text;
        }
    }
    std::fprintf(stderr, "no text reads back as %a\n", static_cast<double>(v));
    std::exit(2);
}
std::string shortestText(double v) {
    for (int digits = 1; digits <= 17; ++digits) {
        const std::string text = withDigits(v, digits);
        const ParsedFloat64 back = parseFloat64(text, kPoint);
        if (back.status == ParseStatus::Ok && back.value == v) return text;
    }
    std::fprintf(stderr, "no text reads back as %a\n", v);
    std::exit(2);
}

// The typed enthalpy (kJ/kg) whose conversion gives exactly the kcal/kg value;
// none where no float converts to it.
std::optional<float> typedEnthalpyFor(float kcal) {
    const float guess = static_cast<float>(double{kcal} * double{kKjPerKcal});
    float best = 0;
    bool found = false;
    for (float j = nextDown(nextDown(nextDown(guess))); j <= nextUp(nextUp(nextUp(guess)));
         j = nextUp(j)) {
        if (toKcal(j) == kcal &&
            (!found || std::fabs(double{j} - double{guess}) < std::fabs(double{best} - guess))) {
            best = j;
            found = true;
        }
    }
    if (!found) return std::nullopt;
    return best;
}

// The floats next to a boundary b: the one below, b itself when it is a
// float, the one above, and one more on either side.
std::vector<float> floatsAround(double b) {
    float below = static_cast<float>(b);
    if (double{below} > b) below = nextDown(below);
    std::vector<float> out = {nextDown(below), below};
    if (double{below} != b) out.push_back(nextUp(below));
    out.push_back(nextUp(out.back()));
    return out;
}

struct Row {
    const char* medium;
    const char* given;
    std::string p, t, h;
};

void print(const Row& r) {
    std::printf("%s,%s,%s,%s,%s,\n", r.medium, r.given, r.p.c_str(), r.t.c_str(), r.h.c_str());
}

// The enthalpy rows of one boundary (kcal/kg) for a combination with a
// pressure or temperature text already fixed.
void enthalpyRows(double boundary, const char* medium, const char* given, const std::string& p,
                  const std::string& t) {
    for (const float kcal : floatsAround(boundary)) {
        if (const std::optional<float> kj = typedEnthalpyFor(kcal)) {
            print({medium, given, p, t, shortestText(*kj)});
        }
    }
}

// What a pressure's checks compare with.
struct PressureBoundaries {
    double satT;  // °C
    double hLiq;  // kcal/kg
    double hVap;
    std::optional<double> steamSatI;  // kcal/kg, where the temperature search evaluates it
};

PressureBoundaries boundariesAt(float p_kgf) {
    PressureBoundaries b;
    b.satT = SatTemp(p_kgf);
    b.hLiq = SatLiqEnth(b.satT);
    b.hVap = SatVapEnth(b.satT);
    if (b.satT >= 0.01) b.steamSatI = SteamEnthVol(b.satT, p_kgf).h_kcal;
    return b;
}

// Pressures (MPa, each a float exactly) and the boundary that is a float
// there, as --search finds them; the generator refuses to write rows once a
// change of the correlations has moved one ("None": neighbours only). h''(P)
// is a float at no 32-bit pressure from 1e-7 to 30 MPa. Above that range
// (typed all the same after the range warning) it is, from 56.0328979 MPa on,
// but up to 80 MPa the steam equation's saturated-vapour enthalpy lies higher
// and refuses those enthalpies with the same message; at 87433.25 MPa, absurd
// as it is, it does not, and equality with h'' shows.
enum class Exact { None, SatT, HLiq, HVap, SteamSatI };
struct Pressure {
    const char* typed;
    Exact exact;
};
const Pressure kPressures[] = {
    {"2.84689617", Exact::SatT},       // SatTemp 230.96150207519531 °C
    {"0.000591123418", Exact::SatT},   // SatTemp 8.8836350187193602e-07 °C
    {"0.291358978", Exact::HLiq},      // h' 133.1663818359375 kcal/kg
    {"6.82760763", Exact::HLiq},       // h' 300.93460083007812 kcal/kg
    {"87433.25", Exact::HVap},         // h'' 0.00069970340700820088 kcal/kg
    {"1.28383934", Exact::SteamSatI},  // 665.3958740234375 kcal/kg
    {"0.01", Exact::None},
    {"1", Exact::None},
    {"15", Exact::None},
};

bool exactAt(const PressureBoundaries& b, Exact e) {
    switch (e) {
        case Exact::None:
            return true;
        case Exact::SatT:
            return isFloat(b.satT);
        case Exact::HLiq:
            return isFloat(b.hLiq);
        case Exact::HVap:
            return isFloat(b.hVap);
        case Exact::SteamSatI:
            return b.steamSatI && isFloat(*b.steamSatI);
    }
    return false;
}

void pressureRows() {
    for (const Pressure& pr : kPressures) {
        const ParsedFloat32 typed = parseFloat32(pr.typed, kPoint);
        const float p_kgf = toKgf(typed.value);
        const PressureBoundaries b = boundariesAt(p_kgf);
        if (typed.status != ParseStatus::Ok || !exactAt(b, pr.exact)) {
            std::fprintf(stderr,
                         "%s MPa: the boundary is no longer a float; find another pressure "
                         "with --search\n",
                         pr.typed);
            std::exit(1);
        }
        const std::string p = shortestText(typed.value);
        const bool belowCritical = !(p_kgf > kCriticalPressureKgf);
        for (const float t : floatsAround(b.satT)) {
            print({"superheated", "PT", p, shortestText(t), ""});
            if (belowCritical) print({"water", "PT", p, shortestText(t), ""});
        }
        if (belowCritical) {
            enthalpyRows(b.hLiq, "water", "Ph", p, "");
            enthalpyRows(b.hLiq, "saturated", "Ph", p, "");
            enthalpyRows(b.hVap, "saturated", "Ph", p, "");
        }
        enthalpyRows(b.hVap, "superheated", "Ph", p, "");
        if (b.steamSatI) enthalpyRows(*b.steamSatI, "superheated", "Ph", p, "");
    }
}

// A temperature near t0 (a 64-bit value, typed with all its digits) at which
// the saturation enthalpy f(t) is a float that a typed enthalpy reaches:
// Newton steps onto the floats above f(t0), then a walk over the
// neighbouring doubles, whose f values scatter by a few units of their last
// place around the line.
std::optional<double> temperatureWithFloatEnthalpy(double t0, double (*f)(double)) {
    float target = static_cast<float>(f(t0));
    for (int attempt = 0; attempt < 200; ++attempt, target = nextUp(target)) {
        if (!typedEnthalpyFor(target)) continue;
        double t = t0;
        for (int k = 0; k < 6; ++k) {
            const double slope = (f(t + 1e-6) - f(t - 1e-6)) / 2e-6;
            t -= (f(t) - double{target}) / slope;
        }
        double up = t, down = t;
        for (int k = 0; k < 2000; ++k) {
            if (f(up) == double{target}) return up;
            if (f(down) == double{target}) return down;
            up = std::nextafter(up, 1e9);
            down = std::nextafter(down, -1e9);
        }
    }
    return std::nullopt;
}

void temperatureRows() {
    // Saturated steam, T,h: the typed temperature text enters with all its
    // digits, so h'(t) and h''(t) can be met exactly at any temperature.
    for (const double t0 : {25.0, 100.0, 250.0, 370.0}) {
        for (double (*f)(double) : {&SatLiqEnth, &SatVapEnth}) {
            const std::optional<double> t = temperatureWithFloatEnthalpy(t0, f);
            if (!t) {
                std::fprintf(stderr, "no temperature near %g has a float enthalpy\n", t0);
                std::exit(1);
            }
            enthalpyRows(f(*t), "saturated", "Th", "", shortestText(*t));
        }
    }
    // Water, T,h: the temperature is the 32-bit value. h'(T) is a float where
    // it is close to zero (near 0.53 °C); elsewhere the neighbours.
    float t = 0.5f;
    while (!(SatLiqEnth(t) >= 0 && isFloat(SatLiqEnth(t)))) {
        t = nextUp(t);
        if (t > 0.6f) {
            std::fprintf(stderr, "no water temperature near 0.53 °C has a float h'\n");
            std::exit(1);
        }
    }
    for (const float water_t : {t, 100.0f, 300.0f}) {
        enthalpyRows(SatLiqEnth(water_t), "water", "Th", "", shortestText(water_t));
    }
}

// Every float pressure in [lo, hi] MPa at which a boundary is a float.
void search(float lo, float hi) {
    for (float p = lo; p <= hi; p = nextUp(p)) {
        const float p_kgf = toKgf(p);
        PressureBoundaries b{};
        try {
            b = boundariesAt(p_kgf);
        } catch (const CalcError&) {
            continue;  // no saturation point
        }
        const char* what[] = {"SatTemp", "h'", "h''", "steam h''"};
        const std::optional<double> values[] = {b.satT, b.hLiq, b.hVap, b.steamSatI};
        for (int k = 0; k < 4; ++k) {
            if (values[k] && isFloat(*values[k])) {
                std::printf("%s MPa: %s %.17g\n", shortestText(p).c_str(), what[k], *values[k]);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--search") == 0) {
        search(std::strtof(argv[2], nullptr), std::strtof(argv[3], nullptr));
        return 0;
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--search LO HI]\n", argv[0]);
        return 2;
    }
    pressureRows();
    temperatureRows();
    return 0;
}
