#pragma once
// The superheated T,h pressure march as first written, with a temperature
// search at every trial pressure: the reference that the calculator's march,
// which skips the trials whose outcome is known, must match bit for bit; and
// the comparison of the two. Test code only.

#include <functional>
#include <string>

#include "calc/calc_state.h"
#include "calc/th_pressure_search.h"

namespace steamcalc::testing_support {

// Called with each temperature search the march makes: the pressure and what
// the search returned.
using SearchObserver = std::function<void(float p_kgf, const TempFromPIResult&)>;

// Same contract as searchSuperheatedThPressure: form.T and form.I in, form.P
// driven, the slots as every trial's search left them, CalcError passed on.
ThSearchEnd literalSuperheatedThMarch(FormValues& form, CalcState& state, ThSearchCounts& counts,
                                      const SearchObserver& observe = {});

// One march from a form and slots that hold values no search writes (so that
// a slot left alone shows), with T (°C) and h (kcal/kg) given.
struct MarchRun {
    bool thrown = false;  // CalcError
    std::string what;     // its text
    ThSearchEnd end = ThSearchEnd::Found;
    FormValues form;
    CalcState state;
    ThSearchCounts counts;
};
using March = std::function<ThSearchEnd(FormValues&, CalcState&, ThSearchCounts&)>;
MarchRun runMarch(const March& march, float t_c, float h_kcal);

// The first difference between two runs (end, failure, form values and slots,
// bit for bit), or an empty text. The counts may differ.
std::string marchDifference(const MarchRun& a, const MarchRun& b);

}  // namespace steamcalc::testing_support
