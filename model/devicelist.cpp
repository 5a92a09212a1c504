/*
 * DeviceList keeps the panels' rows as UTF-8 text and classifies them by their length in UTF-16
 * units (ShownLength). Add, Remove and Clear report each change through Changed; Assign does not.
 * MergeNetSettings turns a panel's short row into its full row, and discovery uses FullRowOf to
 * find panels that still lack one.
 */
#include "model/devicelist.h"

#include <algorithm>
#include <utility>

namespace {

// Characters as the list counts them: UTF-16 units of a UTF-8 text, so a
// four-byte character counts twice.
size_t ShownLength(std::string_view utf8) {
  size_t n = 0;
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    // Continuation bytes are skipped, and a lead byte of F0 or above counts as two units. So "é"
    // (C3 A9) counts 1, and a four-byte character counts 2.
    if ((c & 0xC0) == 0x80) continue;
    n += c >= 0xF0 ? 2 : 1;
  }
  return n;
}

}  // namespace

bool DeviceList::IsFullRow(std::string_view row) { return ShownLength(row) > kLongestShortRow; }

bool DeviceList::IsShownRow(std::string_view row) { return ShownLength(row) > kShownRowOver; }

std::string DeviceList::ShortRow(std::string_view ip, std::string_view port) {
  return std::string(ip) + ' ' + std::string(port) + ' ';
}

std::string DeviceList::FullRow(const DeviceNet& s) { return s.Ip + ' ' + s.Mask + ' ' + s.Gateway + ' ' + s.Port; }

std::string_view DeviceList::AddressOf(std::string_view row) { return row.substr(0, row.find(' ')); }

DeviceList::ShortRowParts DeviceList::SplitShortRow(std::string_view row) {
  const size_t blank = row.find(' ');
  // A row without a blank is all address, with an empty port.
  if (blank == std::string_view::npos) return {std::string(row), {}};
  std::string port(row.substr(blank + 1));
  if (!port.empty() && port.back() == ' ') port.pop_back();
  return {std::string(row.substr(0, blank)), std::move(port)};
}

void DeviceList::Assign(std::vector<std::string> rows) { rows_ = std::move(rows); }

void DeviceList::Add(std::string row) {
  rows_.push_back(std::move(row));
  Tell(Change::Added, Count() - 1);
}

bool DeviceList::Lists(std::string_view text) const {
  return std::find(rows_.begin(), rows_.end(), text) != rows_.end();
}

bool DeviceList::AddIfAbsent(std::string row) {
  if (Lists(row)) return false;
  Add(std::move(row));
  return true;
}

bool DeviceList::AddConnection(const std::string& ip, unsigned port) {
  if (Lists(ip)) return false;
  Add(ShortRow(ip, std::to_string(port)));
  return true;
}

void DeviceList::Remove(int r) {
  // An index out of range changes nothing and tells nobody.
  if (r < 0 || r >= Count()) return;
  rows_.erase(rows_.begin() + r);
  Tell(Change::Removed, r);
}

void DeviceList::Clear() {
  rows_.clear();
  Tell(Change::Cleared, -1);
}

int DeviceList::FullRowOf(std::string_view ip) const {
  const auto row = std::find_if(rows_.begin(), rows_.end(),
                                [ip](const std::string& r) { return IsFullRow(r) && AddressOf(r) == ip; });
  return row != rows_.end() ? static_cast<int>(row - rows_.begin()) : -1;
}

int DeviceList::ShownRow() const {
  const auto shown = std::find_if(rows_.begin(), rows_.end(), [](const std::string& row) { return IsShownRow(row); });
  // With no shown row the last row is taken; on an empty list Count() - 1 gives -1.
  return shown != rows_.end() ? static_cast<int>(shown - rows_.begin()) : Count() - 1;
}

DeviceList::NetMerge DeviceList::MergeNetSettings(const DeviceNet& s) {
  const std::string full = FullRow(s);
  const std::string shortRow = ShortRow(s.Ip, s.Port);
  NetMerge m;
  m.NewDeviceRow = true;
  for (int r = 0; r < Count();) {
    const std::string& text = Row(r);
    if (text == full) {
      m.NewDeviceRow = false;
      break;
    }
    Say(shortRow);
    Say(text);
    // r is not advanced after a removal, because the next row moves into position r.
    if (text == shortRow)
      Remove(r);
    else
      ++r;
  }
  // The panel's short rows listed before the existing full row have already been removed at this
  // point.
  if (!m.NewDeviceRow) {
    Say("err");
    return m;
  }
  Add(full);
  m.Shown = ShownRow();
  return m;
}

void DeviceList::Tell(Change::Kind what, int row) {
  if (Changed) Changed(Change{what, row});
}

void DeviceList::Say(const std::string& line) {
  if (Log) Log(line);
}
