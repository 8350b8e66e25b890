#pragma once
// The computer-program verification values published with IAPWS-IF97
// (release R7-97(2012), tables 5, 15, 33 and 35), nine significant digits
// each. The unit tests check the module against them, and the accuracy
// document reports how closely the module reproduces them.

namespace steamcalc::if97::check {

// Regions 1 and 2 at (T, p): v in m3/kg, h in kJ/kg, s in kJ/(kg K).
struct RegionPoint {
    int region;
    double t_k, p_mpa, v, h, s;
};
inline constexpr RegionPoint kRegionPoints[] = {
    {1, 300, 3, 0.100215168e-2, 0.115331273e3, 0.392294792},
    {1, 300, 80, 0.971180894e-3, 0.184142828e3, 0.368563852},
    {1, 500, 3, 0.120241800e-2, 0.975542239e3, 0.258041912e1},
    {2, 300, 0.0035, 0.394913866e2, 0.254991145e4, 0.852238967e1},
    {2, 700, 0.0035, 0.923015898e2, 0.333568375e4, 0.101749996e2},
    {2, 700, 30, 0.542946619e-2, 0.263149474e4, 0.517540298e1},
};

// Region 3 at (T, density): p in MPa, h, s.
struct DensityPoint {
    double t_k, rho, p, h, s;
};
inline constexpr DensityPoint kDensityPoints[] = {
    {650, 500, 0.255837018e2, 0.186343019e4, 0.405427273e1},
    {650, 200, 0.222930643e2, 0.237512401e4, 0.485438792e1},
    {750, 500, 0.783095639e2, 0.225868845e4, 0.446971906e1},
};

// The saturation line: p_sat at T (fromT) or T_sat at p.
struct SaturationPoint {
    double t_k, p_mpa;
    bool fromT;
};
inline constexpr SaturationPoint kSaturationPoints[] = {
    {300, 0.353658941e-2, true}, {500, 0.263889776e1, true}, {600, 0.123443146e2, true},
    {0.372755919e3, 0.1, false}, {0.453035632e3, 1, false},  {0.584149488e3, 10, false},
};

}  // namespace steamcalc::if97::check
