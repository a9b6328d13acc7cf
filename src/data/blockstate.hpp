#pragma once
// BLOCKSTATE: the state of every grid block.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct BlockStateGroup {
  // Component and equation-of-state mixing sums.
  Array<double, 2> AMIX;   ///< mixture attraction parameter of each HC phase, (NBM,NPM), mixing-sum routine
  Array<double, 2> BMIX;   ///< mixture covolume [ft3/lb-mole], (NBM,NPM), mixing-sum routine
  Array<double, 2> CMIX;   ///< mixture volume shift [ft3/lb-mole], (NBM,NPM), mixing-sum routine
  Array<double, 2> AAM;    ///< dimensionless attraction AMIX P/(RT)^2, (NBM,NPM), mixing-sum routine
  Array<double, 2> BBM;    ///< dimensionless covolume BMIX P/(RT), (NBM,NPM), mixing-sum routine
  Array<double, 2> CCM;    ///< dimensionless volume shift CMIX P/(RT), (NBM,NPM), mixing-sum routine
  Array<double, 3> ASUM;   ///< per-component attraction sums over AIJ, (NBM,NPM,NCM), mixing-sum routine
  Array<double, 3> ASUMD;  ///< per-component sums over AIJD, (NBM,NPM,NCM), mixing-sum routine

  // Block phase state.
  Array<int, 1> NPHBLK;     ///< phases present counting the aqueous slot (2, 3, 4), (NBM), flash
  Array<int, 1> IFLASH;     ///< 1 = full flash path this step, 0 = single-phase shortcut, (NBM), phase steps
  Array<int, 1> IPHIND;     ///< phase-state code: present phases as digits (13, 123 ...), (NBM), rel-perm
  Array<int, 2> IPHASE;     ///< flag: phase p present, (NBM,NPM), saturation routines
  Array<int, 2> IZPRES;     ///< flag: HC component present, (NBM,NCM), saturation routines
  Array<int, 3> IXPRES;     ///< flag: component present in phase p, (NBM,NPM,NCM), saturation routines
  Array<double, 2> SAT;     ///< phase saturation [fraction of pore volume], (NBM,NPM), saturation routine
  Array<double, 2> DSAT;    ///< change of SAT over the last step, new minus old, (NBM,NPM), saturations
  Array<double, 2> DENM;    ///< phase molar density [lb-mole/ft3], (NBM,NPM), density routine
  Array<double, 2> DENMAS;  ///< phase mass density [lbm/ft3], (NBM,NPM), density routine
  Array<double, 2> VISCPH;  ///< phase viscosity [cp], (NBM,NPM), viscosity routine chosen by IVISC
  Array<double, 2> RELPRM;  ///< phase relative permeability [fraction], (NBM,NPM), model chosen by IPERM
  Array<double, 2> IFTPH;   ///< interfacial tension by phase pair [dynes/cm], (NBM,NPM), IFT routines
  Array<double, 2> PCAP;  ///< capillary pressure by phase pair [psi] (column 2: print buffer), (NBM,NPM), PC
  Array<int, 3> IUPW;     ///< upstream block of the +y, +z, +x faces (1, 2, 3), (NBM,NPM,3), upstream
  Array<int, 3>
      face_at_rest;  ///< 1 where the face's potential difference (grid type 50: driving force) was exactly 0
                     ///< when IUPW was set, else 0, (NBM,NPM,3), UPSTREAM_CLEAR, UPSTREAM_G50

  // Pressure, pore volume and pressure system.
  Array<double, 1> PRES;   ///< block pressure of the oleic phase [psia], (NBM), initial state, linear solver
  Array<double, 1> DPRES;  ///< pressure change of the last solve, new minus old [psi], (NBM), linear solvers
  Array<double, 1> PORP;   ///< porosity at the current pressure, (NNODM; NOE for 20, 30), porosity update
  Array<double, 1> PV;     ///< pore volume [ft3], (NBM), transmissibility set-up, porosity update

  // Compositions, phase amounts and component moles.
  Array<double, 2> OMFR;    ///< overall mole fraction of each HC component, water excluded, (NBM,NCM), ZCOMP
  Array<double, 3> XPH;     ///< mole fraction of component k in phase p, (NBM,NPM,NCM), flash
  Array<double, 2> PHMFR;   ///< phase mole fraction of each HC phase, (NBM,NPM), flash
  Array<double, 2> ZFACT;   ///< compressibility factor of each HC phase, (NBM,NPM), flash
  Array<double, 1> BMOLES;  ///< moles in the block [lb-mole], (NBM), balance set-up, cumulative totals
  Array<double, 2> PMOLES;  ///< moles in each phase [lb-mole], (NBM,NPM), balance set-up, cumulative totals
  Array<double, 2> TNK;     ///< moles of each component, water last [lb-mole], (NBM,NCM1), ZCOMP
  Array<double, 2> DTNK;    ///< net rate of change of TNK [lb-mole/day], (NBM,NCM1), component balances
  Array<double, 1> VT;      ///< total fluid volume of the block [ft3], (NBM), fluid-volume routine

  // Interblock flow terms.
  Array<double, 2> TFACEX;  ///< flux coefficient, +x face [lb-mole/(day psi)], (NBM,NPM), flux coefficients
  Array<double, 2> TFACEY;  ///< flux coefficient, +y face [lb-mole/(day psi)], (NBM,NPM), flux coefficients
  Array<double, 2> TFACEZ;  ///< flux coefficient, +z face [lb-mole/(day psi)], (NBM,NPM), flux coefficients
  Array<double, 2> DPOTX;   ///< capillary-gravity potential difference, +x [psi], (NBM,NPM), DPOT_CART
  Array<double, 2> DPOTY;   ///< capillary-gravity potential difference, +y [psi], (NBM,NPM), DPOT_CART
  Array<double, 2> DPOTZ;   ///< capillary-gravity potential difference, +z [psi], (NBM,NPM), DPOT_CART
  Array<double, 2> DPHIX;   ///< potential difference, neighbour minus block, +x [psi], (NBM,NPM), potentials
  Array<double, 2> DPHIY;   ///< potential difference, neighbour minus block, +y [psi], (NBM,NPM), potentials
  Array<double, 2> DPHIZ;   ///< potential difference, neighbour minus block, +z [psi], (NBM,NPM), potentials
  Array<double, 3> XUPX;    ///< face mole fraction at the +x face, (NBM,NPM,NCM1), upstream selection
  Array<double, 3> XUPY;    ///< face mole fraction at the +y face, (NBM,NPM,NCM1), upstream selection
  Array<double, 3> XUPZ;    ///< face mole fraction at the +z face, (NBM,NPM,NCM1), upstream selection
  Array<double, 2> FACEVX;  ///< face rel. perm., then mobility [1/cp], +x, (NBM,NPM), upstream selection
  Array<double, 2> FACEVY;  ///< face rel. perm., then mobility [1/cp], +y, (NBM,NPM), upstream selection
  Array<double, 2> FACEVZ;  ///< face rel. perm., then mobility [1/cp], +z, (NBM,NPM), upstream selection
  Array<double, 2> PVEL3;   ///< phase face flux factor in x [psi/cp], (NBM,NPM; NOE,NPM for 20, 30), fluxes
  Array<double, 2> PVEL2;   ///< phase face flux factor in y [psi/cp], (NBM,NPM; NOE,NPM for 20, 30), fluxes
  Array<double, 2> PVEL1;   ///< phase face flux factor in z [psi/cp], (NBM,NPM; NOE,NPM for 30), fluxes

  // Volume-derivative arrays.
  Array<double, 2> VBAR;       ///< dVT/dN of component k at fixed pressure [ft3/lb-mole], (NBM,NCM1), DERCVT
  Array<double, 2> DZDN;       ///< composition derivative of Z per packed slot, (NBPM1,NCM), EOS_Z_DERIV
  Array<double, 3> DLNPHIDN1;  ///< ln-fugacity composition derivatives, (NBM,NCM,NCM), EOS_LNPHI_DERIV
  Array<double, 3> DLNPHIDN2;  ///< ln-fugacity composition derivatives, (NBM,NCM,NCM), EOS_LNPHI_DERIV
  Array<double, 3> DLNPHIDN3;  ///< ln-fugacity composition derivatives, (NBM,NCM,NCM), EOS_LNPHI_DERIV
  Array<double, 1> DVTDP;      ///< dVT/dP at fixed moles [ft3/psi], (NBM), DERCVT
  Array<double, 1> DZDP;       ///< pressure derivative of Z per packed phase slot, (NBPM1), EOS_Z_DERIV
  Array<double, 2> DLNPHIDP;   ///< d ln phi/dP per packed slot, (NBPM1,NCM), EOS_LNPHI_DERIV
  Array<double, 2> dsat_dp;    ///< dSAT(i,p)/dP at fixed component moles, water included, with the phase
                               ///< split held at equilibrium, at the state of the start of the step [1/psi];
                               ///< formed in the blocks of answer_blocks only, 0 there in a block with
                               ///< fewer than two hydrocarbon phases or an indefinite Hessian, (NBM,NPM),
                               ///< DERCVT
  // The blocks whose well terms answer the block pressure: the completion blocks of the producers of
  // the step, the only blocks where dsat_dp and dkr_dp are formed and read, answer_blocks.
  Array<int, 1>
      answer_blocks;  ///< block numbers of the list, in the order first met [-], (NBM), answer_blocks
  Array<int, 1> answer_entry;  ///< position of block i in answer_blocks, 0 for a block not in it [-],
                               ///< (NBM), answer_blocks
  int answer_count = 0;        ///< blocks in answer_blocks, answer_blocks

  // Per-block scratch vectors. Shared by many routines; none carries a value from one routine to
  // another, so no routine may call another that uses the same vector while it still needs its values.
  Array<double, 1> BWORK1;   ///< general per-block scratch vector, (NBM), written by its users
  Array<double, 1> BWORK2;   ///< general per-block scratch vector, (NBM), written by its users
  Array<double, 1> BWORK3;   ///< general per-block scratch vector, (NBM), written by its users
  Array<double, 1> BWORK4;   ///< general per-block scratch vector, (NBM), written by its users
  Array<double, 1> BWORKRP;  ///< scratch of the relative-permeability, capillary-pressure, IFT, polymer and
                             ///< potential routines, (NBB), written by its users
  Array<double, 1> BWORK5;   ///< scratch of the polymer, pressure-solve, IFT, vector-flash, viscosity and
                             ///< solubility routines, (NBB), written by its users
  Array<double, 2> PWORK1;   ///< per-block, per-phase scratch (IFT, capillary number, dispersion, foam
                             ///< velocities, viscosity), (NBM, NPM), written by its users
  Array<double, 2> PWORK2;   ///< per-block, per-phase scratch of the relative-permeability models and the
                             ///< dispersion routines, (NBM, NPM), written by its users
  // The slopes of the relative-permeability model that the stability limit of the explicit step reads,
  // and the storage of its probes of the model, stable_step.
  Array<double, 3> kr_slope;  ///< d RELPRM(i,p) / d SAT(i,q), the reference phase giving up what q gains [-],
                              ///< (NBM,NPM,NPM), stable_step
  Array<double, 3> kr_probe_up;   ///< RELPRM(i,p) at the probe of phase q above its saturation [-],
                                  ///< (NBM,NPM,NPM), stable_step
  Array<double, 3> slope_width;   ///< saturation step of the probe of phase q above (1) and below (2) its
                                  ///< saturation [-], (NBM,NPM,2), stable_step
  Array<double, 2> probe_sat;     ///< saturations of the block as the probes found them [-], (NBM,NPM),
                                  ///< stable_step, relperm_pressure_slopes
  Array<double, 2> probe_relprm;  ///< relative permeabilities as the probes found them [-], (NBM,NPM),
                                  ///< stable_step, relperm_pressure_slopes
  Array<double, 2> probe_pcap;    ///< capillary pressures as the probes found them [psi], (NBM,NPM),
                                  ///< stable_step, relperm_pressure_slopes
  Array<double, 1> probe_path;  ///< the hysteresis path state as the probes found it, its bytes, then SGMAXLS
                                ///< and IRPMROW (sized at the first probe), stable_step,
                                ///< relperm_pressure_slopes
  Array<int, 1> probe_ref;      ///< reference phase of each block in its probes (0: none), (NBM), stable_step
  Array<double, 1> vol_out;     ///< fluid volume leaving each block per day through its faces and producing
                                ///< completions in the last step [ft3/day], (NBM), explicit_outflow
  // The answer of the relative permeabilities to the block pressure at fixed moles, for the well terms,
  // and the storage of its probes of the model, relperm_pressure_slopes.
  Array<double, 2> dkr_dp;   ///< d RELPRM(i,p)/dP along dsat_dp: the answer of the relative permeability the
                             ///< well terms read beside VISCPH (foam included) to the pressure [1/psi],
                             ///< (NBM,NPM), formed in the blocks of answer_blocks, 0 there where dsat_dp
                             ///< is 0, relperm_pressure_slopes
  Array<double, 2> dkr_dir;  ///< the saturations' answer to the pressure along which dkr_dp is taken: dsat_dp
                             ///< and the part of the producers' stream that leaves with the pressure change
                             ///< [1/psi], (NBM,NPM), formed in the blocks of answer_blocks where dsat_dp is
                             ///< not 0, relperm_pressure_slopes
  Array<double, 2> answer_stream;  ///< each phase's part of the producers' stream from the a-th block of
                                   ///< answer_blocks: the sum over its producer completions of WI kr/mu,
                                   ///< times the drawdown at a pressure producer [WI/cp, WI psi/cp],
                                   ///< (NBM,NPM), relperm_pressure_slopes
  Array<double, 1> answer_stream_total;  ///< the sum of answer_stream over the phases, in the order its
                                         ///< terms are met (NBM), relperm_pressure_slopes
  Array<double, 3> dkr_probe;  ///< RELPRM(i,p) as the well terms read it a probe step along dsat_dp above
                               ///< (1) and below (2) [-], (NBM,NPM,2), relperm_pressure_slopes
  Array<double, 2> dkr_width;  ///< saturation step of the probe along the unit direction of dsat_dp above (1)
                               ///< and below (2) of the blocks of answer_blocks, 0 where not probed [-],
                               ///< (NBM,2), relperm_pressure_slopes
};

extern BlockStateGroup BLOCKSTATE;

}  // namespace mrx
