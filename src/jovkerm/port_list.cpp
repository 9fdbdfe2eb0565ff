/*
 * Finds serial ports by reading directories, without opening a port, and formats them as one line
 * of text. ListPorts adds by-id links, USB names and built-in names in that order, each group
 * sorted by itself because readdir promises no order. An adapter with a by-id link therefore
 * appears twice, and DescribePorts tells the two apart by the device field, which is filled for
 * links alone.
 */
#include "jovkerm/port_list.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>

namespace jov::jovkerm {

namespace {

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  // A missing directory, such as by-id with no adapter plugged in, counts as an empty one.
  if (!d) return names;
  while (const dirent* e = ::readdir(d))
    if (e->d_name[0] != '.') names.emplace_back(e->d_name);
  ::closedir(d);
  return names;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// ttyS2 before ttyS10.
bool NaturalLess(const std::string& a, const std::string& b) {
  const size_t da = a.find_first_of("0123456789");
  const size_t db = b.find_first_of("0123456789");
  // Numbers decide only after equal prefixes: ttyUSB9 comes before ttyUSB10 as 9 < 10, while
  // ttyACM1 and ttyUSB0 fall through to plain text order.
  if (da != std::string::npos && db != std::string::npos && a.compare(0, da, b, 0, db) == 0)
    return std::strtoul(a.c_str() + da, nullptr, 10) < std::strtoul(b.c_str() + db, nullptr, 10);
  return a < b;
}

// The kernel lists every possible 8250 port; only those with a UART
// behind them (type other than 0, unknown) are ports.
bool HasUart(const std::string& sysTtyDir, const std::string& name) {
  std::ifstream in(sysTtyDir + "/" + name + "/type");
  int type = 0;
  // A type file that is missing or holds no number fails the read, and the name is left out.
  return in >> type && type != 0;
}

}  // namespace

std::vector<PortEntry> ListPorts(const std::string& devDir, const std::string& sysTtyDir) {
  std::vector<PortEntry> ports;
  const std::string byId = devDir + "/serial/by-id";
  std::vector<std::string> links = Names(byId);
  std::sort(links.begin(), links.end());
  for (const std::string& link : links) {
    char resolved[PATH_MAX];
    // A link that leads nowhere keeps an empty device, so the brief text still shows it, by its
    // path.
    const std::string path = byId + "/" + link;
    ports.push_back({path, ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string()});
  }
  std::vector<std::string> usb, builtIn;
  for (const std::string& name : Names(devDir)) {
    if (StartsWith(name, "ttyUSB") || StartsWith(name, "ttyACM"))
      usb.push_back(name);
    else if (StartsWith(name, "ttyS") && HasUart(sysTtyDir, name))
      builtIn.push_back(name);
  }
  std::sort(usb.begin(), usb.end(), NaturalLess);
  std::sort(builtIn.begin(), builtIn.end(), NaturalLess);
  for (const std::string& name : usb) ports.push_back({devDir + "/" + name, {}});
  for (const std::string& name : builtIn) ports.push_back({devDir + "/" + name, {}});
  return ports;
}

std::string DescribePorts(const std::vector<PortEntry>& ports, bool brief) {
  std::string text;
  for (const PortEntry& p : ports) {
    if (brief && !p.device.empty()) continue;  // the device itself is listed as well
    if (!text.empty()) text += ", ";
    text += p.path;
    if (!p.device.empty()) text += " (" + p.device.substr(p.device.find_last_of('/') + 1) + ")";
  }
  return text.empty() ? "none found" : text;
}

}  // namespace jov::jovkerm
