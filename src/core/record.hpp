#pragma once
// RecordItems: the targets of one list-directed record whose items are of several kinds or come entry
// by entry (the seven critical values of component 1, then those of component 2, ...). The targets are
// collected with their names, then read as one record, so a message names the item as the deck holds it:
// "TCRIT(2)".
#include <string>
#include <string_view>
#include <vector>

#include "core/listread.hpp"

namespace mrx {

class RecordItems {
 public:
  RecordItems& add(std::string_view name, int& v) { return push(name, 0, {ReadTarget::Int, &v, 1}); }
  RecordItems& add(std::string_view name, double& v) { return push(name, 0, {ReadTarget::Real, &v, 1}); }
  /// An entry of a list, named name(index) in the messages.
  RecordItems& add(std::string_view name, int index, int& v) {
    return push(name, index, {ReadTarget::Int, &v, 1});
  }
  RecordItems& add(std::string_view name, int index, double& v) {
    return push(name, index, {ReadTarget::Real, &v, 1});
  }

  /// Reads the collected items as one record.
  void read(ListReader& R) const { R.read_items(names_, targets_); }

 private:
  RecordItems& push(std::string_view name, int index, ReadTarget t) {
    if (!names_.empty()) names_ += ' ';
    names_ += name;
    if (index > 0) names_ += "(" + std::to_string(index) + ")";
    targets_.push_back(t);
    return *this;
  }

  std::string names_;
  std::vector<ReadTarget> targets_;
};

}  // namespace mrx
