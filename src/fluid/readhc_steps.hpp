#pragma once
// The three consecutive stretches of READHC and what they share: the component head (title, components,
// critical data, binary coefficients), the option records (phases, viscosity, equation of state, flash
// controls) and the tracer and process records.
#include <string>
#include <string_view>
#include <vector>

#include "core/fixed_string.hpp"
#include "core/listread.hpp"
#include "core/stop.hpp"

namespace mrx {

/// What the head hands on to the option records.
struct ReadhcHead {
  double vcrit2_as_read = 0;  ///< VCRIT(2) as the deck gave it, before the brine correction (IAQUIF = 1)
  std::vector<InputPlace> omega_places;  ///< OMEGAA(1), OMEGAB(1), OMEGAA(2), ... where the deck gives them
};

void readhc_head(ListReader& R, ReadhcHead& head);
void readhc_options(ListReader& R, const ReadhcHead& head);
void readhc_processes(ListReader& R);

/// A name line: column 1 ignored, columns 2 to 9 the 8-character name, kept as two 4-character halves.
void read_name_line(ListReader& R, FixedString<4>& first, FixedString<4>& second);

/// The name of component i as the deck gives it, without its trailing blanks.
std::string component_name(int i);
/// A value of component i as messages name it: "ACEN(2) OF COMPONENT NC4".
std::string component_item(std::string_view item, int i);

/// The names of components 1..NC as 4-character halves side by side, for A4 A4 headings.
std::vector<FixedString<4>> component_name_halves();

/// A list-style line on the echo file: one blank, then the text.
void echo_list_line(std::string_view text);

/// Writes an error block of READHC on the echo file: the banner, the routine line, the reason, a label
/// line and a value line; then stops the run, naming the record just read as the place of the value.
[[noreturn]] void readhc_refuse(std::string_view reason, std::string_view label, int value);
/// The same error block, stopping at the place of the value, saved when its record was read.
[[noreturn]] void readhc_refuse_at(const InputPlace& place, std::string_view reason, std::string_view label,
                                   int value);
/// The same error block with a real value (F16.4), stopping at the place of the value.
[[noreturn]] void readhc_refuse_value_at(const InputPlace& place, std::string_view reason,
                                         std::string_view label, double value);

}  // namespace mrx
