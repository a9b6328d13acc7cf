// Placeholder: replaced by the list-directed reader.
#include "core/listread.hpp"

#include "core/not_built.hpp"

namespace mrx {

ListReader::ListReader(const std::string& path, std::string name) : name_(std::move(name)) {
  (void)path;
  MRX_NOT_BUILT("LIST-DIRECTED READER");
}
ListReader::~ListReader() = default;
bool ListReader::at_end() { return true; }
void ListReader::skip_lines(int) {}
FixedString<70> ListReader::read_title() { return {}; }
std::string ListReader::read_raw_line() { return {}; }
void ListReader::read_items(std::string_view, std::span<const ReadTarget>) {}
bool ListReader::next_line(std::string&) { return false; }

}  // namespace mrx
