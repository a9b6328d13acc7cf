#pragma once
// The probes of the relative-permeability model: the model evaluated on every block at saturations a
// small step from the block's own, with everything an evaluation disturbs held where the step left it:
// the hysteresis path state, the relative permeabilities and capillary pressures of the step, the
// monitor rows and their count. The stability limit (its kr slopes) and the pressure slopes of the well
// terms (relperm_pressure_slopes) probe the model with them.

namespace mrx {

/// What a set of probes disturbs, saved by save() and put back by restore(): SAT, RELPRM and PCAP of
/// every block (in BLOCKSTATE.probe_sat, probe_relprm, probe_pcap), the hysteresis path state (in
/// probe_path), the monitor rows (none written in between) and IRPMROW.
struct RelpermProbeState {
  int NPRPERM = 0;
  int IRPMROW = 0;
  bool path = false;
  void save();
  /// RELPRM, PCAP, the path state and the monitor rows back; SAT is left to the probes, which put back
  /// what they step.
  void restore();
};

/// One probe: the model on every block at the saturations SAT now holds, then its path state back as
/// save() found it.
void relperm_probe_call();

/// Ratio of the two one-sided differences of a probed slope beyond which the block lies within a probe
/// step of a jump or a corner of the model's curve: a curve whose value jumps (the Land-trapped gas of
/// an imbibition curve that starts from gas trapped before becomes free with a finite relative
/// permeability) gives a difference across the jump that grows as the probe step shrinks, a slope of
/// no wave at all. On a smooth curve the two sides differ by the curvature over a probe step, a
/// fraction of a per cent.
inline constexpr double CORNER_RATIO = 10.0;

/// The slope of a curve probed on both sides of its value k (above at `above` over `up`, below at
/// `below` over `down`): the central difference `central`, or, where one side's difference exceeds
/// the other's CORNER_RATIO times, the smaller one: the slope of the curve the block is on.
double slope_across(double k, double above, double below, double up, double down, double central);

}  // namespace mrx
