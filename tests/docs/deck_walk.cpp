// The record lists of docs/deck.md, section by section, as a walk through a deck. Each function is the
// table of its section in the guide: the records in order, each with its items, and the switches that
// add or remove records.
#include "docs/deck_walk.hpp"

namespace mrx::test {

namespace {

// The position k counts from zero, so the third item of a record is k = 2. The item name serves
// only the message when the text is not an integer.
int I(const DeckWalk& w, const std::vector<std::string>& r, int k, std::string_view item) {
  return int_value(w, r[std::size_t(k)], item);
}

// Type 50 has a mesh file too, but it keeps an NX by NY by NZ lattice, so build_of tests for it
// separately.
bool mesh_grid(int IGEOM) {
  return IGEOM == 20 || IGEOM == 30;
}

/// A per-block array of the Cartesian reservoir section in its form: 0 one value, 1 a list of NB
/// values, 2 one value per layer, 3 the data file (nothing in the deck).
void block_array(DeckWalk& w, const DeckCounts& d, int form, std::string_view name) {
  switch (form) {
    case 0:
      w.group(name, 1);
      break;
    case 1:
      w.group(name, d.NB);
      break;
    case 2:
      w.group(name, d.NZ);
      break;
    case 3:
      break;
    // Without a known form the length of the record is unknown and every later record would be
    // misplaced, so the walk stops here.
    default:
      w.fail("form " + std::to_string(form) + " of " + std::string(name) + " is not in the guide");
  }
}

/// A parameter set of the relative-permeability records in the IRPERM form: k arrays, then nopt
/// integer options.
void param_set(DeckWalk& w, const DeckCounts& d, int IRPERM, std::string_view name, int k, int nopt = 0,
               bool options_in_file = false) {
  switch (IRPERM) {
    case 0:
      w.group(name, k + nopt);
      break;
    case 1:
      w.rows(name, d.NZ, k + nopt);
      break;
    // Three comment lines open the whole set, then each array has one comment line of its own and
    // starts on a new line. For k = 4 that is 3 lines, then four times one line and NB values.
    case 2:
      w.skip(3, name);
      for (int m = 0; m < k; ++m) {
        w.skip(1, name);
        w.record(name, d.NB);
      }
      for (int o = 0; o < nopt; ++o) {
        w.skip(1, name);
        w.record(name, 1);
      }
      break;
    // The arrays take no lines in this form. The options still do, unless they are in the file as
    // well; with nopt = 0 the set takes nothing from the deck.
    case 3:
      if (!options_in_file)
        for (int o = 0; o < nopt; ++o) {
          w.skip(1, name);
          w.record(name, 1);
        }
      break;
    default:
      w.fail("IRPERM = " + std::to_string(IRPERM) + " is not in the guide");
  }
}

/// Which build of the reservoir reader reads the section.
enum class Build { Natural, Block, Element, CornerPoint };

// The grid type decides first; IRDVAR matters only when the grid is neither an element mesh nor
// corner point.
Build build_of(const DeckCounts& d) {
  if (mesh_grid(d.IGEOM)) return Build::Element;
  if (d.IGEOM == 50) return Build::CornerPoint;
  return d.IRDVAR == 1 ? Build::Natural : Build::Block;
}

/// NW IWMODEL, the radii, the well locations with their completion tables (Cartesian and corner point).
void lattice_wells(DeckWalk& w, DeckCounts& d) {
  d.NW = I(w, w.group("NW IWMODEL"), 0, "NW");
  w.group("RW", d.NW);
  // These comment lines stand once before the locations, not before each well, so the loop takes
  // plain records instead of groups.
  w.skip(3, "LX LY IDIR LZFIRST LZLAST");
  for (int L = 1; L <= d.NW; ++L) {
    const auto r = w.record("LX LY IDIR LZFIRST LZLAST");
    // Only IDIR 4 brings a completion table; a well with another direction is finished after its
    // single record.
    if (I(w, r, 2, "IDIR") != 4) continue;
    const int n = I(w, w.group("NWCOMPL"), 0, "NWCOMPL");
    w.rows("IWC JWC KWC PIMULT", n, 4);
    // A completion table breaks the run of locations, so the next location has comment lines of
    // its own. After the last well they must not be skipped, as the three lines there belong to
    // the next group.
    if (L < d.NW) w.skip(3, "the comment lines before the next well location");
  }
}

void dispersion(DeckWalk& w, const DeckCounts& d) {
  if (I(w, w.group("MDISP"), 0, "MDISP") == 0) return;
  w.rows("DIFFM", d.NP, d.NC);
  w.group("TAU");
  w.rows("ALPHAL ALPHAT", d.NP, 2);
  w.group("BETAL BETAT ALMAX ATMAX");
}

// The count is passed explicitly because the name ends in dots, which would count as an item: "T31
// T32 ..." would ask for three values instead of two.
void trapping(DeckWalk& w, const DeckCounts& d) {
  w.group("T11 T12 T211 T221 T212 T222");
  w.group("T31 T32 ...", d.NP <= 3 ? 2 : 6);
}

/// The hysteresis records: the three model integers, then the groups they and the model bring in.
void hysteresis_records(DeckWalk& w, const DeckCounts& d, int IPERM, int IRPERM) {
  const auto m = w.group("IHYSTPH", 3);
  const int water = I(w, m, 0, "IHYSTPH"), oil = I(w, m, 1, "IHYSTPH"), gas = I(w, m, 2, "IHYSTPH");
  const int ILAND = I(w, w.group("SATTOLHYST ILAND"), 1, "ILAND");
  // CLAND follows the IRPERM form like the curve parameters: with IRPERM 1 and NZ = 5 it is five
  // rows of three. The other hysteresis groups here are single records whatever IRPERM is.
  if (ILAND == 1) param_set(w, d, IRPERM, "CLAND1 CLAND2 CLAND3", 3);
  w.group("HYSTB", 3);
  // The group appears once, however many phases ask for it. Model 3 asks for it only in the gas
  // phase; for water, model 3 brings the three-phase curve below instead.
  if (water == 4 || oil == 4 || gas == 3 || gas == 4) w.group("HYSTA", 3);
  if (water == 3) {
    if (IPERM <= 5)
      w.group("PR12P3P E12P3P");
    else if (IPERM == 7)
      w.group("PR12P3P C112P3P C212P3P");
    else
      w.skip(3, "the three-phase water curve");
  }
  if (oil == 2) w.group("HYSTWET2");
  if (IPERM != 7) w.group("S1C S2C S3C");
}

/// The model record and what it brings in.
void relative_permeability(DeckWalk& w, const DeckCounts& d, Build b) {
  const bool irtype = b != Build::Element;
  const auto r =
      irtype ? w.group("IPERM ICPRES ICAP IRPERM IRTYPE IHYST") : w.group("IPERM ICPRES ICAP IRPERM IHYST");
  const int IPERM = I(w, r, 0, "IPERM"), ICPRES = I(w, r, 1, "ICPRES"), ICAP = I(w, r, 2, "ICAP"),
            IRPERM = I(w, r, 3, "IRPERM");
  const int IRTYPE = irtype ? I(w, r, 4, "IRTYPE") : 0;
  // The element build has no IRTYPE in its record, so IHYST moves from position 5 to position 4.
  // The four items before it keep their places.
  const int IHYST = I(w, r, irtype ? 5 : 4, "IHYST");
  if (ICPRES == 1) w.group("EPC CPC");
  // Either switch alone is enough to bring this group, and a fourth phase adds a third value.
  if (ICPRES != 0 || ICAP != 0) w.group("RIFTWO RIFTWG ...", d.NP <= 3 ? 2 : 3);
  const bool regions = b != Build::Element && b != Build::CornerPoint && IRTYPE == 1;
  if (regions) w.fail("the region records (IRTYPE = 1) are not walked");
  const bool four = d.NP > 3;
  if (IPERM <= 5) {
    // The counts come from here and not from the names, which are only labels. For three phases
    // the S, P and E sets hold 4, 3 and 4 arrays, for four phases 6, 4 and 6.
    const int k[3] = {four ? 6 : 4, four ? 4 : 3, four ? 6 : 4};
    const char* low[3] = {"S1RW S2RW1 S2RW2 S3RW ...", "P1RW P2RW P3RW ...", "E1W E2W1 E2W2 E3W ..."};
    const char* high[3] = {"S1RC S2RC1 S2RC2 S3RC ...", "P1RC P2RC P3RC ...", "E1C E2C1 E2C2 E3C ..."};
    // The two ends alternate: S low, S high, P low, P high, E low, E high. With ICAP 0 the high
    // sets are left out and just the three low ones remain.
    for (int q = 0; q < 3; ++q) {
      param_set(w, d, IRPERM, low[q], k[q]);
      if (ICAP != 0) param_set(w, d, IRPERM, high[q], k[q]);
    }
    if (ICAP != 0) trapping(w, d);
  } else if (IPERM == 6) {
    w.group("SWMIN SWRG SORW SORG SOR SGRMAX");
    w.group("CWO1 CWO4 CWO5 CWG1 CWG2 CWG3");
    w.group("COW1 COW2 COW4 COW6 COO1 COG1");
    if (b == Build::Natural)
      w.group("CCG1 CCG2");
    else
      w.group("CCG1 CCG2 BJER3");
    w.group("EKW EKOCW EKGCW");
    if (ICAP != 0) trapping(w, d);
  } else if (IPERM == 7) {
    w.fail("the QVKR3P records (IPERM = 7) are not walked");
  }
  // A negative IHYST, such as -1, brings the hysteresis records in the natural build and none in
  // the others.
  const bool hysteresis = b == Build::Natural ? IHYST != 0 : IHYST >= 1;
  if (hysteresis) hysteresis_records(w, d, IPERM, IRPERM);
}

/// From CW PW DENSWS to the solver records: the records every build shares.
void shared_tail(DeckWalk& w, DeckCounts& d, Build b) {
  w.group("CW PW DENSWS");
  if (b == Build::CornerPoint)
    w.group("MW VISCW VISCG VISCO DENG DENO");
  else
    w.group("MW VISCW");
  w.group("TEMPF");
  w.group("TFSTD PSTD");
  w.group("IUPSTW");
  w.group("ITC");
  // ISTART is kept for walk_initial_state, which takes no lines at all unless it is positive.
  d.ISTART = I(w, w.group("ISTART ISTORE"), 0, "ISTART");
  w.group("MDT");
  dispersion(w, d);
  relative_permeability(w, d, b);
  w.group("IPRESS IPREC METHSL OMEGA");
  w.group("ITMAX LEVLIT IDGTS NS1 NS2 ZETAIT");
}

void cartesian_reservoir(DeckWalk& w, DeckCounts& d, Build b) {
  const auto t = w.group("IGEOM INUG");
  d.IGEOM = I(w, t, 0, "IGEOM");
  d.INUG = I(w, t, 1, "INUG");
  const auto n = w.group("NX NY NZ");
  d.NX = I(w, n, 0, "NX"), d.NY = I(w, n, 1, "NY"), d.NZ = I(w, n, 2, "NZ");
  // NB has to be known before the depth, porosity and permeability arrays, whose lengths depend on
  // it.
  d.NB = d.NX * d.NY * d.NZ;
  lattice_wells(w, d);
  const int KDX = I(w, w.group("KDX"), 0, "KDX");
  w.group("DX", KDX == 0 ? 1 : d.NX);
  const int KDY = I(w, w.group("KDY"), 0, "KDY");
  // With INUG 1 the NX widths take the place of DY. KDY is still read, as its record is in the
  // deck either way, but it then decides nothing.
  if (d.INUG == 1)
    w.group("WIDTH", d.NX);
  else
    w.group("DY", KDY == 0 ? 1 : d.NY);
  const int KDZ = I(w, w.group("KDZ"), 0, "KDZ");
  w.group("DZ", KDZ == 0 ? 1 : d.NZ);
  // The form sets the length of the depth record. On a 10 by 5 by 3 grid, 0 takes one value, 1
  // takes 150, 2 takes three and 3 takes 50, one for each column.
  switch (I(w, w.group("MD"), 0, "MD")) {
    case 0:
      w.group("D");
      break;
    case 1:
      w.group("DEPTH", d.NB);
      break;
    case 2:
      w.group("D THETAX THETAY");
      break;
    case 3:
      w.group("DEPTH", d.NX * d.NY);
      break;
    default:
      break;  // 4 and 5: the file DEPTH
  }
  const auto p = w.group("KPOR INTG ITMULT IZONE IACTNUM");
  block_array(w, d, I(w, p, 0, "KPOR"), "POR");
  for (const char* name : {"PERMX", "PERMY", "PERMZ"}) {
    const int form = I(w, w.group(std::string("K") + name), 0, name);
    // Form 4 gives a single ratio, and only for PERMY and PERMZ. For PERMX it goes on to
    // block_array, which stops the walk.
    if (form == 4 && std::string_view(name) != "PERMX")
      w.group("PRATIO");
    else
      block_array(w, d, form, name);
  }
  if (I(w, p, 3, "IZONE") == 1) {
    const auto flags = w.group("IMPOR IMKX IMKY IMKZ IMSW");
    // Each flag equal to 1 brings its own zone count and table, in the order of the flags; a flag
    // with another value takes no lines.
    for (int f = 0; f < 5; ++f) {
      if (I(w, flags, f, "zone flag") != 1) continue;
      const int zones = I(w, w.group("NZONES"), 0, "NZONES");
      w.rows("IMIN IMAX JMIN JMAX KMIN KMAX IFACT FACTX", zones, 8);
    }
  }
  const int MCF = I(w, w.group("MCF"), 0, "MCF");
  w.group("CF", MCF == 0 ? 1 : d.NB);
  w.group("PF");
  shared_tail(w, d, b);
}

void element_reservoir(DeckWalk& w, DeckCounts& d) {
  w.group("IGEOM INUG");
  // The blocks of an element grid are the mesh vertices, so walk_mesh must have set NOV before
  // this section is walked.
  d.NB = d.NOV;
  d.NW = I(w, w.group("NW IWMODEL"), 0, "NW");
  w.group("RW", d.NW);
  if (d.IGEOM == 20) {
    w.group("IWCV", d.NW);
  } else {
    // For this grid each well has its own number of vertices. LZLAST gives the numbers first, then
    // each well's list starts on a new line; counts of 2 and 3 mean one record of two values and
    // one of three. A count of 0 takes no line.
    const auto counts = w.group("LZLAST", d.NW);
    w.skip(3, "IWCV");
    for (int L = 0; L < d.NW; ++L) w.record("IWCV", I(w, counts, L, "LZLAST"));
  }
  // These properties belong to the elements, so a full list has NOE values and not NB. Forms other
  // than 0 and 1 take no value record.
  for (const char* name : {"POR", "PERMX", "PERMY", "PERMZ"}) {
    const int form = I(w, w.group(std::string("K") + name), 0, name);
    if (form == 0) w.group(name, 1);
    if (form == 1) w.group(name, d.NOE);
  }
  for (const char* name : {"PERMXY", "PERMXZ", "PERMYX", "PERMYZ", "PERMZX", "PERMZY"}) {
    const int form = I(w, w.group(std::string("M") + name), 0, name);
    w.group(name, form == 0 ? 1 : d.NOE);
  }
  // The length follows the limit NBM from the dimension section, not the NB of the mesh: with NBM
  // = 100 the record holds 101 values.
  w.group("CF PF", d.NBM + 1);
  shared_tail(w, d, Build::Element);
}

void corner_point_reservoir(DeckWalk& w, DeckCounts& d) {
  w.group("IGEOM INUG");
  // The reservoir section of this build has no lattice record; NX, NY and NZ are those walk_mesh
  // read from the mesh file.
  d.NB = d.NX * d.NY * d.NZ;
  lattice_wells(w, d);
  const char* forms[7] = {"KPOR", "KPERMX", "KPERMY", "KPERMZ", "MPERMXY", "MPERMXZ", "MPERMYZ"};
  const char* names[7] = {"POR", "PERMX", "PERMY", "PERMZ", "PERMXY", "PERMXZ", "PERMYZ"};
  for (int a = 0; a < 7; ++a) {
    const int form = I(w, w.group(forms[a]), 0, forms[a]);
    w.group(names[a], form == 0 ? 1 : d.NB);
  }
  w.group("CF PF");
  shared_tail(w, d, Build::CornerPoint);
}

void tracer_records(DeckWalk& w, DeckCounts& d) {
  const int NC = d.NC, NP = d.NP;
  d.NCTR = I(w, w.group("NCTR"), 0, "NCTR");
  const int NCTR = d.NCTR;
  w.skip(3, "tracer names");
  for (int t = 0; t < NCTR; ++t) w.line("a tracer name");
  w.group("ITYPET IUNIT IPGT RKT BI RLAMDA ICAPFL", 7 * NCTR);
  w.rows("DIFFT", NP, NCTR);
  // Each phase has one row: two values, then one for each tracer. With two tracers that is four
  // values in a row.
  w.rows("FFL FFH RMTCT", NP, 2 + NCTR);
  w.group("NTRCAT1 NTRCAT2 BETASE CSE1");
  w.group("A1ADT A2ADT BADT IADIRV", 4 * NCTR);
  if (I(w, w.group("IFPLYT"), 0, "IFPLYT") == 1) {
    w.group("NPOLYT");
    w.group("AP1 AP2 AP3 SSLOPE");
    w.group("GAMMAC GAMHF POWN");
    w.group("EPRPLY BRK CRK");
  }
  if (I(w, w.group("IFOSW"), 0, "IFOSW") == 1) {
    w.group("NSURFT");
    const int NOSWT = I(w, w.group("NOSWT"), 0, "NOSWT");
    // A count of zero leaves out the table together with its three comment lines, hence the test
    // before rows, which would skip them even for no rows.
    if (NOSWT > 0) w.rows("SRFT ROSWT", NOSWT, 1 + NC);
    w.group("RATEM", NC);
    w.group("IFT G21 G22 G23 CHUH");
    w.group("CS PS DENSS SCMC");
  }
  const int IFOAM = I(w, w.group("IFOAM"), 0, "IFOAM");
  if (IFOAM <= 0) return;
  w.group("NFOAMT");
  if (IFOAM == 1) {
    w.group("CSLIM SOLIM SWLIM SGLIM VGLIM RMOBMI");
    const auto q = w.group("NQUA NCON NVEL");
    const int NQUA = I(w, q, 0, "NQUA"), NCON = I(w, q, 1, "NCON"), NVEL = I(w, q, 2, "NVEL");
    // The tables are nested: every TQUA brings one TCON list and NVEL rows. With NCON = 3 a row
    // has four values, the TVEL and one TRES for each TCON.
    for (int iq = 0; iq < NQUA; ++iq) {
      w.group("TQUA");
      w.group("TCON", NCON);
      w.rows("TVEL TRES", NVEL, 1 + NCON);
    }
  } else if (IFOAM == 2) {
    w.group("CSTAR SOSTAR RFMAX VELGR SHRTN EPXLO");
    w.group("SWSTAR");
  } else if (IFOAM == 3) {
    w.group("AKFP0 AKFM0 AKFM20 ANFS PCSM CF3SR ALPHF XTRPF SOLIM");
    w.group("IFO3LE BETAF");
  }
}

}  // namespace

void walk_dimensions(DeckWalk& w, DeckCounts& d) {
  w.skip(27, "the title block");
  w.skip(7, "the head of the dimension section");
  const auto r = w.record("NXM NYM NZM NPM NCM NCMT NWM IRDVAR IGEOMREC IRESTYP");
  d.IRDVAR = I(w, r, 7, "IRDVAR");
  // This product stands unless the optional grid record below replaces it. For limits of 3, 2 and
  // 2 it is 12.
  d.NBM = I(w, r, 0, "NXM") * I(w, r, 1, "NYM") * I(w, r, 2, "NZM");
  if (I(w, r, 8, "IGEOMREC") == 1) {
    w.skip(2);
    const auto g = w.record("IGEOM NBM");
    d.IGEOM = I(w, g, 0, "IGEOM");
    // Type 50 keeps the product of the lattice limits, although its record has a second value too.
    if (d.IGEOM == 20 || d.IGEOM == 25 || d.IGEOM == 30) d.NBM = I(w, g, 1, "NBM");
  }
  w.skip(2);
  w.record("MAXNZM NPRM NPFM NCTM NHSM NPRPERMM NDIMX2");
  if (d.IGEOM == 25 || d.IGEOM == 30) {
    w.skip(2);
    w.record("NLAYM");
  }
  w.skip(2);
  w.record("INQUA INCON INVEL NOSWTM");
}

void walk_components(DeckWalk& w, DeckCounts& d) {
  w.skip(3, "run title");
  w.line("the run title");
  d.NC = I(w, w.group("NC"), 0, "NC");
  const int NC = d.NC;
  w.skip(3, "component names");
  // Names are taken as whole lines because a list-directed read would split them at blanks and
  // commas.
  for (int i = 0; i < NC; ++i) w.line("a component name");
  w.group("SLNTY IAQUIF");
  w.group("PCRIT TCRIT VCRIT CMW ACEN PARACH VSHIFT", 7 * NC);
  w.group("OMEGAA OMEGAB", 2 * NC);
  for (const char* table : {"CIJ", "DIJ"}) {
    w.skip(3, table);
    // The tables are lower triangles with the diagonal: row K has K values and starts on a new
    // line, so three components give 1 + 2 + 3 = 6 values.
    for (int K = 1; K <= NC; ++K) w.record(table, K);
  }
  const auto v = w.group("NP IVISC IVISC_COEF ISINGL ISOLU");
  d.NP = I(w, v, 0, "NP");
  if (I(w, v, 1, "IVISC") == 1 && I(w, v, 2, "IVISC_COEF") == 1) w.group("C1 C2 C3 C4 C5");
  const auto e = w.group("IEOS IPEM ISTAM IEST IVSP KI");
  if (I(w, e, 5, "KI") == 1) w.group("TBOIL", NC);
  w.group("TOLFLA TOLFLM TOLPD TOLSAM TOLSAS TOLSUM");
  w.group("MAXFLA MAXFLM MAXPD MAXSAM MAXSAS");
  w.group("IVECFL TOLVFL MAXVFL");
  w.group("SWIPCC SWIPSA");
  w.group("IOIL ITRK DMSLIM");
  d.IFLAGT = I(w, w.group("IFLAGT"), 0, "IFLAGT");
  if (d.IFLAGT > 0) tracer_records(w, d);
}

void walk_output_control(DeckWalk& w, const DeckCounts& d) {
  w.skip(7, "the title lines of the output control");
  w.group("NHSSKIP NSTSKIP IPV");
  w.group("CREF", d.NC);
  const struct {
    const char* count;
    const char* row;
    int items;
  } tables[] = {{"NPR", "TPR MPRP MPRSAT MPRIND MPROMFR MPRPMFR MPRPRO MPRATES", 8},
                {"NPF", "TPF MPFSAT MPFOMFR MPFPMFR MPFPROP", 5},
                {"NCT", "TCT MCTP MCTSAT MCTOMFR MCTPMFR MCTPRO", 6},
                {"NPRPERM", "IPRPERMG IPRPERMPH", 2}};
  for (const auto& t : tables) {
    // A count of zero means that neither the table nor its comment lines are in the deck.
    const int n = I(w, w.group(t.count), 0, t.count);
    if (n > 0) w.rows(t.row, n, t.items);
  }
}

void walk_reservoir(DeckWalk& w, DeckCounts& d) {
  w.skip(7, "the title lines of the reservoir section");
  // The choice rests on the grid type from the dimension section. The Cartesian build overwrites
  // IGEOM with its own record only afterwards.
  const Build b = build_of(d);
  if (b == Build::Element)
    element_reservoir(w, d);
  else if (b == Build::CornerPoint)
    corner_point_reservoir(w, d);
  else
    cartesian_reservoir(w, d, b);
}

void walk_initial_state(DeckWalk& w, const DeckCounts& d) {
  if (d.ISTART <= 0) return;
  w.group("TIME");
  // The switch and its values are recorded under the same name. The first entry is kept, so the
  // line noted for IPINIT is that of the switch.
  for (const char* mode : {"IPINIT", "ISWINIT"}) {
    const int m = I(w, w.group(mode), 0, mode);
    if (m == 0) w.group(mode, 1);
    if (m == 1) w.group(mode, d.NB);
  }
  const int IZINIT = I(w, w.group("IZINIT"), 0, "IZINIT");
  if (IZINIT == 0) w.group("OMFR", d.NC);
  if (IZINIT == 1) w.group("OMFR", d.NB * d.NC);
  // Only IFLAGT equal to 1 brings initial tracer records, while walk_components reads the tracer
  // section for any positive value.
  if (d.IFLAGT != 1) return;
  const int entries = I(w, w.group("NTRINIT"), 0, "NTRINIT");
  for (int e = 0; e < entries; ++e) {
    const int mode = I(w, w.group("ITRNUM ITRINIT"), 1, "ITRINIT");
    w.group("TRTOT", mode == 0 ? 1 : d.NB);
  }
}

void walk_poroelastic(DeckWalk& w) {
  w.skip(7, "the title lines of the poroelastic section");
  if (I(w, w.group("POROEON"), 0, "POROEON") != 0)
    w.fail("the poroelastic records (POROEON not 0) are not walked");
}

void walk_recurrent(DeckWalk& w, const DeckCounts& d) {
  w.skip(7, "the title lines of the recurrent well data");
  for (;;) {
    const auto s = w.group("TM DT NWELLS GORLIM WORLIM");
    // The end record is taken in full like any other before the test. Null values read as 0, so an
    // end record that a slash cuts short also ends the loop.
    if (real_value(w, s[0], "TM") <= 0.0 || real_value(w, s[1], "DT") <= 0.0) return;
    if (d.INUG == 1) w.group("IESOCF IHCLIM HCLIM H2OLIM");
    w.group("DTMAX DTMIN DSLIM DPLIM DVLIM DMFACT");
    const int NWELLS = I(w, s, 2, "NWELLS");
    for (int l = 0; l < NWELLS; ++l) {
      // The sign of the type separates the wells: a positive code is an injector, whose
      // composition records follow below. Code 0 adds nothing to this record.
      const int code = I(w, w.group("WELL IWTYPE"), 1, "IWTYPE");
      int NCOMP = 0;
      switch (code) {
        case 0:
          break;
        case 1:
          NCOMP = I(w, w.group("QT H2OFRAC NCOMP ISWITCH PBH"), 2, "NCOMP");
          break;
        case 2:
          // The record has four items with INUG 1 and five otherwise, but NCOMP is the third in
          // both, so the same position serves.
          NCOMP = I(
              w, d.INUG == 1 ? w.group("PBH H2OFRAC NCOMP ANG") : w.group("PBH H2OFRAC NCOMP ISWITCH RATESC"),
              2, "NCOMP");
          break;
        case 4:
          NCOMP = I(w, w.group("QPSPEC(1) QPSPEC(3) NCOMP ISWITCH PBH RATESC"), 2, "NCOMP");
          break;
        case -1:
          w.group("QT ISWITCH PBH");
          break;
        case -2:
          w.group(d.INUG == 1 ? "PBH ANG" : "PBH");
          break;
        case -4:
          w.group("QPSPEC(2) ISWITCH PBH");
          break;
        default:
          w.fail("well type " + std::to_string(code) + " is not in the guide");
      }
      const bool injector = code > 0;
      if (injector && NCOMP >= 1) w.rows("COMPONENT ZINJ", NCOMP, 2);
      // With tracers on, every injector has the NCOMPT group, even one without component rows;
      // only the table after it depends on the count.
      if (injector && d.IFLAGT >= 1) {
        const int NCOMPT = I(w, w.group("NCOMPT"), 0, "NCOMPT");
        if (NCOMPT > 0) w.rows("TRACER TRINJC", NCOMPT, 2);
      }
    }
  }
}

void walk_mesh(DeckWalk& w, DeckCounts& d) {
  if (d.IGEOM == 20) {
    w.skip(3);
    d.NOE = I(w, w.record("NOE"), 0, "NOE");
    w.skip(1);
    d.NOV = I(w, w.record("NOV"), 0, "NOV");
    w.skip(1);
    w.record("DZMESH");
    w.skip(4);
    for (int v = 0; v < d.NOV; ++v) w.record("XGP");
    w.skip(2);
    for (int v = 0; v < d.NOV; ++v) w.record("YGP");
    w.skip(3);
    // The vertex counts of all elements come before the first vertex list, so they are kept to
    // size the records that follow.
    std::vector<int> nven;
    for (int e = 0; e < d.NOE; ++e) nven.push_back(I(w, w.record("NVEN"), 0, "NVEN"));
    w.skip(5);
    for (int e = 0; e < d.NOE; ++e) w.record("NVE", nven[std::size_t(e)]);
  } else if (d.IGEOM == 30) {
    w.record("THE HEADER NUMBER");
    const auto c = w.record("NOV NTET NPRISM NHEX NPYR");
    d.NOV = I(w, c, 0, "NOV");
    for (int v = 0; v < d.NOV; ++v) w.record("XGP YGP ZGP");
    // Nodes per element, in the order of the counts in the record above: tetrahedron, prism,
    // hexahedron, pyramid. NOE adds up the four kinds, so 10 tetrahedra and 2 prisms give 12.
    const int nodes[4] = {4, 6, 8, 5};
    for (int t = 0; t < 4; ++t) {
      const int n = I(w, c, t + 1, "element count");
      d.NOE += n;
      for (int e = 0; e < n; ++e) w.record("NVE", nodes[t]);
    }
  } else {
    w.skip(1);
    const int ICPTYPE = I(w, w.record("ICPTYPE"), 0, "ICPTYPE");
    w.skip(1);
    const auto n = w.record("NX NY NZ");
    d.NX = I(w, n, 0, "NX"), d.NY = I(w, n, 1, "NY"), d.NZ = I(w, n, 2, "NZ");
    // Each axis has one node more than cells: a 2 by 1 by 2 lattice has 3 * 2 * 3 = 18. ICPTYPE 1
    // lists that many values per axis; otherwise there are six values per pillar and eight per
    // cell.
    const int nodes = (d.NX + 1) * (d.NY + 1) * (d.NZ + 1);
    if (ICPTYPE == 1) {
      for (const char* axis : {"X", "Y", "Z"}) {
        w.skip(1);
        w.record(axis, nodes);
      }
    } else {
      w.skip(1);
      w.record("PILLARS", 6 * (d.NX + 1) * (d.NY + 1));
      w.skip(2);
      w.record("CORNERS", 8 * d.NX * d.NY * d.NZ);
    }
  }
  if (!w.at_end()) w.fail("lines follow the last record of the mesh file");
}

SectionEnds walk_deck(const std::filesystem::path& dir, bool whole) {
  DeckWalk w(dir / "INPUT.DAT");
  DeckCounts d;
  SectionEnds ends;
  walk_dimensions(w, d);
  ends.dimensions = w.consumed();
  // The mesh is walked at this point because its file depends on IGEOM from the dimension section,
  // and the reservoir section needs the counts it sets. It has its own walker, so its lines do not
  // enter the line counts or record names of INPUT.DAT.
  if (d.IGEOM == 20 || d.IGEOM == 30 || d.IGEOM == 50) {
    DeckWalk mesh(dir / "MESH.TXT");
    walk_mesh(mesh, d);
  }
  walk_components(w, d);
  ends.components = w.consumed();
  walk_output_control(w, d);
  ends.output = w.consumed();
  // For such a deck the ends of the later sections stay 0.
  if (!whole) {
    if (!w.at_end()) w.fail("lines follow the output control of a deck that ends there");
    ends.records = w.record_lines();
    return ends;
  }
  walk_reservoir(w, d);
  ends.reservoir = w.consumed();
  walk_initial_state(w, d);
  ends.initial_state = w.consumed();
  walk_poroelastic(w);
  ends.poroelastic = w.consumed();
  walk_recurrent(w, d);
  ends.recurrent = w.consumed();
  if (!w.at_end()) w.fail("lines follow the end record of the recurrent well data");
  ends.records = w.record_lines();
  return ends;
}

}  // namespace mrx::test
