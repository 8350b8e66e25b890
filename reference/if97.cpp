#include "reference/if97.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "correlations/rounded_math.h"

namespace steamcalc::if97 {
namespace {

// Specific gas constant of water, kJ/(kg K), and the kelvin offset.
constexpr double kR = 0.461526;
constexpr double kKelvin = 273.15;
constexpr double kTc = 647.096;          // K
constexpr double kRegion3MinT = 623.15;  // K

[[noreturn]] void outOfRange(const char* what, double value) {
    throw std::domain_error(std::string("if97: ") + what +
                            " out of range: " + std::to_string(value));
}

// x^k for k = lo..hi (lo <= 0 <= hi), by repeated multiplication and division:
// far cheaper than pow() and exact enough for the 9 digits wanted here.
template <int Lo, int Hi>
class Powers {
  public:
    explicit Powers(double x) {
        v_[-Lo] = 1.0;
        for (int k = 1; k <= Hi; ++k) v_[k - Lo] = v_[k - 1 - Lo] * x;
        if constexpr (Lo < 0) {
            const double inv = 1.0 / x;
            for (int k = -1; k >= Lo; --k) v_[k - Lo] = v_[k + 1 - Lo] * inv;
        }
    }
    double operator[](int k) const { return v_[k - Lo]; }

