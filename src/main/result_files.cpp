// The result files on their fixed units and the header lines written into them at start-up.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "core/format.hpp"
#include "core/listread.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "main/run_control.hpp"
#include "output/s3_records.hpp"

namespace mrx {

namespace {

/// The formatted result files in the order they are opened.
struct ResultFile {
  int unit;
  const char* name;
};
constexpr ResultFile RESULT_FILES[] = {
    {2, "TEST.ECH"},   {3, "TEST.RES"},   {4, "TEST.STO"},   {7, "TEST.PRF"},   {8, "TEST.TAB"},
    {9, "TEST.HIS"},   {10, "TEST.CON"},  {13, "TEST.ERR"},  {16, "TEST.CPU"},  {17, "TEST.MES"},
    {20, "TEST.DET"},  {21, "TEST.IFO"},  {22, "TEST.SOL"},  {40, "TEST.TRP"},  {50, "TEST.DBG"},
    {100, "TEST.FLA"}, {200, "TEST.NIT"}, {201, "TEST.NUM"}, {202, "TEST.TIM"}, {203, "TEST.RER"},
    {51, "TEST.RPM"},
};
/// The S3GRAPH post-processor files, opened when IRESTYP = 2.
constexpr ResultFile S3GRAPH_FILES[] = {{S3ECH_UNIT, "TEST.S3ECH"},
                                        {S3TAB_UNIT, "TEST.S3TAB"},
                                        {S3HIS_UNIT, "TEST.S3HIS"},
                                        {S3PERM_UNIT, "TEST.S3PERM"}};
/// The order in which the S3GRAPH files receive their first record.
constexpr int S3GRAPH_FIRST_RECORD_UNITS[] = {S3ECH_UNIT, S3TAB_UNIT, S3PERM_UNIT, S3HIS_UNIT};

/// Edition label printed before BANNER in every banner.
constexpr const char* EDITION = "MRX-CO2";

std::string dashes(int n) {
  return " " + std::string(n, '-');
}

/// The four-line banner of TEST.TRP and TEST.SOL.
void write_short_banner(int unit) {
  const auto& RC = RUNCONTROL;
  write_line(unit, dashes(21));
  write_line(unit, std::string(" ") + EDITION + RC.BANNER.str());
  write_line(unit, dashes(21));
  write_line(unit, " " + RC.TITLE.str());
}

/// A counter file header: the title line, the underlines of its columns and an empty line.
void write_counter_header(int unit, const std::string& title, const std::string& rules) {
  write_line(unit, title);
  write_line(unit, rules);
  write_line(unit, "");
}

/// After one leading blank, `columns` underlines of two blanks and `width` dashes each.
std::string underlines(int columns, int width) {
  std::string s = " ";
  for (int i = 0; i < columns; ++i) s += "  " + std::string(width, '-');
  return s;
}

void write_rpm_header() {
  const auto& RC = RUNCONTROL;
  const auto& R = RELPERM;
  const int u = RPM_UNIT;
  write_line(u, dashes(39));
  write_line(u, std::string(" ") + EDITION + RC.BANNER.str());
  write_line(u, dashes(40));
  write_line(u, " " + RC.TITLE.str());
  write_line(u, dashes(40));
  write_line(u,
             "     REL PERM MODEL     HYSTERESIS OPTION FOR PHASE 1     HYSTERESIS OPTION FOR PHASE 2"
             "     HYSTERESIS OPTION FOR PHASE 3");
  write_fmt(u, "(11X,I2,25X,I1,33X,I1,30X,I1)", R.IPERM, R.IHYSTPH(1), R.IHYSTPH(2), R.IHYSTPH(3));
  write_line(u, dashes(40));
  write_line(u, " SAT1: PHASE 1 SATURATION");
  write_line(u, " SAT2: PHASE 2 SATURATION");
  write_line(u, " SAT3: PHASE 3 SATURATION");
  write_line(u, " INDPH: PHASE INDEXING");
  if (R.IPERM != 7) {
    write_line(u, " KR: TRACKED RELATIVE PERMEABILITY");
    write_line(u,
               "     TIME (DAYS)  GRID NO.  PHASE     INDPH     SAT1          SAT2          SAT3     "
               "RELATIVE PERMEABILITY");
  } else {
    write_line(u, " CLAND: LAND COEFFICIENT");
    write_line(u, " SR1: RESIDUAL SATURATION FOR PHASE 1");
    write_line(u, " SR2: RESIDUAL SATURATION FOR PHASE 2");
    write_line(u, " SR3: RESIDUAL SATURATION FOR PHASE 3");
    write_line(u, " KR: TRACKED RELATIVE PERMEABILITY");
    write_line(u, dashes(40));
    write_line(u, "");
    write_line(u,
               "   TIME     GRID  PHASE     SAT1        SAT2        SAT3    INDPH        CLAND        SR1"
               "          SR2          SR3          ST           KR");
  }
}

/// Opens a result file empty at once, so that no line of an earlier run is left in it, also when
/// this run never writes it. The restart file TEST.RES is an input: opened as it stands, and created
/// empty only when absent.
void open_result_file(const ResultFile& f, Form form) {
  if (f.unit == RES_UNIT) {
    if (!std::filesystem::exists(f.name)) std::ofstream(f.name, std::ios::binary | std::ios::app);
    open_unit(f.unit, f.name, Status::Unknown, form);
    return;
  }
  open_unit(f.unit, f.name, Status::Replace, form);
}

/// The other files a run writes: the timer table at the end, and the files of the mesh grids.
constexpr const char* OTHER_RESULT_FILES[] = {"TEST.CPUTIME", "MESHCONFIRM.DAT", "AUXVECTOR.DAT",
                                              "gs.txt",       "areas.txt",       "maw.txt"};

/// A file a unit written without an open leaves: "fort." and the unit number.
bool unit_file(const std::string& name) {
  constexpr std::string_view PREFIX = "fort.";
  if (name.size() <= PREFIX.size() || name.compare(0, PREFIX.size(), PREFIX) != 0) return false;
  return std::all_of(name.begin() + long(PREFIX.size()), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

/// The lock file's descriptor while this process holds the lock.
int lock_fd = -1;

/// What a lock file holds: "<pid> <host>", or only "<pid>" from a run that did not record its host.
struct LockText {
  std::string pid;
  std::string host;  ///< empty when the lock names no host
};

/// The text of the lock file, read from an open descriptor.
LockText lock_text(int fd) {
  char buf[256] = {};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  std::string text(buf, n > 0 ? std::size_t(n) : 0);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  const auto blank = text.find(' ');
  if (blank == std::string::npos) return {text, {}};
  return {text.substr(0, blank), text.substr(blank + 1)};
}

/// The holder of a lock as messages name it: "<pid> ON <host>", "<pid>" or "(UNKNOWN)".
std::string lock_holder(const LockText& t) {
  if (t.pid.empty()) return "(UNKNOWN)";
  return t.host.empty() ? t.pid : t.pid + " ON " + t.host;
}

/// The host this process runs on, "(UNKNOWN)" when it has no name.
std::string this_host() {
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return "(UNKNOWN)";
  return host;
}

}  // namespace

void lock_run_directory() {
  if (lock_fd >= 0) return;
  for (;;) {
    const int fd = ::open(RUN_LOCK_FILE, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
      stop_run(std::string(" *** FILE ERROR: THE LOCK FILE ") + RUN_LOCK_FILE +
               " CANNOT BE CREATED IN THE WORKING DIRECTORY (" + std::strerror(errno) + ")");
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const std::string holder = lock_holder(lock_text(fd));
      ::close(fd);
      stop_run(" *** ANOTHER RUN IS USING THIS DIRECTORY: PROCESS " + holder + " HOLDS THE LOCK FILE " +
               RUN_LOCK_FILE);
    }
    // The file may have been removed by the run that held it between our open and our lock: then
    // the lock is on a file no other run will see, and the lock is taken again on the file in place.
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) != 0 || ::stat(RUN_LOCK_FILE, &named) != 0 || held.st_ino != named.st_ino ||
        held.st_dev != named.st_dev) {
      ::close(fd);
      continue;
    }
    // A lock left by a run of this host (or of one that recorded no host) whose process is gone is
    // taken over. A run of another host may still use the directory: this host cannot see its
    // process, and the lock of a shared directory may not reach across hosts, so its lock stays.
    const std::string host = this_host();
    struct stat size {};
    if (::fstat(fd, &size) == 0 && size.st_size > 0) {
      const LockText held_by = lock_text(fd);
      if (!held_by.host.empty() && held_by.host != "(UNKNOWN)" && held_by.host != host) {
        ::close(fd);
        stop_run(std::string(" *** THE LOCK FILE ") + RUN_LOCK_FILE + " IS HELD BY PROCESS " +
                 lock_holder(held_by) +
                 ", ANOTHER HOST, WHOSE RUN MAY STILL USE THIS DIRECTORY\n *** REMOVE " + RUN_LOCK_FILE +
                 " ONCE NO RUN USES THIS DIRECTORY, THEN START THE RUN AGAIN");
      }
      write_line(CONSOLE, std::string(" *** WARNING: LOCK FILE ") + RUN_LOCK_FILE + " OF PROCESS " +
                              lock_holder(held_by) + ", NO LONGER RUNNING, TAKEN OVER");
    }
    const std::string text = std::to_string(::getpid()) + " " + host + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.data(), text.size(), 0) != ssize_t(text.size())) {
      ::close(fd);
      stop_run(std::string(" *** FILE ERROR: THE LOCK FILE ") + RUN_LOCK_FILE + " CANNOT BE WRITTEN");
    }
    lock_fd = fd;
    return;
  }
}

