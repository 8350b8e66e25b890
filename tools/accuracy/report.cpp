#include "tools/accuracy/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calc/calculator.h"
#include "correlations/saturation.h"
#include "reference/if97.h"
#include "tools/accuracy/svg.h"
#include "ui/form1_layout.h"

namespace steamcalc::accuracy {

namespace {

using OF = OutputField;
using IF = InputField;

// Input ranges of the window's fields, and the saturated-steam limits of the
// calculator (22.129 MPa, 374.14 °C).
constexpr double kMinP = 0.000611, kMaxP = 30;
constexpr double kMinT = 0.01, kMaxT = 800;
constexpr double kSatMaxP = 22.129, kSatMaxT = 374.14;
constexpr int kMapNodes = 200;
constexpr int kLineNodes = 400;

const std::vector<OF> kSaturationFields = {OF::TxtH1out, OF::TxtH2out, OF::TxtS1out, OF::TxtS2out,
                                           OF::TxtV1out, OF::TxtV2out, OF::TxtRout};
const std::vector<OF> kStateFields = {OF::TxtHout, OF::TxtSout, OF::TxtVout};

// The window's output labels in English units. The saturation surveys read
// the window's P and T as the saturation pressure and temperature.
std::string label(OF f) {
    if (f == OF::TxtPout) return std::string("p_sat, ") + layout::quantity(f).unitEnglish;
    if (f == OF::TxtTout) return std::string("T_sat, ") + layout::quantity(f).unitEnglish;
    return layout::outputLabelEnglish(f);
}

std::string unit(OF f) {
    const std::string l = label(f);
    const std::size_t comma = l.find(", ");
    return comma == std::string::npos ? "" : l.substr(comma + 2);
}

std::string symbol(OF f) {
    const std::string l = label(f);
    return l.substr(0, l.find(','));
}

// Three significant digits, fixed notation from 0.0001 up, else 1.23e-05.
std::string sig3(double v) {
    char buf[48];
    if (v == 0) return "0";
    const double a = std::fabs(v);
    if (a >= 1e-4 && a < 1e6) {
        const int mag = static_cast<int>(std::floor(std::log10(a)));
        const int decimals = std::max(0, 2 - mag);
        std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    } else {
        std::snprintf(buf, sizeof buf, "%.2e", v);
    }
    return buf;
}

std::string percent(double fraction) {
    return sig3(fraction * 100) + " %";
}

std::string count(int n) {
    return std::to_string(n);
}

std::string plural(int n, const char* noun) {
    return count(n) + " " + noun + (n == 1 ? "" : "s");
}

// Six significant digits, for values quoted next to shown texts.
std::string sig6(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

Survey runLine(Option medium, Option combination, Axis x, std::vector<OF> outputs) {
    Plan plan{medium, combination, std::move(x), Axis{IF::TxtTin, {}, {}}, std::move(outputs)};
    return runSurvey(plan);
}

Survey runMap(Option medium, Option combination, Axis x, Axis y, std::vector<OF> outputs) {
    return runSurvey(Plan{medium, combination, std::move(x), std::move(y), std::move(outputs)});
}

std::string tableHeader() {
    return "| Output | median deviation | largest deviation | where | median relative | largest "
           "relative | where |\n"
           "|---|---:|---:|---|---:|---:|---|\n";
}

std::string tableRow(const Survey& s, OF f, const std::string& name) {
    const Stats st = statsOf(s, f);
    if (st.n == 0) return "| " + name + " | – | – | | – | – | |\n";
    std::string row = "| " + name + " | " + sig3(st.medianAbs) + " | " + sig3(st.maxAbs) + " | " +
                      s.where(st.argMaxAbs) + " | ";
    if (st.nRel == 0) return row + "– | – | |\n";
    return row + percent(st.medianRel) + " | " + percent(st.maxRel) + " | " +
           s.where(st.argMaxRel) + " |\n";
}

std::string table(const Survey& s) {
    std::string out = tableHeader();
    for (OF f : s.plan.outputs) out += tableRow(s, f, label(f));
    return out;
}

// The value shown and the IF97 value at sample i.
std::string shownAndReference(const Survey& s, int i, OF f) {
    const Sample& sample = s.samples[i];
    const int k = static_cast<int>(f);
    return "shown " + sig3(sample.if97[k] + sample.abs[k]) + ", IF97 " + sig3(sample.if97[k]) +
           " " + unit(f);
}

std::string counts(const Survey& s) {
    const int total = static_cast<int>(s.samples.size());
    const int shown = s.count(&Sample::shown);
    const int referenced = s.count(&Sample::referenced);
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

AxisStyle pressureAxis() {
    return {layout::outputLabelEnglish(OF::TxtPout), true, {0.001, 0.01, 0.1, 1, 10}};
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

Surveys runSurveys() {
    using O = Option;
    Surveys s;
    std::vector<OF> byP = kSaturationFields, byT = kSaturationFields;
    byP.insert(byP.begin(), OF::TxtTout);
    byT.insert(byT.begin(), OF::TxtPout);
    s.saturationByPressure = runLine(
        O::OptVs2, O::OptP, Axis::logarithmic(IF::TxtPin, kMinP, kSatMaxP, kLineNodes), byP);
    s.saturationByTemperature =
        runLine(O::OptVs2, O::OptT, Axis::linear(IF::TxtTin, kMinT, kSatMaxT, kLineNodes), byT);
    const Axis p = Axis::logarithmic(IF::TxtPin, kMinP, kMaxP, kMapNodes);
    const Axis t = Axis::linear(IF::TxtTin, kMinT, kMaxT, kMapNodes);
    s.superheated = runMap(O::OptVs1, O::OptPT, p, t, kStateFields);
    s.water = runMap(O::OptVs3, O::OptPT, p, t, kStateFields);
    // Dryness from 0.005 to 0.995 in steps of 0.005.
    s.wet = runMap(O::OptVs2, O::OptPX, Axis::logarithmic(IF::TxtPin, kMinP, kSatMaxP, kMapNodes),
                   Axis::linear(IF::TxtXin, 0.005, 0.995, 199), kStateFields);
    return s;
}

std::vector<Largest> largestDeviations(const Surveys& s, std::size_t n) {
    std::vector<Largest> all;
    // One entry per medium and output: of saturated steam given by P or by
    // T, the larger.
    const auto add = [&](const char* medium, const Survey& survey) {
        for (OF f : survey.plan.outputs) {
            const Stats st = statsOf(survey, f);
            if (st.nRel == 0) continue;
            const auto same = std::find_if(all.begin(), all.end(), [&](const Largest& l) {
                return l.medium == medium && l.field == f;
            });
            if (same == all.end()) {
                all.push_back({medium, label(f), &survey, f, st});
            } else if (st.maxRel > same->stats.maxRel) {
                *same = {medium, label(f), &survey, f, st};
            }
        }
    };
    add("saturated steam", s.saturationByPressure);
    add("saturated steam", s.saturationByTemperature);
    add("superheated steam", s.superheated);
    add("water", s.water);
    add("wet steam", s.wet);
    std::stable_sort(all.begin(), all.end(), [](const Largest& a, const Largest& b) {
        return a.stats.maxRel > b.stats.maxRel;
    });
    if (all.size() > n) all.resize(n);
    return all;
}

namespace {

double xValue(const Survey& s, int i) {
    return s.plan.x.values[i % s.nx()];
}
double yValue(const Survey& s, int i) {
    return s.plan.y.values[i / s.nx()];
}

// The value shown for one output at P (MPa), saturated steam given by P.
std::string shownAtPressure(Option medium, Option combination, double p, OF f) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", p);
    const WindowRun run = runInWindow(medium, combination, {{IF::TxtPin, text}}, NumberLocale{'.'});
    return run.outputs[static_cast<int>(f)];
}

// Compressed water given by T and its IF97 enthalpy: how many of the water
// states below 350 °C the T,h combination refuses, with the lowest pressure
// refused near 20 °C.
std::string waterThNote(const Survey& w) {
    int tried = 0, refused = 0;
    int row20 = 0;
    for (int iy = 0; iy < w.ny(); ++iy) {
        if (std::fabs(w.plan.y.values[iy] - 20) < std::fabs(w.plan.y.values[row20] - 20))
            row20 = iy;
    }
    double pMin20 = -1;
    for (int i = 0; i < static_cast<int>(w.samples.size()); ++i) {
        const Sample& x = w.samples[i];
        if (!x.referenced || !(yValue(w, i) < 350)) continue;
        char h[32];
        std::snprintf(h, sizeof h, "%.6g", x.if97[static_cast<int>(OF::TxtHout)]);
        const int iy = i / w.nx();
        const WindowRun run =
            runInWindow(Option::OptVs3, Option::OptTh,
                        {{IF::TxtTin, w.plan.y.texts[iy]}, {IF::TxtHin, h}}, NumberLocale{'.'});
        ++tried;
        if (!run.refused) continue;
        ++refused;
        if (iy == row20 && (pMin20 < 0 || xValue(w, i) < pMin20)) pMin20 = xValue(w, i);
    }
    std::string out =
        "- **Water given by T,h.** The pressure is searched on the water equation at T, "
        "between the saturation pressure and 30 MPa; an enthalpy that no pressure there gives "
        "is refused («Введённое значение энтальпии лежит в области насыщенного или перегретого "
        "пара» when it is at or above h' of the saturation fit). At a fixed temperature the "
        "liquid's enthalpy changes little with pressure, so the water equation's own deviation "
        "from IF97 decides: typed with their IF97 enthalpies, " +
        count(refused) + " of the " + count(tried) +
        " water states of the grid below 350 °C are refused";
    if (pMin20 >= 0) {
        out += " (at " + w.plan.y.texts[row20] + " °C, from " + sig3(pMin20) + " MPa up)";
    }
    return out + ". Such states can be calculated with P,T.\n";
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

std::string intro() {
    return R"(# Accuracy against IAPWS-IF97

<!-- Generated by tools/accuracy (steamcalc-accuracy); edit the tool, not this file. -->

steamcalc computes with the correlations of the legacy calculator, digit for
digit. This document measures how far each value it shows lies from the
international industrial formulation IAPWS-IF97 (release R7-97(2012)),
evaluated by the project's own implementation in `reference/`, over the whole
input ranges of the window. It is produced by a program, `tools/accuracy`; no
number in it is typed by hand.

## How it is measured

- **As a user calculates.** Every state of a grid is calculated in a freshly
  started window model (the code the window runs): choose the medium and the
  given values, type each value with six significant digits, leave the field,
  press «Расчёт».
- **From the values shown.** The output texts are read back as a user reads
  them, with the digits the window cuts off. Volumes are shown with six
  decimals, so v' (about 0.001 m3/kg) keeps only four significant digits and
  its cut alone can make up to 0.1 %.
- **At the state the window shows.** Superheated steam and water: the shown P
  and T, compared with IF97 region 2 (steam) or region 1 (water) up to 350 °C
  and with the region IF97 assigns above (2, or 3 near the critical point).
  Saturated steam: the saturation point of the shown P (P given) or of the
  shown T (T given). Wet steam: in addition the shown dryness X, with the
  IF97 mixture h = h' + X (h'' − h'), and s and v alike.
- **Deviation** = shown value − IF97 value, in the unit of the field.
  **Relative deviation** = deviation / IF97 value; for temperatures, divided
  by the absolute temperature in kelvin. Enthalpy and entropy are counted from
  the liquid at the triple point, so close to 0 °C their values approach zero
  and a ratio means nothing: no relative deviation is given where the IF97
  value is below 10 kJ/kg or 0.04 kJ/(kg K). Medians and maxima are of the
  magnitudes; *where* names the typed values of the state with the maximum
  (the first one on the grid when several share it).
- **Grids.** Pressure: 200 values spaced evenly on a logarithmic scale from
  0.000611 to 30 MPa (to 22.129 MPa, the calculator's limit, for wet steam).
  Temperature: 200 values from 0.01 to 800 °C. Dryness: 0.005 to 0.995 in
  steps of 0.005. Saturated steam: 400 pressures from 0.000611 to 22.129 MPa
  and 400 temperatures from 0.01 to 374.14 °C.
- **Maps.** Each cell is one state of the grid, coloured by the decade of its
  relative deviation. The dashed line is IF97's saturation line.

For a single state, `steamcalc-cli --reference` prints the same comparison
(the same code) after the window's results.

**Regenerating.** After a change to the calculation or to the tool, run

    cmake --build <build folder> --target accuracy-doc

which runs `steamcalc-accuracy --out docs` in the source tree, and commit
`docs/accuracy.md` and `docs/accuracy/`. The test `accuracy_doc_current`
fails while the committed files differ from a fresh run.

)";
}

}  // namespace

Document renderDocument(const Surveys& s) {
    Document doc;
    std::string md = intro();

    // ---- saturated steam
    md += "## Saturated steam\n\n";
    md += "**P given.** " + counts(s.saturationByPressure) + "\n\n" +
          table(s.saturationByPressure) + "\n**T given.** " + counts(s.saturationByTemperature) +
          "\n\n" + table(s.saturationByTemperature) + "\n";
    md +=
        "![Relative deviation of the saturated-steam values along the saturation line, given "
        "by pressure and by temperature](accuracy/saturation.svg)\n\n";

    // ---- superheated steam, water, wet steam
    const auto section = [&](const char* title, const Survey& survey, const char* picture,
                             const char* alt) {
        md += std::string("## ") + title + "\n\n" + counts(survey) + "\n\n" + table(survey) + "\n";
        md += std::string("![") + alt + "](accuracy/" + picture + ")\n\n";
    };
    section("Superheated steam (P,T)", s.superheated, "superheated.svg",
            "Relative deviation of superheated-steam h, s and v over pressure and temperature");
    section("Water (P,T)", s.water, "water.svg",
            "Relative deviation of water h, s and v over pressure and temperature");
    section("Wet steam (P,X)", s.wet, "wet.svg",
            "Relative deviation of wet-steam h, s and v over pressure and dryness");

    // ---- where the legacy correlations fail
    md += "## Where the legacy correlations are unusable, and what the program does\n\n";

    // v'' polynomial.
    {
        const Stats below = statsOf(s.saturationByPressure, OF::TxtV2out, [&](int i) {
            return xValue(s.saturationByPressure, i) < kVapourVolumeFitLowerMpa;
        });
        md +=
            "- **v'' at low pressures.** The v'' polynomial is a fit for high pressures and "
            "is far off below about 4 MPa. Below " +
            sig6(kVapourVolumeFitLowerMpa) +
            " MPa, where it meets the steam "
            "equation, the program shows the steam equation's volume at the saturation "
            "point instead (see `docs/behaviour.md`); the shown v'' then deviates by at most " +
            percent(below.maxRel) + " (" + s.saturationByPressure.where(below.argMaxRel) + ").\n\n";
        md +=
            "  | P, MPa | v'' of the polynomial, m3/kg | v'' shown | v'' IF97 |\n"
            "  |---:|---:|---:|---:|\n";
        for (double p : {0.001, 0.01, 0.1, 1.0, 4.0, kVapourVolumeFitLowerMpa, 10.0}) {
            const double fit = SatVolumes(static_cast<float>(p)).vap_m3kg;
            md += "  | " + sig6(p) + " | " + sig3(fit) + " | " +
                  shownAtPressure(Option::OptVs2, Option::OptP, p, OF::TxtV2out) + " | " +
                  sig6(if97::saturation_p(p).v_vap) + " |\n";
        }
        md += "\n";
    }
    // The critical point.
    {
        const int noRefP = s.saturationByPressure.count(&Sample::shown) -
                           s.saturationByPressure.count(&Sample::referenced);
        const int noRefT = s.saturationByTemperature.count(&Sample::shown) -
                           s.saturationByTemperature.count(&Sample::referenced);
        const Stats r = statsOf(s.saturationByTemperature, OF::TxtRout);
        const Stats v2 = statsOf(s.saturationByPressure, OF::TxtV2out);
        md +=
            "- **Saturation line near the critical point.** The legacy saturation line ends "
            "at 22.129 MPa and 374.14 °C, IF97's at 22.064 MPa and 373.946 °C. Between the "
            "two the calculator shows saturated states that IF97 does not have (" +
            plural(noRefP, "pressure") + " and " + plural(noRefT, "temperature") +
            " of the grids; no deviation is given for them). Just below, the "
            "two critical points pull h', h'', v', v'' and r apart: r by " +
            percent(r.maxRel) + " (" + s.saturationByTemperature.where(r.argMaxRel) + ", " +
            shownAndReference(s.saturationByTemperature, r.argMaxRel, OF::TxtRout) + "), v'' by " +
            percent(v2.maxRel) + " (" + s.saturationByPressure.where(v2.argMaxRel) +
            "). The program refuses saturated steam only above its own limits.\n";
        md +=
            "- **Below the triple point.** The pressure field admits 0.000611 MPa, which is "
            "below the triple-point pressure 0.000611213 MPa: IF97 has no saturated state "
            "there. The calculator shows T_sat = " +
            shownAtPressure(Option::OptVs2, Option::OptP, kMinP, OF::TxtTout) + " °C for it.\n";
    }
    // Water.
    {
        const Survey& w = s.water;
        const auto below = [&](int i) { return yValue(w, i) < kSatMaxT; };
        const auto above = [&](int i) { return yValue(w, i) >= kSatMaxT; };
        const double pTop = w.plan.x.values.back();
        const auto low = [&](int i) { return below(i) && xValue(w, i) <= 1.0; };
        const auto top = [&](int i) { return below(i) && xValue(w, i) == pTop; };
        const Stats vLow = statsOf(w, OF::TxtVout, low);
        const Stats sLow = statsOf(w, OF::TxtSout, low);
        const Stats vTop = statsOf(w, OF::TxtVout, top);
        const Stats sTop = statsOf(w, OF::TxtSout, top);
        md +=
            "- **Water: entropy and volume.** The steam equation gives negative volumes "
            "for water; below 374.14 °C the program shows the saturated-water s' and v' at "
            "the state's temperature instead, which ignores the compression of the liquid. "
            "At 1 MPa and below v is off by up to " +
            percent(vLow.maxRel) + " and s by up to " + percent(sLow.maxRel) +
            " (the fits' own error, largest near 0 °C); at " + sig6(pTop) +
            " MPa the compression adds to it, v up to " + percent(vTop.maxRel) + " (" +
            w.where(vTop.argMaxRel) + "), s up to " + percent(sTop.maxRel) + " (" +
            w.where(sTop.argMaxRel) + ").\n";
        const Stats hAbove = statsOf(w, OF::TxtHout, above);
        const Stats vAbove = statsOf(w, OF::TxtVout, above);
        double tenPercentFrom = -1;
        for (int i = 0; i < static_cast<int>(w.samples.size()); ++i) {
            const Sample& x = w.samples[i];
            if (!above(i) || !x.referenced) continue;
            if (std::fabs(x.rel[static_cast<int>(OF::TxtHout)]) >= 0.1 &&
                (tenPercentFrom < 0 || yValue(w, i) < tenPercentFrom)) {
                tenPercentFrom = yValue(w, i);
            }
        }
        md +=
            "- **Water above the critical temperature** (the calculator admits it above "
            "22.129 MPa, up to 800 °C). The enthalpy comes from the water equation, a fit for "
            "the liquid, and is unusable there: ";
        if (tenPercentFrom >= 0) {
            md += "10 % off and more from " + sig3(tenPercentFrom) + " °C, ";
        }
        md += "up to " + percent(hAbove.maxRel) + " (" + w.where(hAbove.argMaxRel) + ", " +
              shownAndReference(w, hAbove.argMaxRel, OF::TxtHout) +
              "). Entropy and volume come from the steam equation, v up to " +
              percent(vAbove.maxRel) + " off (" + w.where(vAbove.argMaxRel) +
              "). The program shows these values without a warning: for such states use "
              "superheated steam, whose deviations are in the table above.\n";
        md += waterThNote(s.water);
    }
    // Superheated steam near the critical point.
    {
        const Survey& sh = s.superheated;
        double pMin = -1, tMax = -1;
        int n = 0;
        for (int i = 0; i < static_cast<int>(sh.samples.size()); ++i) {
            const Sample& x = sh.samples[i];
            if (!x.referenced) continue;
            bool far = false;
            for (OF f : kStateFields) far = far || std::fabs(x.rel[static_cast<int>(f)]) >= 0.01;
            if (!far) continue;
            ++n;
            if (pMin < 0 || xValue(sh, i) < pMin) pMin = xValue(sh, i);
            tMax = std::max(tMax, yValue(sh, i));
        }
        const Stats v = statsOf(sh, OF::TxtVout);
        md +=
            "- **The steam equation near the critical point.** Superheated steam is off by "
            "1 % or more in h, s or v in " +
            count(n) + " states of the grid, all at P ≥ " + sig3(pMin) + " MPa and T ≤ " +
            sig3(tMax) +
            " °C, close above the saturation line and the critical point; v is "
            "off by up to " +
            percent(v.maxRel) + " (" + sh.where(v.argMaxRel) + ", " +
            shownAndReference(sh, v.argMaxRel, OF::TxtVout) +
            "). The program shows them as any other state.\n";
    }
    {
        const int other =
            s.water.count(&Sample::otherPhase) + s.superheated.count(&Sample::otherPhase);
        md +=
            "- **Two saturation lines.** The calculator decides between water and steam by "
            "its own saturation line. " +
            count(other) +
            " states of the P,T grids lie between its line and IF97's (for example " +
            firstOtherPhase(s) +
            "): the calculator's phase is kept in the comparison, with IF97's equation of "
            "that phase.\n";
        md +=
            "- **Superheated steam given by P,h or T,h.** Where the legacy temperature and "
            "pressure searches would never end, the program finds the state by bisection on "
            "the same steam equation or refuses it (`docs/behaviour.md`); the values shown "
            "are those of the steam equation, with the deviations above.\n\n";
    }

    // ---- the closing figures
    md +=
        "## The five largest deviations\n\n"
        "The largest relative deviations found, one per medium and output:\n\n";
    int k = 1;
    for (const Largest& l : largestDeviations(s, 5)) {
        md += std::to_string(k++) + ". **" + l.medium + ", " + symbol(l.field) +
              "**: " + percent(l.stats.maxRel) + " at " + l.survey->where(l.stats.argMaxRel) +
              " (" + shownAndReference(*l.survey, l.stats.argMaxRel, l.field) + ").\n";
    }
    doc.markdown = md;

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
        "wet.svg",
        renderMaps(
            "Wet steam (P,X)", s.wet, panels(kStateFields), pressureAxis(),
            AxisStyle{layout::outputLabelEnglish(OF::TxtXout), false, {0, 0.2, 0.4, 0.6, 0.8, 1}},
            false));
    return doc;
}

}  // namespace steamcalc::accuracy
