#include "correlations/calc_error.h"

namespace steamcalc {

void throwCalcError(const char* what, const char* reason) {
    throw CalcError(std::string(what) + ": " + reason);
}

}  // namespace steamcalc
