#include "tools/accuracy/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "calc/calculator.h"
#include "correlations/saturation.h"
#include "reference/if97.h"
#include "tools/accuracy/format.h"
#include "tools/accuracy/statistics.h"
#include "tools/accuracy/svg.h"
#include "ui/form1_layout.h"

namespace steamcalc::accuracy {

namespace {

using OF = OutputField;
using IF = InputField;
using Typed = std::vector<std::pair<InputField, std::string>>;

// Volumes are shown with six decimals: half a unit of the last one.
constexpr double kVolumeRounding = 0.5e-6;  // m3/kg
// Below this pressure the rounding of the shown pressure is compared.
constexpr double kLowPressure = 0.1;  // MPa

// ---- reading the surveys

const Deviations& typed(const Survey& s, int i) {
    return s.samples[i].atTyped;
}

// The value shown and the IF97 value at sample i, at the typed inputs.
std::string shownAndReference(const Survey& s, int i, OF f) {
    const Deviations& d = typed(s, i);
    const int k = static_cast<int>(f);
    return "shown " + sig3(d.if97[k] + d.abs[k]) + ", IF97 " + sig3(d.if97[k]) + " " + unit(f);
}

// "15.4 % (1.80 kJ/kg)": a relative deviation with the absolute one beside it,
// so that a large ratio of a small value reads for what it is.
std::string relativeWithAbsolute(const Survey& s, int i, OF f) {
    const Deviations& d = typed(s, i);
    const int k = static_cast<int>(f);
    return percent(std::fabs(d.rel[k])) + " (" + sig3(std::fabs(d.abs[k])) + " " + unit(f) + ")";
}

std::function<bool(int)> everything() {
    return [](int) { return true; };
}

std::function<bool(int)> working(const Survey& s) {
    return [&s](int i) { return inWorkingRange(s, i); };
}

// ---- one calculation, quoted as an example

struct Quote {
    std::string state;  // the typed values: "20 MPa and 380 °C"
    std::string shown;  // the text the window shows
    double if97 = 0;    // at the typed inputs
    double abs = 0, rel = 0;
};

std::string stateText(const Typed& in) {
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (i > 0) out += i + 1 == in.size() ? " and " : ", ";
        const auto& [field, text] = in[i];
        switch (field) {
            case IF::TxtPin:
                out += text + " MPa";
                break;
            case IF::TxtTin:
                out += text + " °C";
                break;
            case IF::TxtHin:
                out += text + " kJ/kg";
                break;
            case IF::TxtXin:
                out += "X " + text;
                break;
        }
    }
    return out;
}

Quote quote(Option medium, Option combination, const Typed& in, OF f) {
    const Example e = runExample(medium, combination, in);
    const int k = static_cast<int>(f);
    return {stateText(in), e.outputs[k], e.sample.atTyped.if97[k], e.sample.atTyped.abs[k],
            e.sample.atTyped.rel[k]};
}

// "shown 0.001011, IF97 0.00104372 m3/kg (−3.13 %)"
std::string quoted(const Quote& q, OF f) {
    std::string out = "shown " + q.shown + ", IF97 " + sig6(q.if97) + " " + unit(f) + " (";
    if (std::isnan(q.rel)) return out + signedSig3(q.abs) + " " + unit(f) + ")";
    return out + signedPercent(q.rel) + ")";
}

// ---- tables

std::string spreadCells(const SignedStats& st) {
    const auto abs = [](double v) { return signedSig3(v); };
    std::string out =
        signedSig3(st.abs.median) + " | " + range(st.abs.low, st.abs.high, abs) + " | ";
    if (st.rel.n == 0) return out + "– | – |";
    return out + signedPercent(st.rel.median) + " | " +
           range(st.rel.low, st.rel.high, [](double v) { return signedPercent(v); }) + " |";
}

// Per medium and output, in the working range, at the typed inputs.
std::string summaryTable(const Surveys& s) {
    std::string out =
        "| Medium | Output | states | median | 95 % of states | median, % | 95 % of states, % |\n"
        "|---|---|---:|---:|---|---:|---|\n";
    const auto row = [&](const char* medium, OF f, const std::vector<Part>& parts) {
        const SignedStats st = signedStatsOf(parts, f, Basis::Typed);
        out += std::string("| ") + medium + " | " + label(f) + " | " + count(st.abs.n) + " | " +
               spreadCells(st) + "\n";
    };
    const Survey& byP = s.saturationByPressure;
    const Survey& byT = s.saturationByTemperature;
    row("saturated steam", OF::TxtTout, {{&byP, working(byP)}});
    row("saturated steam", OF::TxtPout, {{&byT, working(byT)}});
    for (OF f : kSaturationFields) {
        row("saturated steam", f, {{&byP, working(byP)}, {&byT, working(byT)}});
    }
    for (const auto& [medium, survey] :
         {std::pair<const char*, const Survey*>{"superheated steam", &s.superheated},
          {"water", &s.water},
          {"wet steam", &s.wet}}) {
        for (OF f : kStateFields) row(medium, f, {{survey, working(*survey)}});
    }
    return out;
}

// The detail table of one survey, at the typed inputs.
std::string detailTable(const Survey& s) {
    std::string out =
        "| Output | median | 95 % of states | largest | where | largest relative | where |\n"
        "|---|---:|---|---:|---|---:|---|\n";
    for (OF f : s.plan.outputs) {
        const SignedStats sp = signedStatsOf({{&s, everything()}}, f, Basis::Typed);
        const Stats st = statsOf(s, f, Basis::Typed);
        out += "| " + std::string(label(f)) + " | ";
        if (st.n == 0) {
            out += "– | – | – | | – | |\n";
            continue;
        }
        out += signedSig3(sp.abs.median) + " | " +
               range(sp.abs.low, sp.abs.high, [](double v) { return signedSig3(v); }) + " | " +
               sig3(st.maxAbs) + " | " + s.where(st.argMaxAbs) + " | ";
        if (st.nRel == 0) {
            out += "– | |\n";
            continue;
        }
        out += relativeWithAbsolute(s, st.argMaxRel, f) + " | " + s.where(st.argMaxRel) + " |\n";
    }
    return out;
}

std::string counts(const Survey& s) {
    const int total = static_cast<int>(s.samples.size());
    const int shown = s.count(&Sample::shown);
    const int referenced = s.referenced(Basis::Typed);
    std::string out = count(total) + " states on the grid, " + count(shown) + " with results";
    if (shown < total) out += " (" + count(total - shown) + " refused by the calculator)";
    if (referenced < shown) {
        out += "; " + count(shown - referenced) + " of them " +
               (shown - referenced == 1 ? "has" : "have") + " no IF97 state";
    }
    const int other = s.count(&Sample::otherPhase);
    if (other > 0) {
        out += "; IF97 puts " + count(other) + " of them on the other side of its saturation line";
    }
    return out + ".";
}

// Display rounding: the largest relative deviation of each output at the
// shown state and at the typed inputs, below 0.1 MPa and over the whole grid;
// and the sentence naming where the two differ most.
struct RoundingRow {
    const char* medium;
    OF field;
    Stats lowShown, lowTyped, allShown, allTyped;
};

std::vector<RoundingRow> roundingRows(const Surveys& s) {
    std::vector<RoundingRow> rows;
    const auto low = [](const Survey& sv) {
        return [&sv](int i) {
            if (sv.plan.x.field == IF::TxtPin) return sv.xAt(i) < kLowPressure;
            return sv.xAt(i) < if97::kCriticalTemperatureC &&
                   if97::saturationPressure(sv.xAt(i)) < kLowPressure;
        };
    };
    const auto add = [&](const char* medium, const Survey& sv) {
        for (OF f : sv.plan.outputs) {
            rows.push_back({medium, f, statsOf(sv, f, Basis::Shown, low(sv)),
                            statsOf(sv, f, Basis::Typed, low(sv)), statsOf(sv, f, Basis::Shown),
                            statsOf(sv, f, Basis::Typed)});
        }
    };
    add("saturated steam, P given", s.saturationByPressure);
    add("saturated steam, T given", s.saturationByTemperature);
    add("superheated steam", s.superheated);
    add("water", s.water);
    add("wet steam", s.wet);
    return rows;
}

std::string roundingTable(const std::vector<RoundingRow>& rows) {
    std::string out =
        "| Medium | Output | below " + sig6(kLowPressure) + " MPa, at the shown state | below " +
        sig6(kLowPressure) +
        " MPa, at the typed inputs | whole grid, at the shown state | whole grid, at the typed "
        "inputs |\n"
        "|---|---|---:|---:|---:|---:|\n";
    const auto cell = [](const Stats& st) {
        return st.nRel == 0 ? std::string("–") : percent(st.maxRel);
    };
    for (const RoundingRow& r : rows) {
        out += std::string("| ") + r.medium + " | " + label(r.field) + " | " + cell(r.lowShown) +
               " | " + cell(r.lowTyped) + " | " + cell(r.allShown) + " | " + cell(r.allTyped) +
               " |\n";
    }
    return out;
}

// The row whose largest deviation below 0.1 MPa shrinks most, as a ratio,
// when compared at the typed inputs.
const RoundingRow* mostRounded(const std::vector<RoundingRow>& rows) {
    const RoundingRow* most = nullptr;
    double ratio = 1;
    for (const RoundingRow& r : rows) {
        if (r.lowShown.nRel == 0 || !(r.lowTyped.maxRel > 0)) continue;
        const double q = r.lowShown.maxRel / r.lowTyped.maxRel;
        if (q > ratio) {
            ratio = q;
            most = &r;
        }
    }
    return most;
}

// ---- the sections

std::string header() {
    return R"(# Accuracy against IAPWS-IF97

<!-- Generated by tools/accuracy (steamcalc-accuracy); edit the tool, not this file. -->

How far can you trust a number steamcalc shows? steamcalc computes with the
correlations of the legacy calculator, digit for digit. This document compares
every value it shows with the international industrial formulation IAPWS-IF97
(release R7-97(2012)) over the whole input ranges of the window. It is written
by a program, `tools/accuracy`; no number in it is typed by hand.

)";
}

