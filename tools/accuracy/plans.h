#pragma once
// The surveys of the document: which medium and combination over which grid,
// and the working range its summary speaks of.

#include <vector>

#include "tools/accuracy/survey.h"

namespace steamcalc::accuracy {

// Input ranges of the window's fields, and the saturated-steam limits of the
// calculator's own saturation line.
inline constexpr double kMinP = 0.000611, kMaxP = 30;  // MPa
inline constexpr double kMinT = 0.01, kMaxT = 800;     // °C
inline constexpr double kSatMaxP = 22.129;             // MPa
inline constexpr double kSatMaxT = 374.14;             // °C

// Grids: nodes per axis of the maps and of the saturation lines, the dryness
// steps of wet steam, and the close-up of water at high pressures, where the
// calculator admits water above the critical temperature.
inline constexpr int kMapNodes = 200;
inline constexpr int kLineNodes = 400;
inline constexpr double kMinX = 0.005, kMaxX = 0.995;
inline constexpr int kDrynessNodes = 199;   // steps of 0.005
inline constexpr double kCloseUpMinP = 15;  // MPa, evenly spaced up to kMaxP
inline constexpr int kCloseUpNodes = 76;    // steps of 0.2 MPa

// The usual working range of the summary: 0.01 to 20 MPa, away from the
// critical point and from the band where the two saturation lines part.
inline constexpr double kWorkMinP = 0.01, kWorkMaxP = 20;

// The outputs surveyed: of saturated steam besides its T or P, and of a
// single state (superheated steam, water, wet steam).
inline const std::vector<OutputField> kSaturationFields = {
    OutputField::TxtH1out, OutputField::TxtH2out, OutputField::TxtS1out, OutputField::TxtS2out,
    OutputField::TxtV1out, OutputField::TxtV2out, OutputField::TxtRout};
inline const std::vector<OutputField> kStateFields = {OutputField::TxtHout, OutputField::TxtSout,
                                                      OutputField::TxtVout};

struct Surveys {
    Survey saturationByPressure;     // saturated steam, P given
    Survey saturationByTemperature;  // saturated steam, T given
    Survey superheated;              // superheated steam, P,T
    Survey water;                    // water, P,T
    Survey waterCloseUp;             // water, P,T from kCloseUpMinP, P evenly spaced
    Survey wet;                      // wet steam, P,X
};

// The grids of the document: dense enough for maps, small enough to run in
// seconds.
Surveys runSurveys();

// Water given by T and h: each water state of the P,T survey below
// tBelow typed again as its temperature and its IF97 enthalpy (at the typed
// inputs), with how many of them the calculator refuses.
struct Retyped {
    int tried = 0;
    int refused = 0;
};
Retyped retypeWaterByEnthalpy(const Survey& water, double tBelow);

// Whether sample i lies in the working range: by its typed pressure, or for
// saturated steam given by temperature by the IF97 saturation pressure there.
bool inWorkingRange(const Survey& survey, int index);

}  // namespace steamcalc::accuracy
