#pragma once
// DISPERSION: physical dispersion and diffusion.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct DispersionGroup {
  // Diffusion and dispersivity data.
  Array<double, 2> DIFFM;   ///< diffusion coefficient of component i in phase p over TAU, (NPM,NCM1), deck
  Array<double, 1> ALPHAL;  ///< longitudinal dispersivity of each phase [ft] ("ALPHAL"), (NPM), deck reader
  Array<double, 1> ALPHAT;  ///< transverse dispersivity of each phase [ft] ("ALPHAT"), (NPM), deck reader

  // Dispersion work arrays.
  int MDISP = 0;  ///< physical-dispersion option: 0 none, > 0 the dispersion variant run each step, set by
                  ///< the reservoir reader
  double BETAL =
      0.0;  ///< exponent of the scale-dependent longitudinal dispersivity [1/ft], set by the reservoir reader
  double BETAT =
      0.0;  ///< exponent of the scale-dependent transverse dispersivity [1/ft], set by the reservoir reader
  double ALMAX = 0.0;  ///< cap on the effective longitudinal dispersivity [ft], set by the reservoir reader
  double ATMAX = 0.0;  ///< cap on the effective transverse dispersivity [ft], set by the reservoir reader
  Array<double, 2> DISPFLX;  ///< net dispersive and diffusive flux of each component into each block (water
                             ///< last) [lb-mole/day], (NBM, NCM1), set by DISPERSION_CART, DISP_FLUX_G20
  Array<double, 1> DFLUXX;   ///< dispersive flux density of the component being processed through the +x face
                             ///< [lb-mole/(day ft2)], (NBM), set by the dispersion routines
  Array<double, 1>
      DFLUXY;  ///< the same through the +y face [lb-mole/(day ft2)], (NBM), set by the dispersion routines
  Array<double, 1>
      DFLUXZ;  ///< the same through the +z face [lb-mole/(day ft2)], (NBM), set by the dispersion routines
  Array<double, 2> DVELX;  ///< Darcy velocity of each phase through the +x face, PVEL3 TX/(DYB DZB) [ft/day],
                           ///< (NBM, NPM), set by DISP_COEF, DISPERSION_CART, FOAM_VELOCITIES
  Array<double, 2> DVELY;  ///< Darcy velocity through the +y face, PVEL2 TY/(DZB DXB) [ft/day], (NBM, NPM),
                           ///< set by DISP_COEF, DISPERSION_CART, FOAM_VELOCITIES
  Array<double, 2> DVELZ;  ///< Darcy velocity through the +z face, PVEL1 TZ/(DXB DYB) [ft/day], (NBM, NPM),
                           ///< set by DISP_COEF, DISPERSION_CART, FOAM_VELOCITIES
  Array<double, 2> DSP11;  ///< dispersion coefficient of each phase in the flux through the +x face, applied
                           ///< to the x gradient [ft2/day], (NBM, NPM), set by DISP_COEF, DISPERSION_CART
  Array<double, 2> DSP12;  ///< dispersion coefficient of each phase in the flux through the +x face, applied
                           ///< to the y gradient [ft2/day], (NBM, NPM), set by DISP_COEF, DISPERSION_CART
  Array<double, 2> DSP13;  ///< dispersion coefficient of each phase in the flux through the +x face, applied
                           ///< to the z gradient [ft2/day], (NBM, NPM), set by DISP_COEF, DISPERSION_CART
  Array<double, 2> DSP21;  ///< dispersion coefficient of each phase in the flux through the +y face, applied
                           ///< to the x gradient [ft2/day], (NBM, NPM), set by DISP_COEF, DISPERSION_CART
  Array<double, 2> DSP22;  ///< dispersion coefficient of each phase in the flux through the +y face, applied
                           ///< to the y gradient [ft2/day], (NBM, NPM), set by DISP_COEF, DISPERSION_CART
  Array<double, 2> DSP23;  ///< dispersion coefficient of each phase in the flux through the +y face, applied
                           ///< to the z gradient [ft2/day], (NBM, NPM), set by DISP_COEF, DISPERSION_CART
  Array<double, 2> DSP31;  ///< dispersion coefficient of each phase in the flux through the +z face, applied
                           ///< to the x gradient [ft2/day], (NBM, NPM), set by DISP_COEF, DISPERSION_CART
  Array<double, 2> DSP32;  ///< dispersion coefficient of each phase in the flux through the +z face, applied
                           ///< to the y gradient [ft2/day], (NBM, NPM), set by DISP_COEF, DISPERSION_CART
  Array<double, 2> DSP33;  ///< dispersion coefficient of each phase in the flux through the +z face, applied
                           ///< to the z gradient [ft2/day], (NBM, NPM), set by DISP_COEF, DISPERSION_CART

  // Dispersion arrays.
  Array<double, 2> DISPEL;  ///< effective longitudinal dispersivity per block and phase ("EFFECTIVE
                            ///< DISPERSITIVITY (FT)") [ft], (NBM, NPM; NOE, NPM for grid types 20, 30), set
                            ///< by DISPERSION_CART, DISP_COEF, DISP_VEL_UG, DISPERSION_G20
  Array<double, 2> DISPET;  ///< effective transverse dispersivity per block and phase [ft], (NBM, NPM; NOE,
                            ///< NPM for grid types 20, 30), set as DISPEL
  // Element dispersion of grid type 20, allocated by READ_UG20_MESH.
  Array<double, 3> DXXEL;  ///< xx component of the dispersion tensor of component k in phase p in element e
                           ///< [ft2/day], at (e, p, k), (NOE, NPM, NCM), DISPERSION_G20
  Array<double, 3> DXYEL;  ///< xy component, likewise, DISPERSION_G20
  Array<double, 3> DYXEL;  ///< yx component, likewise, DISPERSION_G20
  Array<double, 3> DYYEL;  ///< yy component, likewise, DISPERSION_G20
  Array<double, 5> DG1;    ///< coefficient of the vertex value at local vertex a in the dispersive rate into
                         ///< the sub-control volume of local vertex b through interface b [ft3/day per unit],
                         ///< at (e, b, a, p, k), (NOE, 4, 4, NPM, NCM), UG20_DISP_ELEM
  Array<double, 5> DG2;  ///< the same through interface b - 1 (n before 1), at (e, b, a, p, k), (NOE, 4, 4,
                         ///< NPM, NCM), UG20_DISP_ELEM
  Array<double, 5> ELDFLX;  ///< coefficient of the mole fraction of component k in phase j at local vertex m
                            ///< in the net dispersive rate into the sub-control volume of local vertex i of
                            ///< element e [lb-mole/day], at (k, j, i, m, e), (NC, NP, 4, 4, NOE), grid type
                            ///< 20 with MDISP > 0 (alloc_disp_flux_g20), DISP_FLUX_G20
};

extern DispersionGroup DISPERSION;

}  // namespace mrx