std::string summary(const Surveys& s) {
    const double tLow = if97::saturationTemperature(kWorkMinP);
    const double tHigh = if97::saturationTemperature(kWorkMaxP);
    std::string md = "## Summary\n\n";
    md += "In the usual working range, **" + sig6(kWorkMinP) + " to " + sig6(kWorkMaxP) +
          " MPa** (saturated steam given by temperature: " + sig3(tLow) + " to " + sig3(tHigh) +
          " °C), away from the critical point, the values shown deviate from IAPWS-IF97 as "
          "follows. Deviation = shown value − IF97 value at the values you typed, in the "
          "output's unit and in % of the IF97 value (temperatures in % of the absolute "
          "temperature). *Median* and *95 % of states* are signed: a median away from zero is "
          "a bias, and 95 of 100 states of the grid lie in the range given (2.5th to 97.5th "
          "percentile).\n\n";
    md += summaryTable(s) + "\n";
    md +=
        "Near 0 °C enthalpies and entropies are small numbers (they are counted from the "
        "liquid at the triple point); read their deviation in kJ/kg and kJ/(kg K), not in %.\n\n";

    // Where not to trust it.
    md += "**Do not trust the program here** (details under *Systematic findings*):\n\n";
    const Survey& w = s.water;
    {
        const auto above = [&](int i) { return w.yAt(i) >= kSatMaxT; };
        const Stats h = statsOf(w, OF::TxtHout, Basis::Typed, above);
        const Stats v = statsOf(w, OF::TxtVout, Basis::Typed, above);
        md += "- **Water above " + sig6(kSatMaxP) + " MPa and " + sig6(kSatMaxT) +
              " °C**, which the calculator admits up to " + sig6(kMaxT) +
              " °C: h is off by up to " + percent(h.maxRel) + " (" + sig3(h.maxAbs) +
              " kJ/kg), v by up to " + percent(v.maxRel) +
              ". Calculate such states as superheated steam.\n";
    }
    {
        const Survey& byP = s.saturationByPressure;
        const Survey& byT = s.saturationByTemperature;
        const auto high = [](const Survey& sv) {
            return [&sv](int i) {
                return sv.plan.x.field == IF::TxtPin
                           ? sv.xAt(i) > kWorkMaxP
                           : !(sv.xAt(i) < if97::kCriticalTemperatureC) ||
                                 if97::saturationPressure(sv.xAt(i)) > kWorkMaxP;
            };
        };
        md += "- **Saturated and wet steam above " + sig6(kWorkMaxP) +
              " MPa**, near the critical point:";
        const char* sep = " ";
        for (OF f : {OF::TxtRout, OF::TxtV2out, OF::TxtV1out, OF::TxtH2out, OF::TxtH1out}) {
            const Stats a = statsOf(byP, f, Basis::Typed, high(byP));
            const Stats b = statsOf(byT, f, Basis::Typed, high(byT));
            const bool first = a.maxRel >= b.maxRel;
            const Survey& sv = first ? byP : byT;
            const Stats& st = first ? a : b;
            md += sep + symbol(f) + " off by up to " + relativeWithAbsolute(sv, st.argMaxRel, f);
            sep = ", ";
        }
        const auto wetHigh = [&](int i) { return s.wet.xAt(i) > kWorkMaxP; };
        const Stats wh = statsOf(s.wet, OF::TxtHout, Basis::Typed, wetHigh);
        md += "; wet-steam h by up to " + relativeWithAbsolute(s.wet, wh.argMaxRel, OF::TxtHout) +
              ".\n";
    }
    {
        const Survey& sh = s.superheated;
        const Reach far = reachOf(sh, kStateFields, Basis::Typed, 0.01, everything());
        const Stats v = statsOf(sh, OF::TxtVout, Basis::Typed);
        const Stats h = statsOf(sh, OF::TxtHout, Basis::Typed);
        md += "- **Superheated steam close above the saturation line from " + sig3(far.minX) +
              " MPa up** (" + count(far.n) + " states of the grid, all at T ≤ " + sig3(far.maxY) +
              " °C, are off by 1 % or more): v by up to " + percent(v.maxRel) + ", h by up to " +
              sig3(h.maxAbs) + " kJ/kg.\n";
    }
    {
        const auto top = [&](int i) { return w.yAt(i) < kSatMaxT && w.xAt(i) == kMaxP; };
        const Stats v = statsOf(w, OF::TxtVout, Basis::Typed, top);
        const Stats sw = statsOf(w, OF::TxtSout, Basis::Typed, working(w));
        md +=
            "- **Water v and s** are the saturated liquid's at the state's temperature: v up "
            "to " +
            percent(v.maxRel) + " off at " + sig6(kMaxP) +
            " MPa near the critical temperature, s up to " +
            relativeWithAbsolute(w, sw.argMaxRel, OF::TxtSout) + " in the working range.\n";
    }
    {
        const Survey& byP = s.saturationByPressure;
        const Survey& byT = s.saturationByTemperature;
        const SignedStats v1 =
            signedStatsOf({{&byP, working(byP)}, {&byT, working(byT)}}, OF::TxtV1out, Basis::Typed);
        const Stats peak = statsOf(byT, OF::TxtV1out, Basis::Typed, working(byT));
        md += "- **v' is too low**, also in the working range: below IF97 in " +
              count(v1.rel.negative) + " of its " + count(v1.rel.n) +
              " saturation states, median " + signedPercent(v1.rel.median) + ", up to " +
              relativeWithAbsolute(byT, peak.argMaxRel, OF::TxtV1out) + " at " +
              byT.where(peak.argMaxRel) + ".\n\n";
    }
    return md;
}

