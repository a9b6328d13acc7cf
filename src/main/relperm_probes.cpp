// The probes of the relative-permeability model: the model on every block at saturations a small step
// from the block's own, its hysteresis path held where it stands, and what a probe disturbs put back;
// and the model of the run by its code.
#include "main/relperm_probes.hpp"

#include <cmath>
#include <cstring>

#include "data/groups.hpp"
#include "main/main.hpp"
#include "rockfluid/rockfluid.hpp"

namespace mrx {

namespace {

/// Every array of the hysteresis path state that the models advance at each evaluation, in turn.
template <class Visit>
void for_each_path_array(Visit&& visit) {
  auto& R = RELPERM;
  visit(R.CLAND);
  visit(R.SATTURN);
  visit(R.IHYSTDIR);
  visit(R.HYSTLABEL);
  for (auto* a : {&R.SFREE, &R.SGTURN, &R.SWTURN, &R.SGTRAP, &R.SGTRAP0, &R.CLANDSCAN, &R.LSFACT, &R.KRGREV,
                  &R.KRGSTART, &R.KRGLAST, &R.SGTURNW, &R.SGTURNW0})
    visit(*a);
  for (auto* a : {&R.QVSREV, &R.QVSEXT, &R.QVSOTH, &R.QVSRBASE, &R.QVSREFF, &R.QVTRAPD, &R.QVTRAPF, &R.KRREV})
    visit(*a);
}

/// The models other than model 1 on the Cartesian grids advance a hysteresis path.
bool model_has_path() {
  return RELPERM.IPERM != 1 && GRID.IGEOM != 20 && GRID.IGEOM != 30;
}

/// The path state into BLOCKSTATE.probe_path (save) or back from it: the bytes of every path array,
/// then SGMAXLS and IRPMROW in the buffer's last two words. The buffer is sized at the first save of the
/// run and reused.
void path_state(bool save) {
  auto& buffer = BLOCKSTATE.probe_path;
  std::size_t bytes = 0;
  for_each_path_array([&](auto& a) { bytes += a.size() * sizeof(*a.data()); });
  const std::size_t words = (bytes + sizeof(double) - 1) / sizeof(double) + 2;
  if (save && buffer.size() < words) buffer.allocate(int(words));
  auto* at = reinterpret_cast<unsigned char*>(buffer.data());
  for_each_path_array([&](auto& a) {
    const std::size_t n = a.size() * sizeof(*a.data());
    if (n == 0) return;
    if (save)
      std::memcpy(at, a.data(), n);
    else
      std::memcpy(static_cast<void*>(a.data()), at, n);
    at += n;
  });
  auto& R = RELPERM;
  double* scalars = buffer.data() + (words - 2);
  if (save) {
    scalars[0] = R.SGMAXLS;
    scalars[1] = double(R.IRPMROW);
  } else {
    R.SGMAXLS = scalars[0];
    R.IRPMROW = int(scalars[1]);
  }
}

}  // namespace

void relative_permeability_model(bool cartesian) {
  const int IPERM = RELPERM.IPERM;
  if (cartesian) {
    if (IPERM == 1) RELPERM_COREY();
    if (IPERM == 2) RELPERM_STONE2_HYST();
    if (IPERM == 3) RELPERM_FM_HYST();
    if (IPERM == 4) RELPERM_BURDINE_HYST();
    if (IPERM == 6) RELPERM_JERAULD();
    if (IPERM == 7) RELPERM_QVKR3P();
  } else {
    if (IPERM < 6) RELPERM_UNSTR();
  }
}

void RelpermProbeState::save() {
  auto& B = BLOCKSTATE;
  auto& O = OUTPUTCTL;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  for (int p = 1; p <= NP; ++p)
    for (int i = 1; i <= NB; ++i) {
      B.probe_sat(i, p) = B.SAT(i, p);
      B.probe_relprm(i, p) = B.RELPRM(i, p);
      B.probe_pcap(i, p) = B.PCAP(i, p);
    }
  path = model_has_path();
  if (path) path_state(true);
  NPRPERM = O.NPRPERM;
  IRPMROW = RELPERM.IRPMROW;
  O.NPRPERM = 0;  // the probes write no monitor rows
}

void RelpermProbeState::restore() {
  auto& B = BLOCKSTATE;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  for (int p = 1; p <= NP; ++p)
    for (int i = 1; i <= NB; ++i) {
      B.RELPRM(i, p) = B.probe_relprm(i, p);
      B.PCAP(i, p) = B.probe_pcap(i, p);
    }
  if (path) path_state(false);
  OUTPUTCTL.NPRPERM = NPRPERM;
  RELPERM.IRPMROW = IRPMROW;
}

void relperm_probe_call() {
  relative_permeability_model(!(GRID.IGEOM == 20 || GRID.IGEOM == 30));
  if (model_has_path()) path_state(false);
}

double slope_across(double k, double above, double below, double up, double down, double central) {
  const double right = (above - k) / up, left = (k - below) / down;
  if (std::fabs(right) > CORNER_RATIO * std::fabs(left)) return left;
  if (std::fabs(left) > CORNER_RATIO * std::fabs(right)) return right;
  return central;
}

}  // namespace mrx
