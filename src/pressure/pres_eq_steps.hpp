#pragma once
// The stages of the Cartesian pressure assembly shared by PRES_EQ_CART and PRES_EQ_CART_SOL.

namespace mrx {

/// The aqueous forms an assembly takes. Each switch chooses, in its stage, between water alone in the
/// aqueous phase and the components dissolved in it (with the water mole fraction XWAQ).
struct AqueousForms {
  const char* routine;  ///< the assembly's name, for its error blocks
  bool faces;           ///< interblock terms: one term per component 1..NC1 instead of water alone
  bool producer;        ///< pressure-controlled producer: water and dissolved components leave
  bool dispersion;      ///< the aqueous dispersive fluxes enter the right-hand side
};

/// Reset, accumulation, the six interblock passes, then the well and dispersion terms: rows 1..NB of
/// PCOEF (columns 1 to 7) and PRHS.
void assemble_cartesian_pressure(const AqueousForms& forms);

/// The well terms, added to PCOEF(b,4) and PRHS(b) of every completion block by the well's control type.
void add_well_terms(const AqueousForms& forms);

/// The dispersion terms (MDISP > 0), added to PRHS.
void add_dispersion_terms(const AqueousForms& forms);

}  // namespace mrx