std::string roundingSection(const Surveys& s) {
    std::string md = "## Correlation error and display rounding\n\n";
    const Typed in = {{IF::TxtPin, "0.000654321"}, {IF::TxtTin, "100"}};
    const Example e = runExample(Option::OptVs1, Option::OptPT, in);
    const int v = static_cast<int>(OF::TxtVout);
    const Typed wetIn = {{IF::TxtPin, "0.000795403"}, {IF::TxtXin, "0.5"}};
    const Example wet = runExample(Option::OptVs2, Option::OptPX, wetIn);
    md +=
        "The window calculates with the values you type, but it shows the given values as "
        "it holds them, which is not always as typed: superheated steam at " +
        stateText(in) + " shows P = " + e.outputs[static_cast<int>(OF::TxtPout)] +
        " MPa, wet steam at " + stateText(wetIn) +
        " shows P = " + wet.outputs[static_cast<int>(OF::TxtPout)] + " MPa";
    md +=
        ". Comparing the results with IF97 at the *shown* state adds this rounding to "
        "the correlations' error; comparing at the *typed* inputs measures the correlations "
        "(and the rounding of the result itself). For superheated steam at " +
        stateText(in) + " the window shows v = " + e.outputs[v] +
        " m3/kg: " + signedPercent(e.sample.atShown.rel[v]) + " from IF97 at the shown pressure, " +
        signedPercent(e.sample.atTyped.rel[v]) + " at the typed one.\n\n";
    md +=
        "**Use the figures at the typed inputs** (all the other tables of this document): "
        "they tell how far a shown value lies from IF97 at the state you asked for. The "
        "figures at the shown state apply when you read the window's row as one state, for "
        "example when you copy the shown P together with the shown v. Results themselves are "
        "rounded too: volumes to six decimals, so v' (about 0.001 m3/kg) keeps four "
        "significant digits.\n\n"
        "Largest relative deviation of each output:\n\n";
    const std::vector<RoundingRow> rows = roundingRows(s);
    md += roundingTable(rows) + "\n";
    if (const RoundingRow* r = mostRounded(rows)) {
        md += "Where the two columns agree, rounding plays no part. It matters most for " +
              std::string(r->medium) + " " + symbol(r->field) + " below " + sig6(kLowPressure) +
              " MPa: " + percent(r->lowShown.maxRel) + " at the shown state against " +
              percent(r->lowTyped.maxRel) +
              " at the typed inputs. The vertical stripes such rounding draws in a map at the "
              "shown state are absent from the maps below, which compare at the typed "
              "inputs.\n\n";
    }
    return md;
}

