#pragma once
// FOAM: foam model selection and data.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct FoamGroup {
  // Foam data.
  int IFOAM =
      0;  ///< foam model: 0 none, 1 table, 2 mobility-reduction factor, 3 population balance, set by READHC
  int NFOAMT = 0;      ///< tracer that carries the surfactant of the foam model, set by READHC
  int IFOAMX = 0;      ///< foam-existence flag of the run, kept in the store file, set by the foam models
  int NQUA = 0;        ///< qualities of the foam table in use (at most INQUA), set by READHC
  int NCON = 0;        ///< concentrations of the foam table in use (at most INCON), set by READHC
  int NVEL = 0;        ///< velocities of the foam table in use (at most INVEL), set by READHC
  double SOLIM = 0.0;  ///< table model: foam forms only below this oil saturation [-], set by READHC
  double SWLIM = 0.0;  ///< table model: foam forms only above this water saturation [-], set by READHC
  double SGLIM = 0.0;  ///< table model: foam forms only above this gas saturation [-], set by READHC
  double CSLIM = 0.0;  ///< table model: foam forms only above this surfactant concentration, set by READHC
  double VGLIM = 0.0;  ///< table model: gas velocity FOAMV3 above which foam forms, tested when > 0 [ft/day],
                       ///< set by READHC
  double RMOBMI = 0.0;  ///< table model: smallest gas-foam mobility [1/cp], set by READHC
  double CSTAR =
      0.0;  ///< mobility-reduction model: surfactant concentration above which foam can exist, set by READHC
  double SOSTAR =
      0.0;  ///< mobility-reduction model: oil saturation below which foam can exist [-], set by READHC
  double SWSTAR = 0.0;  ///< mobility-reduction model: limiting water saturation [-], set by READHC
  double EPXLO =
      0.0;  ///< mobility-reduction model: half-width of the transition around SWSTAR [-], set by READHC
  double RFMAX =
      0.0;  ///< mobility-reduction model: reference factor of RFMAX (Ug/VELGR)^(SHRTN-1), set by READHC
  double VELGR = 0.0;     ///< mobility-reduction model: reference gas velocity [ft/day], set by READHC
  double SHRTN = 0.0;     ///< mobility-reduction model: shear-thinning exponent, set by READHC
  double AKFP0 = 0.0;     ///< population balance: "AKFP0[day^(1/3).ft^(-13/3)]", set by READHC
  double AKFM0 = 0.0;     ///< population balance: "AKFM0[ft^(-1)]", set by READHC
  double AKFM20 = 0.0;    ///< population balance: "AKFM20[ft^(-1)]", set by READHC
  double ANFS = 0.0;      ///< population balance: "ANFS[ft^(-3)]", set by READHC
  double PCSM = 0.0;      ///< population balance: "PCSM[Psia]", set by READHC
  double CF3SR = 0.0;     ///< population balance: "CF3SR[ppm]", set by READHC
  double ALPHF = 0.0;     ///< population balance: "ALPHF[cp.(day^(-1/3).ft^(10/3)]", set by READHC
  double XTRPF = 0.0;     ///< population balance: "XTRPF[-]", set by READHC
  double BETAF = 0.0;     ///< population balance: "BETAF", set by READHC
  double PCSM_AUX = 0.0;  ///< value read with the population-balance data, set by READHC
  int IFO3LE = 0;         ///< population balance: local-equilibrium switch (1 or 2), set by READHC
  int IFO3TRC = 0;        ///< population balance: trace switch, 0, set by READHC
  // Whether the mobility-reduction model has written its log headers (1), FOAM_MRF_MODEL.
  int mrf_headers_written = 0;

  // Foam arrays.
  Array<double, 1> FOAMV3;  ///< gas-phase velocity magnitude over PORP [ft/day], (NBM), set by the
                            ///< foam-velocity routine, READ_RESTART (models 2 and 3)
  Array<double, 1> QUA;     ///< foam quality 100 ug/(uw + ug) [%], (NBM), set by the foam-velocity routine
  Array<double, 1>
      FOAMV31;  ///< water-plus-gas velocity over PORP [ft/day], (NBM), set by the foam-velocity routine
  Array<double, 1> FOAMRF;  ///< foam resistance factor, 1.0 means no foam [-], (NBM), set by the table and
                            ///< mobility-reduction models
  Array<double, 1> RFACT;   ///< foam mobility reduction factor of the gas relative permeability, start
                            ///< value 1.0 [-], (NBM), set by the IFOAM = 2 and 3 models
  Array<int, 1> IFOAMTRK;   ///< foam present in the block (1) or not (0), (NBM), set by the foam models,
                            ///< READHC, READ_RESTART
  Array<int, 1> IFOAMPRV;   ///< IFOAMTRK of the previous step, (NBM), set by FOAM_EXIST, FOAM_TABLE_MODEL,
                            ///< FOAM_MRF_MODEL
  Array<double, 1>
      TQUA;  ///< foam qualities of the resistance-factor table ("TQUA (%)"), (INQUA), set by READHC
  Array<double, 2>
      TCON;  ///< surfactant concentrations for each quality ("TCON (PPM)"), (INCON, INQUA), set by READHC
  Array<double, 2> TVEL;  ///< gas velocities for each quality ("TVEL (FT/D)"), (INVEL, INQUA), set by READHC
  Array<double, 3> TRES;  ///< resistance factors ("TRES"), (INVEL, INCON, INQUA), set by READHC
  Array<double, 1> FOAMWK1;  ///< table model: gas-foam mobility applied in the block's last foam step [1/cp],
                             ///< (NBM), set by FOAM_TABLE_MODEL
  Array<double, 1> RMOBFOAM;  ///< relative mobility of the gas-foam phase, (NBM), set by FOAM_TABLE_MODEL,
                              ///< READHC, READ_RESTART
  Array<double, 1> VISFOAM;   ///< viscosity of the gas-foam phase [cp], (NBM), set by FOAM_TABLE_MODEL,
                              ///< FOAM_VISC_RESTART, READHC, READ_RESTART
  Array<double, 1> UGFOAM;    ///< water interstitial velocity, water speed over PORP (0 without water flow)
                              ///< [ft/day], (NBM), set by FOAM_VELOCITIES, read by FOAM_POPBAL
  Array<double, 1> FOAMTX;    ///< foam texture per block of the population-balance model, (NBM), set by
                              ///< FOAM_POPBAL, READ_RESTART
  Array<double, 1> FOAMWK2;   ///< per-block work of the foam velocity routine, (NBM), set by FOAM_VELOCITIES
  // What the foam model of the step held, for the answer of its gas mobility to the saturations
  // (foam_gas_relperm), which the next step's well terms read; kept in the store with FOAMV3.
  Array<double, 1>
      gas_visc_base;  ///< gas viscosity of each block before the step's foam raised it [cp], 0 in
                      ///< the blocks whose gas viscosity it left, (NBM), FOAM_TABLE_MODEL, FOAM_POPBAL
  Array<double, 1> table_factor;  ///< table model: the resistance factor the step applied in each foam block
                                  ///< (FOAMRF before the effective one) [-], (NBM), FOAM_TABLE_MODEL
};

extern FoamGroup FOAM;

}  // namespace mrx