void unlock_run_directory() {
  if (lock_fd < 0) return;
  // Removed while still held, so that a run waiting for it never takes a file that is going away.
  ::unlink(RUN_LOCK_FILE);
  ::close(lock_fd);
  lock_fd = -1;
}

RunDirectoryLock::~RunDirectoryLock() {
  flush_all_units();
  unlock_run_directory();
}

void remove_old_result_files() {
  std::error_code ec;
  for (const auto& f : RESULT_FILES) {
    if (f.unit == RES_UNIT) continue;
    std::filesystem::remove(f.name, ec);
    // The temporary file of a replacement that a killed run never committed.
    std::filesystem::remove(replacement_name(f.name), ec);
  }
  for (const auto& f : S3GRAPH_FILES) std::filesystem::remove(f.name, ec);
  for (const char* name : OTHER_RESULT_FILES) std::filesystem::remove(name, ec);
  for (const auto& e : std::filesystem::directory_iterator(".", ec)) {
    const std::string name = e.path().filename().string();
    if (unit_file(name) && e.is_regular_file(ec)) std::filesystem::remove(e.path(), ec);
  }
}

void open_result_files() {
  open_unit(DECK_UNIT, "INPUT.DAT", Status::Old);
  for (const auto& f : RESULT_FILES) open_result_file(f, Form::Formatted);
  if (OUTPUTCTL.IRESTYP != 2) return;
  for (const auto& f : S3GRAPH_FILES) open_result_file(f, Form::Unformatted);
  for (int unit : S3GRAPH_FIRST_RECORD_UNITS) s3_first_record(unit);
}