std::string findings(const Surveys& s) {
    using O = Option;
    std::string md = "## Systematic findings\n\n";
    const Survey& byP = s.saturationByPressure;
    const Survey& byT = s.saturationByTemperature;

    // v' bias.
    {
        const SignedStats v1 =
            signedStatsOf({{&byP, everything()}, {&byT, everything()}}, OF::TxtV1out, Basis::Typed);
        const Stats peak = statsOf(byT, OF::TxtV1out, Basis::Typed, working(byT));
        const Quote at100 = quote(O::OptVs2, O::OptT, {{IF::TxtTin, "100"}}, OF::TxtV1out);
        const Quote at150 = quote(O::OptVs2, O::OptT, {{IF::TxtTin, "150"}}, OF::TxtV1out);
        md +=
            "- **v' is systematically too low.** The saturated-water volume of the legacy fit "
            "lies below IF97 in " +
            count(v1.rel.negative) + " of " + count(v1.rel.n) +
            " saturation states (given by P or by T), median " + signedPercent(v1.rel.median) +
            ". In the working range the largest is " +
            relativeWithAbsolute(byT, peak.argMaxRel, OF::TxtV1out) + " at " +
            byT.where(peak.argMaxRel) + ". Example: at " + at100.state + " " +
            quoted(at100, OF::TxtV1out) + "; at " + at150.state + " " +
            quoted(at150, OF::TxtV1out) + ". Display rounding to six decimals explains at most " +
            percent(kVolumeRounding / smallestReference(byT, OF::TxtV1out, Basis::Typed)) +
            " of it.\n";
    }
    // Superheated steam near the critical point.
    {
        const Typed in = {{IF::TxtPin, "20"}, {IF::TxtTin, "380"}};
        const Quote h = quote(O::OptVs1, O::OptPT, in, OF::TxtHout);
        const Quote v = quote(O::OptVs1, O::OptPT, in, OF::TxtVout);
        const Stats vs = statsOf(s.superheated, OF::TxtVout, Basis::Typed);
        md +=
            "- **The steam equation near the critical point.** Close above the saturation "
            "line at high pressures the superheated-steam h and v drift from IF97; the "
            "program shows them as any other state. Example: at " +
            h.state + " h is " + quoted(h, OF::TxtHout) + ", v " + quoted(v, OF::TxtVout) +
            ". The largest on the grid: v " + percent(vs.maxRel) + " at " +
            s.superheated.where(vs.argMaxRel) + ".\n";
    }
    // The saturation line near the critical point.
    {
        const int noRefP = byP.count(&Sample::shown) - byP.referenced(Basis::Typed);
        const int noRefT = byT.count(&Sample::shown) - byT.referenced(Basis::Typed);
        const Quote r = quote(O::OptVs2, O::OptP, {{IF::TxtPin, "21.5"}}, OF::TxtRout);
        const Stats rs = statsOf(byT, OF::TxtRout, Basis::Typed);
        md +=
            "- **The saturation line near the critical point.** The legacy saturation line "
            "ends at " +
            sig6(kSatMaxP) + " MPa and " + sig6(kSatMaxT) + " °C, IF97's at " +
            sig6(if97::kCriticalPressureMPa) + " MPa and " + sig6(if97::kCriticalTemperatureC) +
            " °C. Between the two the calculator shows saturated states that IF97 does not "
            "have (" +
            plural(noRefP, "pressure") + " and " + plural(noRefT, "temperature") +
            " of the grids; no deviation is given for them). Just below, the two critical "
            "points pull h', h'', v', v'' and r apart. Example: at " +
            r.state + " r is " + quoted(r, OF::TxtRout) + "; the largest, r at " +
            byT.where(rs.argMaxRel) + ", " + shownAndReference(byT, rs.argMaxRel, OF::TxtRout) +
            ".\n";
    }
    // v'' below the switch.
    {
        const Stats below = statsOf(byP, OF::TxtV2out, Basis::Typed,
                                    [&](int i) { return byP.xAt(i) < kVapourVolumeFitLowerMpa; });
        const Quote at1 = quote(O::OptVs2, O::OptP, {{IF::TxtPin, "1"}}, OF::TxtV2out);
        md += "- **v'' below " + sig6(kVapourVolumeFitLowerMpa) +
              " MPa is the steam equation's, not the legacy polynomial's.** The v'' "
              "polynomial is a fit for high pressures and far off below about 4 MPa (at " +
              at1.state + " it gives " + sig3(SatVolumes(1.0f).vap_m3kg) + " m3/kg). Below " +
              sig6(kVapourVolumeFitLowerMpa) +
              " MPa, where the two meet, the program shows the steam equation's volume at the "
              "saturation point instead (`docs/behaviour.md`). Example: at " +
              at1.state + " v'' is " + quoted(at1, OF::TxtV2out) + "; below " +
              sig6(kVapourVolumeFitLowerMpa) + " MPa it deviates by at most " +
              percent(below.maxRel) + " (" + byP.where(below.argMaxRel) + ").\n\n";
        md +=
            "  | P, MPa | v'' of the polynomial, m3/kg | v'' shown | v'' IF97 |\n"
            "  |---:|---:|---:|---:|\n";
        for (double p : {0.001, 0.01, 0.1, 1.0, 4.0, kVapourVolumeFitLowerMpa, 10.0}) {
            const double fit = SatVolumes(static_cast<float>(p)).vap_m3kg;
            const Quote q = quote(O::OptVs2, O::OptP, {{IF::TxtPin, sig6(p)}}, OF::TxtV2out);
            md += "  | " + sig6(p) + " | " + sig3(fit) + " | " + q.shown + " | " + sig6(q.if97) +
                  " |\n";
        }
        md += "\n";
    }
    // Water s and v.
    {
        const Survey& w = s.water;
        const auto low = [&](int i) { return w.yAt(i) < kSatMaxT && w.xAt(i) <= 1.0; };
        const auto top = [&](int i) { return w.yAt(i) < kSatMaxT && w.xAt(i) == kMaxP; };
        const Stats vLow = statsOf(w, OF::TxtVout, Basis::Typed, low);
        const Stats sLow = statsOf(w, OF::TxtSout, Basis::Typed, low);
        const Stats vTop = statsOf(w, OF::TxtVout, Basis::Typed, top);
        const Typed in = {{IF::TxtPin, "10"}, {IF::TxtTin, "150"}};
        const Quote v = quote(O::OptVs3, O::OptPT, in, OF::TxtVout);
        const Quote sq = quote(O::OptVs3, O::OptPT, in, OF::TxtSout);
        md +=
            "- **Water s and v are the saturated liquid's.** The steam equation gives "
            "negative volumes for water; below " +
            sig6(kSatMaxT) +
            " °C the program shows the saturated-water s' and v' at the state's temperature "
            "instead, which ignores the compression of the liquid. At 1 MPa and below v is "
            "off by up to " +
            percent(vLow.maxRel) + " (largest at " + sig3(w.yAt(vLow.argMaxRel)) +
            " °C) and s by up to " + relativeWithAbsolute(w, sLow.argMaxRel, OF::TxtSout) +
            " (largest at " + sig3(w.yAt(sLow.argMaxRel)) + " °C); at " + sig6(kMaxP) +
            " MPa the compression adds to it, v up to " + percent(vTop.maxRel) + " (" +
            w.where(vTop.argMaxRel) + "). Example: at " + v.state + " v is " +
            quoted(v, OF::TxtVout) + ", s " + quoted(sq, OF::TxtSout) + ".\n";
    }
    // Water above the critical temperature.
    {
        const Survey& w = s.waterCloseUp;
        const Reach tenPercent = reachOf(w, {OF::TxtHout}, Basis::Typed, 0.1,
                                         [&](int i) { return w.yAt(i) >= kSatMaxT; });
        const Stats h = statsOf(s.water, OF::TxtHout, Basis::Typed);
        const Typed in = {{IF::TxtPin, "25"}, {IF::TxtTin, "500"}};
        const Quote hq = quote(O::OptVs3, O::OptPT, in, OF::TxtHout);
        const Quote vq = quote(O::OptVs3, O::OptPT, in, OF::TxtVout);
        md += "- **Water above the critical pressure and temperature.** Above " + sig6(kSatMaxP) +
              " MPa the calculator admits water up to " + sig6(kMaxT) +
              " °C. The enthalpy comes from the water equation, a fit for the liquid, and is "
              "unusable there: ";
        if (tenPercent.n > 0) md += "10 % off and more from " + sig3(tenPercent.minY) + " °C, ";
        md += "up to " + percent(h.maxRel) + " (" + s.water.where(h.argMaxRel) + ", " +
              shownAndReference(s.water, h.argMaxRel, OF::TxtHout) +
              "). Entropy and volume come from the steam equation. Example: at " + hq.state +
              " h is " + quoted(hq, OF::TxtHout) + ", v " + quoted(vq, OF::TxtVout) +
              ". The program shows these values without a warning: for such states use "
              "superheated steam.\n\n";
    }
    return md;
}

