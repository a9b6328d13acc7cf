// S3_WRITE_HEADER: the static part of the post-processor output: grid, components and wells into
// TEST.S3ECH, the rock properties into TEST.S3PERM. Called once, at time 0.
#include <string>
#include <vector>

#include "core/format.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "output/output.hpp"
#include "output/reports.hpp"
#include "output/s3_records.hpp"

namespace mrx {

namespace {

constexpr int ECH = S3ECH_UNIT;
constexpr int PERM = S3PERM_UNIT;

/// Well w as the post-processor names it: "WELL" and w in one digit below 10, else in two (three
/// digits do not fit and print as two asterisks).
std::string well_name(int w) {
  return "WELL" + one_or_two_digits(w);
}

/// The completion indices of well w along the three axes (none for an unknown direction).
bool completion_indices(int w, std::vector<int>& I, std::vector<int>& J, std::vector<int>& K) {
  const auto& W = WELLS;
  I.clear();
  J.clear();
  K.clear();
  const int dir = W.IDIR(w);
  if (dir == 4) {
    for (int l = 1; l <= W.NWCOMPL(w); ++l) {
      I.push_back(W.IWC(w, l));
      J.push_back(W.JWC(w, l));
      K.push_back(W.KWC(w, l));
    }
    return true;
  }
  if (dir < 1 || dir > 3) return false;
  for (int l = W.LZFIRST(w); l <= W.LZLAST(w); ++l) {
    const int along[3] = {dir == 1 ? l : W.LX(w),
                          dir == 1   ? W.LX(w)
                          : dir == 2 ? l
                                     : W.LY(w),
                          dir == 3 ? l : W.LY(w)};
    I.push_back(along[0]);
    J.push_back(along[1]);
    K.push_back(along[2]);
  }
  return true;
}

void write_grid() {
  const auto& G = GRID;
  if (G.IGEOM == 50) {
    const auto& CP = CPGRID;
    const int NNOD = (G.NX + 1) * (G.NY + 1) * (G.NZ + 1);
    s3_reals(ECH, "XCORD", CP.XCP.data(), NNOD);
    s3_reals(ECH, "YCORD", CP.YCP.data(), NNOD);
    s3_reals(ECH, "ZCORD", CP.ZCP.data(), NNOD);
    return;
  }
  s3_reals(ECH, "DX", G.DX.data(), G.NX);
  s3_reals(ECH, "DY", G.DY.data(), G.NY);
  s3_reals(ECH, "DZ", G.DZ.data(), G.NZ);
  // The depths in cell order, without a group header of their own.
  std::vector<double> depth;
  depth.reserve(std::size_t(G.NX * G.NY * G.NZ));
  for (int k = 1; k <= G.NZ; ++k)
    for (int j = 1; j <= G.NY; ++j)
      for (int i = 1; i <= G.NX; ++i) depth.push_back(G.DEPTH(G.IBLK(i, j, k)));
  s3_reals(ECH, "DEPTH", depth.data(), int(depth.size()));
}

void write_wells() {
  auto& W = WELLS;
  const int NW = W.NW;
  for (int w = 1; w <= NW; ++w) {
    if (W.IWTYPE(w) > 0) W.WELLFLAG(w) = 1;
    if (W.IWTYPE(w) < 0) W.WELLFLAG(w) = 2;
  }
  std::vector<std::string> names;
  for (int w = 1; w <= NW; ++w) names.push_back(well_name(w));
  s3_integer(ECH, "NWELL", NW);
  s3_texts(ECH, "WELNAM", 8, names);
  s3_integers(ECH, "WELLFLAG", W.WELLFLAG.data(), NW);
  s3_integers(ECH, "IWELL", W.LX.data(), NW);
  s3_integers(ECH, "JWELL", W.LY.data(), NW);
  std::vector<int> I, J, K;
  for (int w = 1; w <= NW; ++w) {
    if (!completion_indices(w, I, J, K)) continue;
    const int n = int(I.size());
    const std::string entry = format_text("(I4)", w);  // padded to 8 characters
    const std::pair<const char*, const std::vector<int>*> groups[3] = {
        {"IPERF", &I}, {"JPERF", &J}, {"KPERF", &K}};
    for (const auto& [group, list] : groups) {
      s3_group_header(ECH, group, S3_WELL_GROUP, 4 * n + 16);
      s3_integers(ECH, entry, list->data(), n);
    }
  }
}

void write_rock_properties() {
  const auto& G = GRID;
  s3_integer(PERM, "NVEC", 4);
  s3_texts(PERM, "ZVEC", 16, {"PERMX", "PERMY", "PERMZ", "POR"});
  s3_texts(PERM, "ZVERBOSE", 40, {"X-PERMEABILITY", "Y-PERMEABILITY", "Z-PERMEABILITY", "POROSITY"});
  s3_grid_vector(PERM, "PERMX", G.PERMX.data());
  s3_grid_vector(PERM, "PERMY", G.PERMY.data());
  s3_grid_vector(PERM, "PERMZ", G.PERMZ.data());
  s3_grid_vector(PERM, "POR", G.POR.data());
}

}  // namespace

void S3_WRITE_HEADER() {
  s3_require_block_grid("S3_WRITE_HEADER");
  const auto& G = GRID;
  const auto& C = COMPONENTS;
  s3_integer(ECH, "NX", G.NX);
  s3_integer(ECH, "NY", G.NY);
  s3_integer(ECH, "NZ", G.NZ);
  write_grid();
  s3_integer(ECH, "NCOMP", C.NC);
  std::vector<std::string> names;
  for (int i = 1; i <= C.NC; ++i) names.push_back(C.CNAME(i, 1).str() + C.CNAME(i, 2).str());
  s3_texts(ECH, "ZCOMP", 8, names);
  write_wells();
  write_rock_properties();
}

}  // namespace mrx
