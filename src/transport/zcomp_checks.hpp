#pragma once
// The safeguards of the component-mole update ZCOMP: four fatal checks, each of which scans its whole
// range, reports the last failing entry on "TEST.ECH", rewrites the history report and stops the run,
// and the warning for a negative aqueous amount on "TEST.SOL".
#include "core/array.hpp"

namespace mrx {

/// Check 1 (TNK) or, with `aqueous`, check 2 (TNKW), on the provisional amounts of component k: a block
/// fails when its amount is below -TNKTOL(k) and TNKTOL(k) > EPS10. Returns when none fails.
void check_provisional_amounts(int k, const Array<double, 1>& amount, bool aqueous);

/// Check 3: a block fails when the absolute value of its hydrocarbon total H is below EPS10.
void check_hydrocarbon_totals(const Array<double, 1>& H);

/// Check 4: a block and component fail when OMFR, before its normalisation, is below the
/// single-precision -1.0E-3.
void check_mole_fractions();

/// The two warning lines for a negative updated aqueous amount of component k in block i.
void warn_negative_aqueous_amount(int i, int k);

}  // namespace mrx