// Compressed water given by T and its IF97 enthalpy: how many of the water
// states below the region-3 boundary the T,h combination refuses.
std::string waterThNote(const Survey& w) {
    const double tBelow = if97::kRegion3MinTemperatureC;
    const Retyped r = retypeWaterByEnthalpy(w, tBelow);
    return "- **Water given by T,h.** The pressure is searched on the water equation at T, "
           "between the saturation pressure and " +
           sig6(kMaxP) +
           " MPa; an enthalpy that no pressure there gives is refused («Введённое значение "
           "энтальпии лежит в области насыщенного или перегретого пара», *the enthalpy entered "
           "lies in the region of saturated or superheated steam*, when it is at or above h' "
           "of the saturation fit). At a fixed temperature the liquid's enthalpy changes "
           "little with pressure, so the water equation's own deviation from IF97 decides: "
           "typed with their IF97 enthalpies, " +
           count(r.refused) + " of the " + count(r.tried) + " water states of the grid below " +
           sig6(tBelow) + " °C are refused. Such states can be calculated with P,T.\n";
}

std::string firstOtherPhase(const Surveys& s) {
    for (const Survey* survey : {&s.water, &s.superheated}) {
        for (int i = 0; i < static_cast<int>(survey->samples.size()); ++i) {
            if (survey->samples[i].otherPhase) {
                return (survey == &s.water ? "water at " : "superheated steam at ") +
                       survey->where(i);
            }
        }
    }
    return "none";
}

