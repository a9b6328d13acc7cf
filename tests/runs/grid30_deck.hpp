#pragma once
// A deck of grid type 30 for whole runs: the bundled example's fluid, output control, initial state and
// wells on a 4 by 4 by 2 hexahedral mesh, one well of three nodes down an interior column and one of a
// single node; its MESH.TXT; a whole in-process run of a deck (this one or any other in the working
// directory) and the molar balance at its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/stop.hpp"
#include "data/groups.hpp"
#include "main/main.hpp"
#include "support/deck_start.hpp"
#include "support/example_deck.hpp"
#include "support/mesh_file.hpp"

namespace mrx::test {

/// The example deck with the dimension section of grid type 30 (NBM 75, NLAYM 3) and a reservoir
/// section of the element grid: wells by completion node (well 1 at 13, 38, 63, well 2 at 37), one rock
/// value for every element, CF for every block.
inline std::string grid30_deck() {
  const std::string example =
      read_file(std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT");
  const std::string head = example.substr(0, example.find("CC   IGEOM: GRID TYPE"));
  const std::string tail = example.substr(example.find("CC   CW(1/PSI)  PW(PSIA)  DENSWS"));
  std::string cf;
  for (int i = 0; i < 75; ++i) cf += " 5.0E-6";
  std::string reservoir =
      "CC   IGEOM INUG\nCC\n    30     0\nCC\nCC   NW IWMODEL\nCC\n     2     0\nCC\nCC   RW\nCC\n  0.25  "
      "0.25\n"
      "CC\nCC   LZLAST\nCC\n     3     1\nCC\nCC   IWCV OF EACH WELL\nCC\n    13    38    63\n    37\n"
      "CC\nCC   KPOR\nCC\n     0\nCC\nCC   POR\nCC\n  0.20\n"
      "CC\nCC   KPERMX\nCC\n     0\nCC\nCC   PERMX\nCC\n  100.0\nCC\nCC   KPERMY\nCC\n     0\nCC\nCC   "
      "PERMY\nCC\n  100.0\n"
      "CC\nCC   KPERMZ\nCC\n     0\nCC\nCC   PERMZ\nCC\n   10.0\n";
  for (const char* c : {"XY", "XZ", "YX", "YZ", "ZX", "ZY"})
    reservoir += std::string("CC\nCC   MPERM") + c + "\nCC\n     0\nCC\nCC   PERM" + c + "\nCC\n    0.0\n";
  reservoir += "CC\nCC   CF(1..NBM) PF\nCC\n" + cf + " 14.7\nCC\n";
  return edited(
      head + reservoir + tail,
      {{"     10   10    3    3    6    0    2    1      0        0\n",
        "     10   10    3    3    6    0    2    1      1        0\nCC\nCC   IGEOM NBM\n    30    75\n"},
       {"     61      10    10    10    2000    1       1000\n",
        "     61      10    10    10    2000    1       1000\nCC\nCC   NLAYM\n     3\n"},
       {"     2     1     1    1.0\n", "     1     1     1    1.0\n"}});
}

/// The mesh file text of grid30_deck: 500 x 500 ft in columns of 125 ft, z levels 0, 10 and 30 ft
/// (the bulk volume of the example's grid, for its rates). Vertex (i, j, k) is 1 + i + 5 j + 25 k.
inline std::string grid30_mesh() {
  Solid m = hex_mesh(4, 4, 2, 500.0, 500.0, 2.0);
  for (double& z : m.z) z = z == 0 ? 0 : z == 1 ? 10 : 30;
  return solid_text(m);
}

/// Runs INPUT.DAT of the working directory whole, in-process, and expects a normal end at `days`.
inline void run_in_process_to_end(double days) {
  flush_all_units();
  testing::internal::CaptureStdout();
  const int status = run_with_stop_handler([] { MAIN(); });
  flush_all_units();
  const std::string console = testing::internal::GetCapturedStdout();
  ASSERT_EQ(status, 0) << console;
  EXPECT_NE(console.find(EXAMPLE_RUN_END), std::string::npos) << console;
  EXPECT_NEAR(RUNCONTROL.TIME, days, 1e-6);
}

/// Writes the deck and the mesh file text into dir (the working directory), runs it whole and expects
/// a normal end at the example's last time, 730 days.
inline void run_to_end(const std::filesystem::path& dir, const std::string& deck, const std::string& mesh) {
  write_file(dir / "INPUT.DAT", deck);
  write_file(dir / "MESH.TXT", mesh);
  run_in_process_to_end(730.0);
}

/// run_to_end on the mesh of grid30_deck.
inline void run_grid30_to_end(const std::filesystem::path& dir, const std::string& deck) {
  run_to_end(dir, deck, grid30_mesh());
}

/// Per component at the end of a run: in place = initial + injected - produced + the moles the floor
/// and the clip added, the in-place moles summed here from the block amounts, to 1e-10 of the initial
/// moles and `of_injected` of the moles injected; the balance's own in-place figure is that sum.
inline void expect_molar_balance_closes(double of_injected = 0.0) {
  const auto& BA = BALANCE;
  for (int k = 1; k <= COMPONENTS.NC1; ++k) {
    SCOPED_TRACE(k);
    double in_place = 0.0;
    for (int v = 1; v <= GRID.NB; ++v) in_place += BLOCKSTATE.TNK(v, k);
    ASSERT_GT(BA.CUMORIG(k), 0.0);
    EXPECT_GT(BA.CUMPRO(k), 0.0);
    const double expect = BA.CUMORIG(k) + BA.CUMINJ(k) - BA.CUMPRO(k) + BA.floor_moles(k) + BA.clip_moles(k);
    EXPECT_NEAR(in_place, expect, 1e-10 * BA.CUMORIG(k) + of_injected * BA.CUMINJ(k));
    EXPECT_NEAR(BA.CUMINPL(k), in_place, 1e-12 * BA.CUMORIG(k));
  }
}

}  // namespace mrx::test