  private:
    std::array<double, Hi - Lo + 1> v_{};
};

struct Term {
    int i, j;
    double n;
};

// ---- Region 1: dimensionless Gibbs free energy gamma(pi, tau),
// pi = p / 16.53 MPa, tau = 1386 K / T.
constexpr std::array<Term, 34> kRegion1{{
    {0, -2, 0.14632971213167},        {0, -1, -0.84548187169114},
    {0, 0, -0.37563603672040e1},      {0, 1, 0.33855169168385e1},
    {0, 2, -0.95791963387872},        {0, 3, 0.15772038513228},
    {0, 4, -0.16616417199501e-1},     {0, 5, 0.81214629983568e-3},
    {1, -9, 0.28319080123804e-3},     {1, -7, -0.60706301565874e-3},
    {1, -1, -0.18990068218419e-1},    {1, 0, -0.32529748770505e-1},
    {1, 1, -0.21841717175414e-1},     {1, 3, -0.52838357969930e-4},
    {2, -3, -0.47184321073267e-3},    {2, 0, -0.30001780793026e-3},
    {2, 1, 0.47661393906987e-4},      {2, 3, -0.44141845330846e-5},
    {2, 17, -0.72694996297594e-15},   {3, -4, -0.31679644845054e-4},
    {3, 0, -0.28270797985312e-5},     {3, 6, -0.85205128120103e-9},
    {4, -5, -0.22425281908000e-5},    {4, -2, -0.65171222895601e-6},
    {4, 10, -0.14341729937924e-12},   {5, -8, -0.40516996860117e-6},
    {8, -11, -0.12734301741641e-8},   {8, -6, -0.17424871230634e-9},
    {21, -29, -0.68762131295531e-18}, {23, -31, 0.14478307828521e-19},
    {29, -38, 0.26335781662795e-22},  {30, -39, -0.11947622640071e-22},
    {31, -40, 0.18228094581404e-23},  {32, -41, -0.93537087292458e-25},
}};

// ---- Region 2: ideal-gas part gamma0 = ln(pi) + sum n tau^J and residual
// part gammar = sum n pi^I (tau - 0.5)^J, pi = p / 1 MPa, tau = 540 K / T.
constexpr std::array<Term, 9> kRegion2Ideal{{
    {0, 0, -0.96927686500217e1},
    {0, 1, 0.10086655968018e2},
    {0, -5, -0.56087911283020e-2},
    {0, -4, 0.71452738081455e-1},
    {0, -3, -0.40710498223928},
    {0, -2, 0.14240819171444e1},
    {0, -1, -0.43839511319450e1},
    {0, 2, -0.28408632460772},
    {0, 3, 0.21268463753307e-1},
}};

constexpr std::array<Term, 43> kRegion2Residual{{
    {1, 0, -0.17731742473213e-2},   {1, 1, -0.17834862292358e-1},
    {1, 2, -0.45996013696365e-1},   {1, 3, -0.57581259083432e-1},
    {1, 6, -0.50325278727930e-1},   {2, 1, -0.33032641670203e-4},
    {2, 2, -0.18948987516315e-3},   {2, 4, -0.39392777243355e-2},
    {2, 7, -0.43797295650573e-1},   {2, 36, -0.26674547914087e-4},
    {3, 0, 0.20481737692309e-7},    {3, 1, 0.43870667284435e-6},
    {3, 3, -0.32277677238570e-4},   {3, 6, -0.15033924542148e-2},
    {3, 35, -0.40668253562649e-1},  {4, 1, -0.78847309559367e-9},
    {4, 2, 0.12790717852285e-7},    {4, 3, 0.48225372718507e-6},
    {5, 7, 0.22922076337661e-5},    {6, 3, -0.16714766451061e-10},
    {6, 16, -0.21171472321355e-2},  {6, 35, -0.23895741934104e2},
    {7, 0, -0.59059564324270e-17},  {7, 11, -0.12621808899101e-5},
    {7, 25, -0.38946842435739e-1},  {8, 8, 0.11256211360459e-10},
    {8, 36, -0.82311340897998e1},   {9, 13, 0.19809712802088e-7},
    {10, 4, 0.10406965210174e-18},  {10, 10, -0.10234747095929e-12},
    {10, 14, -0.10018179379511e-8}, {16, 29, -0.80882908646985e-10},
    {16, 50, 0.10693031879409},     {18, 57, -0.33662250574171},
    {20, 20, 0.89185845355421e-24}, {20, 35, 0.30629316876232e-12},
    {20, 48, -0.42002467698208e-5}, {21, 21, -0.59056029685639e-25},
    {22, 53, 0.37826947613457e-5},  {23, 39, -0.12768608934681e-14},
    {24, 26, 0.73087610595061e-28}, {24, 40, 0.55414715350778e-16},
    {24, 58, -0.94369707241210e-6},
}};

// ---- Region 3: dimensionless Helmholtz free energy
// phi = n1 ln(delta) + sum n delta^I tau^J, delta = rho / 322 kg/m3,
// tau = 647.096 K / T.
constexpr double kRegion3Log = 0.10658070028513e1;
constexpr std::array<Term, 39> kRegion3{{
    {0, 0, -0.15732845290239e2},   {0, 1, 0.20944396974307e2},    {0, 2, -0.76867707878716e1},
    {0, 7, 0.26185947787954e1},    {0, 10, -0.28080781148620e1},  {0, 12, 0.12053369696517e1},
    {0, 23, -0.84566812812502e-2}, {1, 2, -0.12654315477714e1},   {1, 6, -0.11524407806681e1},
    {1, 15, 0.88521043984318},     {1, 17, -0.64207765181607},    {2, 0, 0.38493460186671},
    {2, 2, -0.85214708824206},     {2, 6, 0.48972281541877e1},    {2, 7, -0.30502617256965e1},
    {2, 22, 0.39420536879154e-1},  {2, 26, 0.12558408424308},     {3, 0, -0.27999329698710},
    {3, 2, 0.13899799569460e1},    {3, 4, -0.20189915023570e1},   {3, 16, -0.82147637173963e-2},
    {3, 26, -0.47596035734923},    {4, 0, 0.43984074473500e-1},   {4, 2, -0.44476435428739},
    {4, 4, 0.90572070719733},      {4, 26, 0.70522450087967},     {5, 1, 0.10770512626332},
    {5, 3, -0.32913623258954},     {5, 26, -0.50871062041158},    {6, 0, -0.22175400873096e-1},
    {6, 2, 0.94260751665092e-1},   {6, 26, 0.16436278447961},     {7, 2, -0.13503372241348e-1},
    {8, 26, -0.14834345352472e-1}, {9, 2, 0.57922953628084e-3},   {9, 26, 0.32308904703711e-2},
    {10, 0, 0.80964802996215e-4},  {10, 1, -0.16557679795037e-3}, {11, 26, -0.44923899061815e-4},
}};

// ---- Region 4: saturation line.
constexpr std::array<double, 11> kSat{
    0.0,  // the coefficients are numbered from 1
    0.11670521452767e4,
    -0.72421316703206e6,
    -0.17073846940092e2,
    0.12020824702470e5,
    -0.32325550322333e7,
    0.14915108613530e2,
    -0.48232657361591e4,
    0.40511340542057e6,
    -0.23855557567849,
    0.65017534844798e3,
};

// ---- Boundary between regions 2 and 3 (a quadratic p(T)).
constexpr std::array<double, 6> kB23{
    0.0,
    0.34805185628969e3,
    -0.11671859879975e1,
    0.10192970039326e-2,
    0.57254459862746e3,
    0.13918839778870e2,
};

double kelvin(double t_c) {
    return t_c + kKelvin;
}
double celsius(double t_k) {
    return t_k - kKelvin;
}

// The state reports the temperature exactly as the caller gave it, not as it
// comes back from kelvin (t + 273.15 - 273.15 can differ in the last bit).
State withCelsius(State s, double t_c) {
    s.t_c = t_c;
    return s;
}

// Saturation pressure, MPa, at T (K), no range check.
double psat(double t) {
    const double th = t + kSat[9] / (t - kSat[10]);
    const double a = th * th + kSat[1] * th + kSat[2];
    const double b = kSat[3] * th * th + kSat[4] * th + kSat[5];
    const double c = kSat[6] * th * th + kSat[7] * th + kSat[8];
    const double x = 2.0 * c / (-b + std::sqrt(b * b - 4.0 * a * c));
    return x * x * x * x;
}

// Saturation temperature, K, at p (MPa), no range check.
double tsat(double p) {
    const double beta = std::sqrt(std::sqrt(p));
    const double e = beta * beta + kSat[3] * beta + kSat[6];
    const double f = kSat[1] * beta * beta + kSat[4] * beta + kSat[7];
    const double g = kSat[2] * beta * beta + kSat[5] * beta + kSat[8];
    const double d = 2.0 * g / (-f - std::sqrt(f * f - 4.0 * e * g));
    const double s = kSat[10] + d;
    return (s - std::sqrt(s * s - 4.0 * (kSat[9] + kSat[10] * d))) / 2.0;
}

double pB23(double t) {
    return kB23[1] + kB23[2] * t + kB23[3] * t * t;
}

// Ends of the saturation line: the pressures at 0 °C and at the critical
// temperature (the latter within rounding of 22.064 MPa, and accepted, so that
// saturationTemperature takes every value saturationPressure returns).
double minSatPressure() {
    static const double p = psat(kKelvin);
    return p;
}
double maxSatPressure() {
    static const double p = std::fmax(kCriticalPressureMPa, psat(kTc));
    return p;
}

void requirePressure(double p_mpa) {
    if (!(p_mpa > 0.0 && p_mpa <= 100.0)) outOfRange("pressure (MPa)", p_mpa);
}

void requireTemperature(double t_c) {
    if (!(t_c >= 0.0 && t_c <= 800.0)) outOfRange("temperature (°C)", t_c);
}

State region1(double p, double t) {
    const double pi = p / 16.53;
    const double tau = 1386.0 / t;
    const Powers<-1, 32> a(7.1 - pi);
    const Powers<-42, 17> b(tau - 1.222);
    double g = 0.0, g_pi = 0.0, g_tau = 0.0;
    for (const Term& c : kRegion1) {
        g += c.n * a[c.i] * b[c.j];
        g_pi -= c.n * c.i * a[c.i - 1] * b[c.j];
        g_tau += c.n * a[c.i] * c.j * b[c.j - 1];
    }
    const double rt = kR * t;
    return State{
        p, celsius(t), rt * tau * g_tau, kR * (tau * g_tau - g), rt * pi * g_pi / (p * 1000.0), 1};
}

State region2(double p, double t) {
    const double pi = p / 1.0;
    const double tau = 540.0 / t;
    const Powers<-6, 3> tp(tau);
    double g0 = rounded::log(pi), g0_tau = 0.0;
    for (const Term& c : kRegion2Ideal) {
        g0 += c.n * tp[c.j];
        g0_tau += c.n * c.j * tp[c.j - 1];
    }
    const double g0_pi = 1.0 / pi;
    const Powers<-1, 24> a(pi);
    const Powers<-1, 58> b(tau - 0.5);
    double gr = 0.0, gr_pi = 0.0, gr_tau = 0.0;
    for (const Term& c : kRegion2Residual) {
        gr += c.n * a[c.i] * b[c.j];
        gr_pi += c.n * c.i * a[c.i - 1] * b[c.j];
        gr_tau += c.n * a[c.i] * c.j * b[c.j - 1];
    }
    const double rt = kR * t;
    return State{p,
                 celsius(t),
                 rt * tau * (g0_tau + gr_tau),
                 kR * (tau * (g0_tau + gr_tau) - (g0 + gr)),
                 rt * pi * (g0_pi + gr_pi) / (p * 1000.0),
                 2};
}

State region3Density(double rho, double t) {
    const double delta = rho / kCriticalDensity;
    const double tau = kTc / t;
    const Powers<-1, 11> a(delta);
    const Powers<-1, 26> b(tau);
    double phi = kRegion3Log * rounded::log(delta);
    double d_phi_d = kRegion3Log;  // delta * phi_delta
    double phi_t = 0.0;
    for (const Term& c : kRegion3) {
        const double term = c.n * a[c.i] * b[c.j];
        phi += term;
        d_phi_d += c.i * term;
        phi_t += c.n * a[c.i] * c.j * b[c.j - 1];
    }
    const double rt = kR * t;
    const double p = rho * rt * d_phi_d / 1000.0;
    return State{p,         celsius(t), rt * (tau * phi_t + d_phi_d), kR * (tau * phi_t - phi),
                 1.0 / rho, 3};
}

// Region-3 pressure p (MPa) and its slope dp/drho (MPa per kg/m3) on one
// isotherm. With A = delta*phi_delta and B = 2*delta*phi_delta +
// delta^2*phi_deltadelta, p = rho R T A and dp/drho = R T B; both sums need only
// non-negative powers of delta.
struct Isotherm {
    double t, tau_pows[27];