std::string otherLimits(const Surveys& s) {
    std::string md = "## Other limits\n\n";
    const Quote tsat =
        quote(Option::OptVs2, Option::OptP, {{IF::TxtPin, sig6(kMinP)}}, OF::TxtTout);
    md += "- **Below 0 °C.** The pressure field admits " + sig6(kMinP) +
          " MPa, which is below the saturation pressure at 0 °C, " +
          sig6(if97::saturationPressure(0.0)) +
          " MPa, where IF97's saturation line begins: IF97 has no saturated state there. The "
          "calculator shows T_sat = " +
          tsat.shown + " °C for it.\n";
    md += waterThNote(s.water);
    const int other = s.water.count(&Sample::otherPhase) + s.superheated.count(&Sample::otherPhase);
    md +=
        "- **Two saturation lines.** The calculator decides between water and steam by its own "
        "saturation line. " +
        count(other) + " states of the P,T grids lie between its line and IF97's (for example " +
        firstOtherPhase(s) +
        "): the calculator's phase is kept in the comparison, with IF97's equation of that "
        "phase.\n";
    md +=
        "- **Superheated steam given by P,h or T,h.** Where the legacy temperature and pressure "
        "searches would never end, the program finds the state by bisection on the same steam "
        "equation or refuses it (`docs/behaviour.md`); the values shown are those of the steam "
        "equation, with the deviations above.\n\n";
    return md;
}

std::string referenceSection() {
    const ReferenceCheck rc = checkReference();
    char units[16];
    std::snprintf(units, sizeof units, "%.2f", rc.largestNinthDigitUnits);
    return "## The yardstick\n\n"
           "The IF97 values come from the project's own implementation in `reference/` "
           "(regions 1, 2 and 3 and the saturation line, with the region-3 densities found by "
           "a bracketed search). It reproduces all " +
           count(rc.values) +
           " verification values published with the release for these equations (v, h and s "
           "of regions 1 and 2, p, h and s of region 3, saturation pressures and temperatures) "
           "to their nine significant digits: the largest difference is " +
           units +
           " of a unit in the ninth digit. Its unit tests check the same values, and that "
           "the saturated phases are in equilibrium, the density search picks the right root "
           "and the regions join without a step: a yardstick far finer than the deviations "
           "reported here.\n\n";
}