void write_report_headers() {
  const auto& RC = RUNCONTROL;
  const auto& G = GRID;
  const auto& C = COMPONENTS;
  // Step-size details.
  write_line(DET_UNIT,
             " TIME(DAY) TIME(PV) DTVAR(DAY) DTSAT(DAY) DTPRES(DAY) DTVOL(DAY) DTMOLE(DAY) DTMOLT(DAY)");
  write_line(DET_UNIT, "");
  // Banner of the table report.
  write_line(TAB_UNIT, dashes(21));
  write_line(TAB_UNIT, std::string(" ") + EDITION + RC.BANNER.str());
  write_line(TAB_UNIT, dashes(21));
  write_line(TAB_UNIT, " " + RC.TITLE.str());
  write_line(TAB_UNIT, "         NX        NY        NZ        NB        NP        NC");
  write_fmt(TAB_UNIT, "(6X,6(I5,5X))", G.NX, G.NY, G.NZ, G.NB, C.NP, C.NC);
  // Relative-permeability monitor.
  if (OUTPUTCTL.NPRPERM > 0) write_rpm_header();
  // Error counters.
  write_line(ERR_UNIT, "");
  write_line(ERR_UNIT,
             "   TIME(D)   DT(DAY)  SPDLLT NSPD CHLSKY NSPD 2PH NOCNV 3PH NOCNV PHDS NOCNV -VE PCMP");
}

