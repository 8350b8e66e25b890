#include "tools/accuracy/statistics.h"

#include <algorithm>

#include "reference/if97.h"
#include "reference/if97_check_values.h"

namespace steamcalc::accuracy {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

Stats statsOf(const Survey& survey, OutputField field, Basis basis) {
    return statsOf(survey, field, basis, [](int) { return true; });
}

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return kNaN;
    std::sort(v.begin(), v.end());
    const double pos = q * static_cast<double>(v.size() - 1);
    const std::size_t below = static_cast<std::size_t>(std::floor(pos));
    if (below + 1 >= v.size()) return v.back();
    const double w = pos - static_cast<double>(below);
    // Equal neighbours give their value exactly, whatever the weight.
    if (v[below] == v[below + 1] || w == 0) return v[below];
    return v[below] + w * (v[below + 1] - v[below]);
}

double median(std::vector<double> v) {
    return quantile(std::move(v), 0.5);
}

Spread spreadOf(std::vector<double> values) {
    Spread s;
    s.n = static_cast<int>(values.size());
    s.negative = static_cast<int>(
        std::count_if(values.begin(), values.end(), [](double v) { return v < 0; }));
    s.median = quantile(values, 0.5);
    s.low = quantile(values, 0.025);
    s.high = quantile(std::move(values), 0.975);
    return s;
}

SignedStats signedStatsOf(const std::vector<Part>& parts, OutputField field, Basis basis) {
    const int f = static_cast<int>(field);
    std::vector<double> abs, rel;
    for (const Part& part : parts) {
        const Survey& survey = *part.survey;
        for (int i = 0; i < static_cast<int>(survey.samples.size()); ++i) {
            const Deviations& d = survey.samples[i].at(basis);
            if (!d.referenced || std::isnan(d.abs[f]) || !part.keep(i)) continue;
            abs.push_back(d.abs[f]);
            if (!std::isnan(d.rel[f])) rel.push_back(d.rel[f]);
        }
    }
    return {spreadOf(std::move(abs)), spreadOf(std::move(rel))};
}

Reach reachOf(const Survey& survey, const std::vector<OutputField>& fields, Basis basis,
              double limit, const std::function<bool(int)>& keep) {
    Reach r;
    for (int i = 0; i < static_cast<int>(survey.samples.size()); ++i) {
        const Deviations& d = survey.samples[i].at(basis);
        if (!d.referenced || !keep(i)) continue;
        const bool reaches = std::any_of(fields.begin(), fields.end(), [&](OutputField f) {
            return std::fabs(d.rel[static_cast<int>(f)]) >= limit;
        });
        if (!reaches) continue;
        const double x = survey.xAt(i);
        const double y = survey.plan.y.size() > 0 ? survey.yAt(i) : kNaN;
        if (r.n == 0 || x < r.minX) r.minX = x;
        if (r.n == 0 || y < r.minY) r.minY = y;
        if (r.n == 0 || y > r.maxY) r.maxY = y;
        ++r.n;
    }
    return r;
}

double shareWithin(const Survey& survey, Basis basis, double limit,
                   const std::function<bool(int)>& keep) {
    int n = 0, within = 0;
    for (int i = 0; i < static_cast<int>(survey.samples.size()); ++i) {
        const Deviations& d = survey.samples[i].at(basis);
        if (!d.referenced || !keep(i)) continue;
        ++n;
        within += std::none_of(
            survey.plan.outputs.begin(), survey.plan.outputs.end(),
            [&](OutputField f) { return std::fabs(d.rel[static_cast<int>(f)]) >= limit; });
    }
    return n == 0 ? kNaN : static_cast<double>(within) / n;
}

double smallestReference(const Survey& survey, OutputField field, Basis basis) {
    double smallest = kNaN;
    for (const Sample& s : survey.samples) {
        const Deviations& d = s.at(basis);
        const double v = d.if97[static_cast<int>(field)];
        if (d.referenced && !(v >= smallest)) smallest = v;
    }
    return smallest;
}

std::vector<Largest> largestDeviations(const Surveys& s, Basis basis, std::size_t n) {
    std::vector<Largest> all;
    // One entry per medium and output: of saturated steam given by P or by
    // T, the larger.
    const auto add = [&](const char* medium, const Survey& survey) {
        for (OutputField f : survey.plan.outputs) {
            const Stats st = statsOf(survey, f, basis);
            if (st.nRel == 0) continue;
            const auto same = std::find_if(all.begin(), all.end(), [&](const Largest& l) {
                return l.medium == medium && l.field == f;
            });
            if (same == all.end()) {
                all.push_back({medium, &survey, f, st});
            } else if (st.maxRel > same->stats.maxRel) {
                *same = {medium, &survey, f, st};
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

ReferenceCheck checkReference() {
    ReferenceCheck rc;
    const auto compareTo = [&rc](double actual, double published) {
        const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(published))) - 8);
        rc.largestNinthDigitUnits =
            std::max(rc.largestNinthDigitUnits, std::fabs(actual - published) / unit);
        ++rc.values;
    };
    constexpr double kKelvin = 273.15;
    for (const if97::check::RegionPoint& c : if97::check::kRegionPoints) {
        const double t_c = c.t_k - kKelvin;
        const if97::State st =
            c.region == 1 ? if97::liquid(c.p_mpa, t_c) : if97::vapour(c.p_mpa, t_c);
        compareTo(st.v_m3kg, c.v);
        compareTo(st.h_kjkg, c.h);
        compareTo(st.s_kjkgK, c.s);
    }
    for (const if97::check::DensityPoint& c : if97::check::kDensityPoints) {
        const if97::State st = if97::fromDensity(c.rho, c.t_k - kKelvin);
        compareTo(st.p_mpa, c.p);
        compareTo(st.h_kjkg, c.h);
        compareTo(st.s_kjkgK, c.s);
    }
    for (const if97::check::SaturationPoint& c : if97::check::kSaturationPoints) {
        if (c.fromT) {
            compareTo(if97::saturationPressure(c.t_k - kKelvin), c.p_mpa);
        } else {
            compareTo(if97::saturationTemperature(c.p_mpa) + kKelvin, c.t_k);
        }
    }
    return rc;
}

}  // namespace steamcalc::accuracy