std::string method(const Surveys& s) {
    const Survey& wet = s.wet;
    return R"(## How it is measured

- **As a user calculates.** Every state of a grid is calculated in a freshly
  started window model (the code the window runs): choose the medium and the
  given values, type each value with six significant digits, leave the field,
  press «Расчёт» (*Calculate*).
- **From the values shown.** The output texts are read back as a user reads
  them, with the digits the window cuts off.
- **At the typed inputs, and at the shown state.** Superheated steam and water:
  P and T compared with IF97 region 2 (steam) or region 1 (water) up to )" +
           sig6(if97::kRegion3MinTemperatureC) + R"( °C
  and with the region IF97 assigns above (2, or 3 near the critical point).
  Saturated steam: the saturation point of P (P given) or of T (T given). Wet
  steam: in addition the dryness X, with the IF97 mixture h = h' + X (h'' − h'),
  and s and v alike. P, T and X are taken once as typed and once as shown
  (see *Correlation error and display rounding*).
- **Deviation** = shown value − IF97 value, in the unit of the field.
  **Relative deviation** = deviation / IF97 value; for temperatures, divided
  by the absolute temperature in kelvin. No relative deviation is given where
  the IF97 value is below )" +
           sig6(comparison::kEnthalpyRelativeFloor) + " kJ/kg or " +
           sig6(comparison::kEntropyRelativeFloor) +
           R"( kJ/(kg K). *Largest* is of the
  magnitudes; *where* names the typed values of the state with the largest
  (the first one on the grid when several share it).
- **Grids.** Pressure: )" +
           count(kMapNodes) + " values spaced evenly on a logarithmic scale from " + sig6(kMinP) +
           " to " + sig6(kMaxP) + " MPa (to " + sig6(kSatMaxP) +
           " MPa, the calculator's limit, for wet steam). Temperature: " + count(kMapNodes) +
           " values from " + sig6(kMinT) + " to " + sig6(kMaxT) +
           " °C. Dryness: " + count(wet.ny()) + " values from " + sig6(kMinX) + " to " +
           sig6(kMaxX) + ". Saturated steam: " + count(kLineNodes) + " pressures from " +
           sig6(kMinP) + " to " + sig6(kSatMaxP) + " MPa and " + count(kLineNodes) +
           " temperatures from " + sig6(kMinT) + " to " + sig6(kSatMaxT) +
           " °C. Water at high pressures, enlarged: " + count(kCloseUpNodes) +
           " pressures evenly from " + sig6(kCloseUpMinP) + " to " + sig6(kMaxP) + R"( MPa.
- **Maps.** Each cell is one state of the grid, coloured by the decade of its
  relative deviation at the typed inputs. The dashed line is IF97's saturation
  line.

For a single state, `steamcalc-cli --reference` prints the comparison at the
shown state (the same code) after the window's results.

**Regenerating.** After a change to the calculation or to the tool, run

    cmake --build <build folder> --target accuracy-doc

which runs `steamcalc-accuracy --out docs` in the source tree, and commit
`docs/accuracy.md` and `docs/accuracy/`. The test `accuracy_doc_current`
fails while the committed files differ from a fresh run.

)";
}

// ---- the maps' one-sentence descriptions

std::string picture(const char* file, const char* alt) {
    return std::string("![") + alt + "](accuracy/" + file + ")\n\n";
}

std::string detailSections(const Surveys& s) {
    std::string md;
    const Survey& byP = s.saturationByPressure;
    const Survey& byT = s.saturationByTemperature;
    md += "## Saturated steam\n\n";
    md += "**P given.** " + counts(byP) + "\n\n" + detailTable(byP) + "\n**T given.** " +
          counts(byT) + "\n\n" + detailTable(byT) + "\n";
    {
        // The outputs with the smallest and the largest typical deviation.
        OF best = kSaturationFields.front(), worst = best;
        double bestMedian = 0, worstMedian = 0;
        for (OF f : kSaturationFields) {
            const double m = statsOf(byP, f, Basis::Typed, working(byP)).medianRel;
            if (f == kSaturationFields.front() || m < bestMedian) {
                best = f;
                bestMedian = m;
            }
            if (f == kSaturationFields.front() || m > worstMedian) {
                worst = f;
                worstMedian = m;
            }
        }
        md +=
            "The curves give each output's relative deviation on a logarithmic scale along "
            "the saturation line, by pressure (left) and by temperature (right): from " +
            sig6(kWorkMinP) + " to " + sig6(kWorkMaxP) +
            " MPa the typical (median) deviation ranges from " + percent(bestMedian) + " (" +
            symbol(best) + ") to " + percent(worstMedian) + " (" + symbol(worst) +
            "), and all of them climb steeply towards the critical point.\n\n";
    }
    md += picture("saturation.svg",
                  "Relative deviation of the saturated-steam values along the saturation line, "
                  "given by pressure and by temperature");

    md += "## Superheated steam (P,T)\n\n" + counts(s.superheated) + "\n\n" +
          detailTable(s.superheated) + "\n";
    md +=
        "In the map, grey cells are the states the calculator refuses (water, below the "
        "saturation line); of the states it shows, " +
        percent(shareWithin(s.superheated, Basis::Typed, 1e-3, everything())) +
        " are within 0.1 % in h, s and v, and 1 % and more is reached only in the orange to "
        "red strip just above the saturation line at high pressures.\n\n";
    md += picture("superheated.svg",
                  "Relative deviation of superheated-steam h, s and v over pressure and "
                  "temperature");

    md += "## Water (P,T)\n\n" + counts(s.water) + "\n\n" + detailTable(s.water) + "\n";
    {
        const double tRegion1 = if97::kRegion3MinTemperatureC;
        const Stats h = statsOf(s.water, OF::TxtHout, Basis::Typed,
                                [&](int i) { return s.water.yAt(i) < tRegion1; });
        md +=
            "In the first map water is the lower right part, below the saturation line, "
            "and the narrow band at the right edge above " +
            sig6(kSatMaxP) + " MPa: h stays within " + percent(h.maxRel) + " below " +
            sig6(tRegion1) +
            " °C, while v and s carry the saturated-liquid fits' error everywhere.\n\n";
        md += picture("water.svg",
                      "Relative deviation of water h, s and v over pressure and temperature");
        // The lowest temperatures at which h above the critical temperature is
        // off by 10 % and by 100 %.
        const Survey& w = s.waterCloseUp;
        const auto above = [&](int i) { return w.yAt(i) >= kSatMaxT; };
        const Reach from10 = reachOf(w, {OF::TxtHout}, Basis::Typed, 0.1, above);
        const Reach from100 = reachOf(w, {OF::TxtHout}, Basis::Typed, 1, above);
        md += "The second map enlarges that band, " + sig6(kCloseUpMinP) + " to " + sig6(kMaxP) +
              " MPa on an even pressure scale: above the critical temperature the water "
              "equation's h is off by 10 % and more from " +
              sig3(from10.minY) + " °C and by 100 % and more from " + sig3(from100.minY) +
              " °C.\n\n";
        md += picture("water-high-pressure.svg",
                      "Relative deviation of water h, s and v at high pressures, pressure evenly "
                      "spaced");
    }

    md += "## Wet steam (P,X)\n\n" + counts(s.wet) + "\n\n" + detailTable(s.wet) + "\n";
    md += "Over pressure and dryness, " +
          percent(shareWithin(s.wet, Basis::Typed, 1e-2, working(s.wet))) + " of the states from " +
          sig6(kWorkMinP) + " to " + sig6(kWorkMaxP) +
          " MPa are within 1 % in h, s and v; the deviations grow towards the highest "
          "pressures, where the two critical points part, and v at low dryness carries the "
          "error of v'.\n\n";
    md +=
        picture("wet.svg", "Relative deviation of wet-steam h, s and v over pressure and dryness");
    return md;
}