void write_step_file_headers() {
  for (int unit : {CPU_UNIT, CONSOLE}) {
    write_line(unit, "");
    write_line(unit, dashes(44));
    write_line(unit, "");
    write_line(unit, " TIME     : CUMULATIVE SIMULATION TIME (DAYS)");
    write_line(unit, " DT       : TIME STEP SIZE (DAYS)");
    write_line(unit, "");
    write_line(unit, "");
    write_line(unit, "     TIME       DT");
  }
  write_counter_header(17,
                       "       TIME    NITSPS    NITSPN     NITS0     NITS1    NITFLA    NITFLM    NITIND"
                       "     NITLS     NITPD",
                       underlines(10, 8));
  write_counter_header(200,
                       "       TIME    NITSPS    NITSPN    NITFLA    NITFLM   NITSPS2   NITSPN2   NIT3FLA"
                       "    NIT3FL    NIT3PD",
                       underlines(10, 8));
  write_counter_header(201,
                       "       TIME     numsa     numfl    numsa2     numfl3     N3PD     numbt  numlineNT",
                       underlines(8, 8));
  write_counter_header(202,
                       "      TIME     SASST     TST1     FSST     TFL2   SASST2     TST2    FSST2     TFL3"
                       "     PD3T",
                       underlines(1, 7) + " " + underlines(9, 7).substr(1));
  write_counter_header(203, "       TIME     numegm     numeln     numimx     iNtn", underlines(5, 8));
}

