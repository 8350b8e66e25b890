#pragma once
// The calculate command of the window: converts the inputs to technical units
// (kgf/cm2, kcal/kg), runs the handler of the selected medium, shows the
// results and converts the values back.

#include "calc/calc_outcome.h"
#include "calc/calc_state.h"
#include "calc/numtext.h"
#include "calc/window_port.h"

namespace steamcalc {

// Below this saturation pressure (MPa) the v'' polynomial, a fit for high
// pressures, is far off (0.1388 instead of about 1.694 m3/kg at 0.1 MPa); the
// steam equation at the saturation point takes its place there.
inline constexpr double kVapourVolumeFitLowerMpa = 4.07;

// The superheated T,h pressure search tries at most this many pressures, each
// with a temperature search, and then at most one more where its step no
// longer changes the 32-bit pressure.
inline constexpr int kMaxPressureTrials = 500;

class Calculator {
  public:
    // The calculator works on the window's form values and the program's one
    // calculation state; both outlive it.
    Calculator(FormValues& form, CalcState& state, WindowPort& window, NumberLocale locale);
    // Forgets every calculation, as a calculator just constructed.
    void restart() {
        evaluations_ = 0;
        displayed_ = false;
        outcome_ = CalcOutcome{};
    }

    // The click handler of "Расчёт" (Cmd1). Returns what it came to, which
    // lastOutcome() also keeps.
    CalcOutcome Cmd1_Click();

    // What the last calculation came to (NothingSelected before the first).
    const CalcOutcome& lastOutcome() const { return outcome_; }

    // Steam-equation evaluations made by the last calculation (a cost measure;
    // the superheated T,h march's own evaluations of the enthalpy count too).
    int lastEvaluations() const { return evaluations_; }

  private:
    void Res();
    void PPar();
    void NPar();
    void Voda();
    void OutParam();
    void OutParam2();
    void OutParam3();

    FormValues& form_;
    CalcState& state_;
    WindowPort& window_;
    NumberLocale locale_;
    int evaluations_ = 0;
    bool displayed_ = false;  // a display routine wrote the outputs
    CalcOutcome outcome_;
};

}  // namespace steamcalc