std::string largestSection(const Surveys& s) {
    std::string md =
        "## The five largest deviations\n\n"
        "The largest relative deviations found, one per medium and output, at the typed "
        "inputs:\n\n";
    int k = 1;
    for (const Largest& l : largestDeviations(s, Basis::Typed, 5)) {
        md += std::to_string(k++) + ". **" + l.medium + ", " + symbol(l.field) +
              "**: " + percent(l.stats.maxRel) + " at " + l.survey->where(l.stats.argMaxRel) +
              " (" + shownAndReference(*l.survey, l.stats.argMaxRel, l.field) + ").\n";
    }
    return md;
}

// ---- pictures

AxisStyle pressureAxis() {
    return {layout::outputLabelEnglish(OF::TxtPout), true, {0.001, 0.01, 0.1, 1, 10}};
}
AxisStyle linearPressureAxis() {
    return {layout::outputLabelEnglish(OF::TxtPout), false, {15, 20, 25, 30}};
}
AxisStyle temperatureAxis(double hi) {
    std::vector<double> ticks;
    for (double t = 0; t <= hi; t += hi > 500 ? 100 : 50) ticks.push_back(t);
    return {layout::outputLabelEnglish(OF::TxtTout), false, ticks};
}

std::vector<Panel> panels(const std::vector<OF>& fields) {
    std::vector<Panel> out;
    for (OF f : fields) out.push_back({f, label(f)});
    return out;
}

}  // namespace

Document renderDocument(const Surveys& s) {
    Document doc;
    doc.markdown = header() + summary(s) + roundingSection(s) + findings(s) + otherLimits(s) +
                   referenceSection() + method(s) + detailSections(s) + largestSection(s);

    doc.pictures.emplace_back(
        "saturation.svg",
        renderCurves("Saturated steam: relative deviation from IAPWS-IF97",
                     {CurvePanel{&s.saturationByPressure, "P given", pressureAxis(),
                                 panels(s.saturationByPressure.plan.outputs)},
                      CurvePanel{&s.saturationByTemperature, "T given", temperatureAxis(374),
                                 panels(s.saturationByTemperature.plan.outputs)}}));
    doc.pictures.emplace_back(
        "superheated.svg",
        renderMaps("Superheated steam (P,T)", s.superheated, panels(kStateFields), pressureAxis(),
                   temperatureAxis(800), true));
    doc.pictures.emplace_back("water.svg", renderMaps("Water (P,T)", s.water, panels(kStateFields),
                                                      pressureAxis(), temperatureAxis(800), true));
    doc.pictures.emplace_back(
        "water-high-pressure.svg",
        renderMaps("Water (P,T) at high pressures, P evenly spaced", s.waterCloseUp,
                   panels(kStateFields), linearPressureAxis(), temperatureAxis(800), true));
    doc.pictures.emplace_back(
        "wet.svg",
        renderMaps(
            "Wet steam (P,X)", s.wet, panels(kStateFields), pressureAxis(),
            AxisStyle{layout::outputLabelEnglish(OF::TxtXout), false, {0, 0.2, 0.4, 0.6, 0.8, 1}},
            false));
    return doc;
}

}  // namespace steamcalc::accuracy