namespace {

/// A real of a refusal text, as the echo writes it (ES10.3 without its leading blanks).
std::string real_text(double x) {
  const std::string t = format_text("ES10.3", x);
  return t.substr(t.find_first_not_of(' '));
}

/// Why the Jerauld model (IPERM = 6) cannot run with the deck's parameters; empty when it can, else
/// `item` is the deck value that breaks it. Every denominator of the model made of parameters alone must
/// be positive, and the residual oil to water, linear in the gas saturation, must lie inside (0, 1) at
/// both ends of the gas range.
std::string jerauld_fault(std::string& item) {
  const auto& R = RELPERM;
  item = "NP";
  if (COMPONENTS.NP < 3) return "IPERM = 6 NEEDS THE GAS PHASE: NP = " + std::to_string(COMPONENTS.NP);
  const auto positive = [](const char* what, double v) -> std::string {
    if (v > 0.0) return {};
    return std::string(what) + " = " + real_text(v) + " WITH IPERM = 6: IT MUST BE POSITIVE";
  };
  const double Cw0 = 1.0 / R.SORW - 1.0, Somax = 1.0 - R.SWMIN;
  const double Swx =
      R.SORW > 0.0 && R.SORW < 1.0 ? 1.0 - Somax / (Cw0 * std::pow(Somax, 1.0 / (1.0 - R.SORW)) + 1.0) : 0.0;
  const double s0 = R.SORW < 1.0 ? (Swx - R.SWMIN) / (1.0 - R.SORW) : 0.0;
  const double kro0 = R.EKOCW * std::pow(s0, R.COW4) * (1.0 + R.COW2) / (R.COW2 * std::pow(s0, R.COW6) + 1.0);
  const double q = std::pow(R.SWMIN, R.CWO1);
  const double Rq = R.CWO4 != 0.0 ? std::pow(q / ((1.0 - q) * R.CWO5 + 1.0), 1.0 / R.CWO4) : 0.0;
  const double Sws = Rq < 1.0 ? (R.SWMIN - Rq) / (1.0 - Rq) : 1.0;
  const double gas_span = 1.0 - std::max(R.SORG, R.SWMIN + R.SOR);
  // Each with the deck value it is built on first.
  struct Denominator {
    const char* what;
    double value;
    const char* item;
  };
  const Denominator DENOMINATORS[] = {
      {"SORW", R.SORW, "SORW"},
      {"1 - SORW", 1.0 - R.SORW, "SORW"},
      {"SORG", R.SORG, "SORG"},
      {"1 - SORG", 1.0 - R.SORG, "SORG"},
      {"1 - SWRG", 1.0 - R.SWRG, "SWRG"},
      {"SGRMAX", R.SGRMAX, "SGRMAX"},
      {"1 - SGRMAX", 1.0 - R.SGRMAX, "SGRMAX"},
      {"CWO4", R.CWO4, "CWO4"},
      {"CCG2", R.CCG2, "CCG2"},
      {"1 - MAX(SORG, SWMIN + SOR)", gas_span, "SORG"},
      {"1 - R (R FROM SWMIN, CWO1, CWO4, CWO5)", 1.0 - Rq, "SWMIN"},
      {"1 - SWS (FROM SWMIN, CWO1, CWO4, CWO5)", 1.0 - Sws, "SWMIN"},
      {"SWX - SWMIN (FROM SWMIN, SORW)", Swx - R.SWMIN, "SWMIN"},
      {"KRO0 (FROM EKOCW, COW2, COW4, COW6)", kro0, "EKOCW"},
  };
  for (const Denominator& d : DENOMINATORS) {
    item = d.item;
    if (std::string fault = positive(d.what, d.value); !fault.empty()) return fault;
  }
  item = "SORW";
  const double at_one = R.SORW + (R.SOR - R.SORW) / gas_span;
  if (!(at_one > 0.0 && at_one < 1.0))
    return "RESIDUAL OIL TO WATER " + real_text(at_one) +
           " AT SG = 1 WITH IPERM = 6 (FROM SORW, SOR, SORG, SWMIN): IT MUST LIE BETWEEN 0 AND 1";
  return {};
}

/// Why the relative-permeability model or the surfactant tension of the deck cannot run; empty when
/// both can. On the Cartesian and corner-point grids a model number without a routine would leave every
/// relative permeability 0 for the whole run. The surfactant tension runs with the tensions of the
/// relative-permeability step (ICAP != 0 or ICPRES = 1); it divides by the surfactant fraction from
/// SCMC on, and its log-linear form takes the logarithm of RIFTWO.
std::string rock_fluid_fault(std::string& item) {
  const auto& RP = RELPERM;
  const auto& IS = IFTSURF;
  const int IGEOM = GRID.IGEOM, IPERM = RP.IPERM;
  const bool mesh = IGEOM == 20 || IGEOM == 30;
  const bool model = (IPERM >= 1 && IPERM <= 4) || IPERM == 6 || IPERM == 7;
  item = "IPERM";
  if (!mesh && !model)
    return "IPERM = " + std::to_string(IPERM) +
           " SELECTS NO RELATIVE-PERMEABILITY MODEL: USE 1, 2, 3, 4, 6 OR 7";
  // The population-balance foam model reads the oil-gas residual SRESID(b,2,2) and the gas exponent
  // RPEXP(b,3,1), which only the Corey-type models set.
  item = "IFOAM";
  if (FOAM.IFOAM == 3 && (IPERM == 6 || IPERM == 7))
    return "IFOAM = 3 (POPULATION-BALANCE FOAM) WITH IPERM = " + std::to_string(IPERM) +
           ": THE FOAM MODEL NEEDS SRESID AND RPEXP OF RELATIVE-PERMEABILITY MODELS 1 TO 5";
  // Models 2, 3 and 4 evaluate the digits 0, 1 and 3 (water and gas) only: with another digit the
  // phase would never flow.
  if (!mesh && IPERM >= 2 && IPERM <= 4 && RP.IHYST != 0) {
    for (int p = 1; p <= 3; ++p) {
      const int digit = RP.IHYSTPH(p);
      item = "IHYSTPH";
      if (digit == 4 || (p == 2 && digit == 2))
        return "IPERM = " + std::to_string(IPERM) + " DOES NOT EVALUATE IHYSTPH" + std::to_string(p) + " = " +
               std::to_string(digit) + (p == 2 ? ": USE 0 OR 1" : ": USE 0, 1 OR 3");
    }
  }
  if (!mesh && IPERM == 6)
    if (std::string fault = jerauld_fault(item); !fault.empty()) return fault;
  // The QVKR3P model keeps three phase slots in every one of its arrays: a fourth phase has none.
  item = "NP";
  if (!mesh && IPERM == 7 && COMPONENTS.NP > 3)
    return "NP = " + std::to_string(COMPONENTS.NP) +
           ": THE QVKR3P MODEL (IPERM = 7) HOLDS AT MOST THREE PHASES";
  if (AQUEOUS.IFOSW != 1 || (RP.ICAP == 0 && RP.ICPRES != 1)) return {};
  item = "SCMC";
  if (IS.SCMC <= 0.0)
    return "SCMC = " + real_text(IS.SCMC) +
           " WITH IFOSW = 1: THE CRITICAL SURFACTANT FRACTION MUST BE POSITIVE";
  item = "RIFTWO";
  if (IS.IFT != 1 && RP.RIFTWO <= 0.0)
    return "RIFTWO = " + real_text(RP.RIFTWO) + " WITH IFOSW = 1 AND IFT = " + std::to_string(IS.IFT) +
           ": THE SURFACTANT TENSION NEEDS A POSITIVE RIFTWO";
  return {};
}

/// Why the monitor table cannot be matched in one forward scan; empty when it can. The rows must rise
/// by block and, within a block, by phase, and name blocks 1..NB and phases 1..NP: any other row would
/// never be written, nor any row after it.
std::string monitor_table_fault(std::string& item) {
  const auto& O = OUTPUTCTL;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  for (int r = 1; r <= O.NPRPERM; ++r) {
    const int b = O.IPRPERMG(r), p = O.IPRPERMPH(r);
    std::string why;
    if (b < 1 || b > NB) {
      why = "THE BLOCK IS NOT IN 1 TO NB = " + std::to_string(NB);
    } else if (p < 1 || p > NP) {
      why = "THE PHASE IS NOT IN 1 TO NP = " + std::to_string(NP);
    } else if (r > 1 && (b < O.IPRPERMG(r - 1) || (b == O.IPRPERMG(r - 1) && p <= O.IPRPERMPH(r - 1)))) {
      why = "ROWS MUST RISE BY BLOCK, THEN BY PHASE";
    } else {
      continue;
    }
    item = "MONITOR ROW " + std::to_string(r);
    return "MONITOR ROW " + std::to_string(r) + " (IPRPERMG = " + std::to_string(b) +
           ", IPRPERMPH = " + std::to_string(p) + "): " + why;
  }
  return {};
}

/// Whether a corner-point connection passes over pinched-out cells (more than one index step).
bool cp_connection_spans_cells() {
  const auto& C = CPGRID;
  for (int c = 1; c <= 6; ++c)
    for (int n = 1; n <= C.NCELLCP; ++n)
      if (C.NSTEPCP(n, c) > 1) return true;
  return false;
}

}  // namespace