    explicit Isotherm(double t_k) : t(t_k) {
        const Powers<0, 26> b(kTc / t_k);
        for (int k = 0; k <= 26; ++k) tau_pows[k] = b[k];
    }

    struct Point {
        double p, dpdrho;
    };

    Point at(double rho) const {
        const Powers<0, 11> a(rho / kCriticalDensity);
        double sa = kRegion3Log, sb = kRegion3Log;
        for (const Term& c : kRegion3) {
            const double term = c.n * a[c.i] * tau_pows[c.j];
            sa += c.i * term;
            sb += c.i * (c.i + 1) * term;
        }
        const double rt = kR * t / 1000.0;
        return {rho * rt * sa, rt * sb};
    }
};

// Density search range of region 3, kg/m3. Region 3 states lie between about
// 110 and 770 kg/m3. Between 350 and 600 °C the isotherms rise from 1 kg/m3 up
// to past 800 kg/m3 (where p > 100 MPa) apart from the one unstable loop below
// the critical temperature; far above that density the polynomial turns down
// (at 600 °C its pressure peaks near 810 kg/m3) and the search must not go there.
constexpr double kRhoMin = 1.0;
constexpr double kRhoMax = 800.0;
constexpr double kRegion3MaxTemperatureC = 600.0;
constexpr int kMaxSteps = 200;

[[noreturn]] void noRoot(double p, double t) {
    throw std::domain_error("if97: no region-3 density at " + std::to_string(p) + " MPa, " +
                            std::to_string(celsius(t)) + " °C");
}

// Root of p(rho) = p on [lo, hi], where p(lo) < p <= p(hi) and the isotherm
// rises on the whole interval: Newton steps, replaced by bisection whenever a
// step leaves the bracket, so it always converges.
double refineRoot(const Isotherm& iso, double p, double lo, double hi) {
    double x = 0.5 * (lo + hi);
    for (int step = 0; step < kMaxSteps; ++step) {
        const Isotherm::Point q = iso.at(x);
        const double f = q.p - p;
        if (f == 0.0) return x;
        if (f < 0.0) {
            lo = x;
        } else {
            hi = x;
        }
        double next = (q.dpdrho > 0.0) ? x - f / q.dpdrho : 0.5 * (lo + hi);
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        if (std::fabs(next - x) <= 1e-15 * x || hi - lo <= 1e-15 * hi) return next;
        x = next;
    }
    return x;
}

enum class Branch { Liquid, Vapour };

// Outcome of a search on one branch of an isotherm: the root, or, when the
// branch does not reach p, the density where the branch ends (its spinodal).
struct BranchRoot {
    bool found;
    double rho;
};

// Root of p(rho) = p on one branch of the region-3 isotherm at T. Below the
// critical temperature the isotherm has an unstable loop (dp/drho <= 0) around
// the critical density: the liquid branch rises from the loop's upper end, the
// vapour branch rises up to its lower one. The search bisects on the sign of
// dp/drho and of p(rho) - p together until it holds a point of the wanted branch
// on the far side of p, then refines inside that monotone stretch. Where the
// isotherm has no loop (at and above the critical temperature) both branches
// are the whole isotherm.
BranchRoot branchRoot(const Isotherm& iso, double p, Branch branch) {
    if (!(p > iso.at(kRhoMin).p && p <= iso.at(kRhoMax).p)) return {false, 0.0};
    if (iso.at(kCriticalDensity).dpdrho > 0.0) return {true, refineRoot(iso, p, kRhoMin, kRhoMax)};
    if (branch == Branch::Liquid) {
        // a inside the loop, b on the liquid branch with p(b) >= p.
        double a = kCriticalDensity, b = kRhoMax;
        for (int step = 0; step < kMaxSteps && b - a > 1e-13 * b; ++step) {
            const double m = 0.5 * (a + b);
            const Isotherm::Point q = iso.at(m);
            if (q.dpdrho <= 0.0) {
                a = m;
            } else if (q.p >= p) {
                b = m;
            } else {
                return {true, refineRoot(iso, p, m, b)};
            }
        }
        return {false, b};
    }
    // a on the vapour branch with p(a) < p, b inside the loop.
    double a = kRhoMin, b = kCriticalDensity;
    for (int step = 0; step < kMaxSteps && b - a > 1e-13 * b; ++step) {
        const double m = 0.5 * (a + b);
        const Isotherm::Point q = iso.at(m);
        if (q.dpdrho <= 0.0) {
            b = m;
        } else if (q.p < p) {
            a = m;
        } else {
            return {true, refineRoot(iso, p, a, m)};
        }
    }
    return {false, a};
}

// Region-3 state at (p, T): the liquid-like root at and above the saturation
// pressure, the vapour-like one below it. Within about 3e-5 K of the critical
// temperature the loop of the region-3 isotherm is so small that the
// saturation-line pressure (which agrees with region 3 only to about 1e-9 MPa
// there) can lie just past the end of the wanted branch; the other branch then
// holds the only mechanically stable root.
State region3PT(double p, double t) {
    const Isotherm iso(t);
    const Branch wanted = (t >= kTc || p >= psat(t)) ? Branch::Liquid : Branch::Vapour;
    BranchRoot r = branchRoot(iso, p, wanted);
    if (!r.found)
        r = branchRoot(iso, p, wanted == Branch::Liquid ? Branch::Vapour : Branch::Liquid);
    if (!r.found) noRoot(p, t);
    State s = region3Density(r.rho, t);
    s.p_mpa = p;  // the pressure asked for, not the one the root reproduces
    return s;
}

// One saturated phase in region 3 at p = psat(T). Where the saturation
// pressure lies a hair past the end of the branch (the mismatch above), the
// branch end is the nearest state of that phase.
State region3Saturated(const Isotherm& iso, double p, Branch branch) {
    const BranchRoot r = branchRoot(iso, p, branch);
    if (!r.found && !(r.rho > 0.0 && std::fabs(iso.at(r.rho).p - p) <= 1e-7)) noRoot(p, iso.t);
    return region3Density(r.rho, iso.t);
}

// Saturated states at t_c and p = psat(t) or t = tsat(p), inside the range.
SatState saturation(double p, double t_c) {
    const double t = kelvin(t_c);
    State liq{}, vap{};
    if (t_c <= kRegion3MinTemperatureC) {
        liq = region1(p, t);
        vap = region2(p, t);
    } else if (t < kTc) {
        const Isotherm iso(t);
        liq = region3Saturated(iso, p, Branch::Liquid);
        vap = region3Saturated(iso, p, Branch::Vapour);
    } else {
        liq = vap = region3Density(kCriticalDensity, kTc);
    }
    return SatState{p,           t_c,         liq.h_kjkg, vap.h_kjkg,
                    liq.s_kjkgK, vap.s_kjkgK, liq.v_m3kg, vap.v_m3kg};
}

}  // namespace

double saturationPressure(double t_c) {
    if (!(t_c >= 0.0 && t_c <= kCriticalTemperatureC))
        outOfRange("saturation temperature (°C)", t_c);
    return psat(kelvin(t_c));
}

double saturationTemperature(double p_mpa) {
    if (!(p_mpa >= minSatPressure() && p_mpa <= maxSatPressure())) {
        outOfRange("saturation pressure (MPa)", p_mpa);
    }
    return celsius(tsat(p_mpa));
}

double boundary23Pressure(double t_c) {
    if (!(t_c >= kRegion3MinTemperatureC && t_c <= 590.0))
        outOfRange("2/3 boundary temperature (°C)", t_c);
    return pB23(kelvin(t_c));
}

double boundary23Temperature(double p_mpa) {
    if (!(p_mpa >= pB23(kRegion3MinT) && p_mpa <= 100.0))
        outOfRange("2/3 boundary pressure (MPa)", p_mpa);
    return celsius(kB23[4] + std::sqrt((p_mpa - kB23[5]) / kB23[3]));
}

State liquid(double p_mpa, double t_c) {
    requirePressure(p_mpa);
    requireTemperature(t_c);
    return withCelsius(region1(p_mpa, kelvin(t_c)), t_c);
}

State vapour(double p_mpa, double t_c) {
    requirePressure(p_mpa);
    requireTemperature(t_c);
    return withCelsius(region2(p_mpa, kelvin(t_c)), t_c);
}

State fromDensity(double rho_kgm3, double t_c) {
    if (!(rho_kgm3 > 0.0 && rho_kgm3 <= 1100.0)) outOfRange("density (kg/m3)", rho_kgm3);
    requireTemperature(t_c);
    return withCelsius(region3Density(rho_kgm3, kelvin(t_c)), t_c);
}

State region3(double p_mpa, double t_c) {
    requirePressure(p_mpa);
    if (!(t_c >= kRegion3MinTemperatureC && t_c <= kRegion3MaxTemperatureC)) {
        outOfRange("region-3 temperature (°C)", t_c);
    }
    return withCelsius(region3PT(p_mpa, kelvin(t_c)), t_c);
}

State pt(double p_mpa, double t_c) {
    requirePressure(p_mpa);
    requireTemperature(t_c);
    const double t = kelvin(t_c);
    State s{};
    if (t_c <= kRegion3MinTemperatureC) {
        s = (p_mpa >= psat(t)) ? region1(p_mpa, t) : region2(p_mpa, t);
    } else if (p_mpa <= pB23(t)) {
        s = region2(p_mpa, t);
    } else {
        s = region3PT(p_mpa, t);
    }
    return withCelsius(s, t_c);
}

SatState saturation_T(double t_c) {
    return saturation(saturationPressure(t_c), t_c);
}

SatState saturation_p(double p_mpa) {
    return saturation(p_mpa, saturationTemperature(p_mpa));
}

}  // namespace steamcalc::if97
