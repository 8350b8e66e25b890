#pragma once
// How far the values the calculator shows lie from IAPWS-IF97 at the same
// state. Shared by the accuracy survey (tools/accuracy), `steamcalc-cli
// --reference` and any view that shows the comparison, so that all of them
// measure in exactly the same way.
//
// The state is the one the window shows, read back from its output texts as a
// user reads them:
//   - superheated steam and water: the shown P and T; IF97 region 2 (steam) or
//     region 1 (water) up to 350 °C, above that the region IF97 assigns
//     (region 2 or, near the critical point, region 3);
//   - saturated steam given by pressure (P, P,h, P,X): the saturation point of
//     the shown P; given by temperature (T, T,h, T,X): that of the shown T;
//   - wet steam: in addition the shown dryness X, with the IF97 mixture
//     h = h' + X (h'' - h'), and s and v alike.
// Each other shown value is compared with its IF97 value.

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "calc/numtext.h"
#include "calc/window_port.h"

namespace steamcalc::comparison {

using OutputTexts = std::array<std::string, kOutputFieldCount>;  // indexed by OutputField

// Enthalpy and entropy have a conventional zero (the liquid at the triple
// point); below these magnitudes a deviation divided by the IF97 value says
// nothing, and no relative deviation is given.
inline constexpr double kEnthalpyRelativeFloor = 10.0;  // kJ/kg
inline constexpr double kEntropyRelativeFloor = 0.04;   // kJ/(kg K)

struct FieldDeviation {
    OutputField field;
    double shown;  // the output text read back
    double if97;   // the IF97 value of the same state, same unit
    double abs;    // shown - if97
    // abs / |if97|; for temperatures divided by the absolute temperature (K).
    // NaN where the IF97 value is too close to zero (see the floors above).
    double rel;
};

struct ReferenceState {
    double p_mpa = 0;
    double t_c = 0;
    double x = std::numeric_limits<double>::quiet_NaN();  // dryness, wet steam only
    int region = 0;  // IF97 region 1, 2 or 3; 4 for the saturation line
    // IF97 puts (P, T) on the other side of its saturation line than the
    // medium the calculator was asked for: the two saturation lines differ.
    bool otherPhase = false;
};

struct Comparison {
    bool available = false;
    std::string note;  // why there is no comparison, when not available
    ReferenceState state;
    std::vector<FieldDeviation> fields;  // in the order the window lists its results

    const FieldDeviation* find(OutputField field) const;
};

// medium: OptVs1, OptVs2 or OptVs3; combination: the selected input
// combination. outputs: the window's thirteen output texts. Never throws for
// any texts: a result without values or a state IF97 does not cover gives a
// Comparison that is not available, with the reason.
Comparison compare(Option medium, Option combination, const OutputTexts& outputs,
                   const NumberLocale& locale);

// The relative deviation as compare() forms it, for one field.
double relativeDeviation(OutputField field, double abs, double if97);

// The numbers of a comparison table as every view writes them, with the
// locale's decimal separator and never the C library's locale: IF97 values and
// the state with 9 significant digits (what "%.9G" writes in the C locale),
// deviations with 3 and their sign ("%+.3G"), so that an exponent reads
// "-4.49E-05" as in the window's fields.
std::string comparisonValue(double v, const NumberLocale& locale);
std::string comparisonDeviation(double v, const NumberLocale& locale);

}  // namespace steamcalc::comparison