void check_static_options(int IGEOM_DIM) {
  const auto& RC = RUNCONTROL;
  const int IGEOM = GRID.IGEOM;
  std::string reason;
  std::string item;  // the deck value the stop names, with its line
  if (IGEOM_DIM != 0 && IGEOM != IGEOM_DIM) {
    item = "IGEOM";
    reason = "IGEOM = " + std::to_string(IGEOM) +
             " OF THE RESERVOIR SECTION DIFFERS FROM IGEOM = " + std::to_string(IGEOM_DIM) +
             " OF THE DIMENSION SECTION";
  } else if (RC.ISTORE == 1 && RC.NSTSKIP < 1) {
    item = "NSTSKIP";
    reason = "NSTSKIP = " + std::to_string(RC.NSTSKIP) +
             " WITH ISTORE = 1: THE STORE FREQUENCY MUST BE AT LEAST 1";
  } else if (AQUEOUS.ISOLU == 1 && (IGEOM == 20 || IGEOM == 30 || IGEOM == 50)) {
    item = "ISOLU";
    // The dissolved-gas pressure equation exists for the Cartesian layout only.
    reason = "ISOLU = 1 (GAS SOLUBILITY) IS NOT AVAILABLE ON GRID TYPE IGEOM = " + std::to_string(IGEOM);
  } else if ((IGEOM == 20 || IGEOM == 30) && RC.IUPSTW != 1) {
    item = "IUPSTW";
    // The element grids choose their upstream vertices and mobilities with single-point weighting
    // only: under any other value the mobilities would keep their start-up values (none at all on grid
    // type 20) for the whole run.
    reason = "IUPSTW = " + std::to_string(RC.IUPSTW) +
             " IS NOT AVAILABLE ON GRID TYPE IGEOM = " + std::to_string(IGEOM) + " (ALLOWED: 1)";
  } else if (IGEOM == 50 && !(SOLVER.IPRESS == 1 || (SOLVER.IPRESS >= 3 && SOLVER.IPRESS <= 6))) {
    item = "IPRESS";
    // Grid type 50 has no band layout, and its other methods take the rows in the Cartesian order.
    reason = "IPRESS = " + std::to_string(SOLVER.IPRESS) +
             " IS NOT AVAILABLE ON GRID TYPE IGEOM = 50 (ALLOWED: 1, 3 TO 5)";
  } else if (IGEOM == 50 && SOLVER.IPRESS >= 3 && SOLVER.IPRESS <= 5 && cp_connection_spans_cells()) {
    item = "IPRESS";
    // These methods take a cell's neighbours at fixed offsets of the Cartesian order, which puts the
    // coupling of a connection across pinched-out cells on the pinched cell.
    reason = "IPRESS = " + std::to_string(SOLVER.IPRESS) +
             " ON GRID TYPE IGEOM = 50 WITH CONNECTIONS ACROSS PINCHED-OUT CELLS (ALLOWED: 1)";
  } else if (IGEOM == 50 && DISPERSION.MDISP > 0) {
    item = "MDISP";
    // The corner-point component balance moves no dispersive moles.
    reason = "MDISP = " + std::to_string(DISPERSION.MDISP) +
             " (DISPERSION) IS NOT AVAILABLE ON GRID TYPE IGEOM = 50";
  } else if (IGEOM == 50 && AQUEOUS.IFOSW == 1) {
    item = "IFOSW";
    // Nor does it move the components dissolved in water.
    reason = "IFOSW = 1 (OIL DISSOLUTION IN WATER) IS NOT AVAILABLE ON GRID TYPE IGEOM = 50";
  } else if (IGEOM == 30 && DISPERSION.MDISP > 0) {
    item = "MDISP";
    // Nothing on grid type 30 computes dispersive rates: the dispersion asked for would be absent.
    reason = "MDISP = " + std::to_string(DISPERSION.MDISP) +
             " (DISPERSION) IS NOT AVAILABLE ON GRID TYPE IGEOM = 30";
  } else if (IGEOM == 30 && AQUEOUS.IFOSW == 1) {
    item = "IFOSW";
    // Nor moves the components dissolved in water.
    reason = "IFOSW = 1 (OIL DISSOLUTION IN WATER) IS NOT AVAILABLE ON GRID TYPE IGEOM = 30";
  } else if ((IGEOM == 20 || IGEOM == 30) && (RELPERM.IPERM < 1 || RELPERM.IPERM > 5)) {
    item = "IPERM";
    // The element grids hold the laws of models 1 to 5 only: any other model would leave every
    // relative permeability 0 for the whole run.
    reason = "RELATIVE-PERMEABILITY MODEL IPERM = " + std::to_string(RELPERM.IPERM) +
             " IS NOT AVAILABLE ON GRID TYPES 20 AND 30 (ONLY 1 TO 5)";
  } else if (IGEOM == 30 && RELPERM.ICAP == 1) {
    item = "ICAP";
    // The capillary numbers take the potential gradient from the two-dimensional shape-function
    // tables, which grid type 30 does not have.
    reason = "ICAP = 1 (CAPILLARY NUMBERS) IS NOT AVAILABLE ON GRID TYPE 30";
  } else if (std::string fault = rock_fluid_fault(item); !fault.empty()) {
    reason = std::move(fault);
  } else if (std::string monitor = monitor_table_fault(item); !monitor.empty()) {
    reason = std::move(monitor);
  } else if (EOSOPTS.KI == 1 && RC.ISTART < 1) {
    item = "KI";
    // The K-value equation is fitted on the initial state of block 1.
    reason = "KI = 1 WITH ISTART = " + std::to_string(RC.ISTART) +
             ": THE K-VALUE OPTION NEEDS THE INITIAL STATE (ISTART = 1 OR 2)";
  } else {
    return;
  }
  for (int unit : {ECHO_UNIT, CONSOLE}) {
    write_line(unit, " ***** ERROR *****");
    write_line(unit, " PROGRAM STOPPED IN MAIN DUE TO");
    write_line(unit, " " + reason);
  }
  stop_for_item(item);
}

void write_trp_sol_banners() {
  write_short_banner(TRP_UNIT);
  if (FOAM.IFOAM > 0) write_short_banner(SOL_UNIT);
}

void copy_recurrent_header() {
  constexpr int HEADER_LINES = 7;
  for (int i = 0; i < 3; ++i) write_line(ECHO_UNIT, "");
  ListReader& deck = reader(DECK_UNIT);
  for (int i = 0; i < HEADER_LINES; ++i) write_line(ECHO_UNIT, " " + deck.read_title().str());
}

}  // namespace mrx
