/*
 * Turns the argument list into a VexsimOptions in one pass from left to right, then checks that
 * exactly one mode was chosen. Flags are handled first, then names that take a value are
 * recognised, and only then is the value read and checked. The first problem ends the pass with a
 * message, and by then the options may be partly filled, so they count only when the result is
 * true.
 */
#include "sim/vexsim_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace jov::sim {

const char* const kVexsimUsage =
    "usage: vexsim [OPTIONS] -- COMMAND [ARG...]\n"
    "       vexsim [OPTIONS] --link PATH\n"
    "       vexsim --dump FILE\n"
    "Serves a Vexon calculator in Kermit server mode on a pseudo-terminal.\n"
    "  -- COMMAND       run COMMAND with JOVCOM1 set to the line; stop when it ends\n"
    "  --link PATH      make PATH a link to the line; serve until SIGINT or SIGTERM\n"
    "  --memory FILE    load the calculator's memory from FILE, save it there at the end\n"
    "  --dump FILE      print a saved memory\n"
    "  --baud N         pace the line like a serial line of N baud\n"
    "  --noise P        damage each byte with probability P (0 to 1)\n"
    "  --seed S         seed of the noise (default 1)\n"
    "  --no-library     the library JOVXFER is absent\n"
    "  --long-packets   also offer long packets and sliding windows\n"
    "  --parity P       none, odd, even, mark or space (default none): the eighth bit\n"
    "                   of every byte sent carries it, and is stripped from every byte\n"
    "                   received; any but none asks for eighth-bit prefixing\n"
    "  --start-delay S  seconds before the simulated user presses {START} (default 1);\n"
    "                   SIGUSR1 presses it at once\n"
    "  --log FILE       a readable trace of packets and of what the calculator did\n"
    "  -h, --help       show this text\n";

namespace {

// Accepts the text only if strtod uses all of it: "9600" passes, "9600x" stops at the x and is
// refused. Since strtod sets errno on overflow but does not clear it, it is zeroed first. "inf"
// and "nan" parse as numbers, hence isfinite. The output may be changed even when the result is
// false.
bool ParseNumber(const std::string& s, double lo, double hi, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  v = std::strtod(s.c_str(), &end);
  return errno == 0 && *end == '\0' && std::isfinite(v) && v >= lo && v <= hi;
}

// Matches the lower-case names exactly; on no match the parity passed in stays as it was.
bool ParseParity(const std::string& s, kermit::Parity& parity) {
  static const struct {
    const char* name;
    kermit::Parity parity;
  } kNames[] = {{"none", kermit::Parity::None},
                {"odd", kermit::Parity::Odd},
                {"even", kermit::Parity::Even},
                {"mark", kermit::Parity::Mark},
                {"space", kermit::Parity::Space}};
  for (const auto& n : kNames) {
    if (s == n.name) {
      parity = n.parity;
      return true;
    }
  }
  return false;
}

// An unknown option is named as such, wherever it stands, before any
// value is looked for.
bool TakesValue(const std::string& option) {
  // Keep this list in step with the branches in ParseVexsimOptions: a name listed here without a
  // branch there would have its value skipped without a message.
  static const char* const kOptions[] = {"--memory", "--dump", "--link",   "--log",
                                         "--baud",   "--noise", "--seed",  "--parity",
                                         "--start-delay"};
  for (const char* o : kOptions) {
    if (option == o) return true;
  }
  return false;
}

}  // namespace

bool ParseVexsimOptions(const std::vector<std::string>& args, VexsimOptions& opt,
                        std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      // All that follows belongs to the command, even words that look like options: "--baud 9600
      // -- prog --noise 1" sets the baud and runs prog with "--noise" and "1".
      opt.command.assign(args.begin() + static_cast<long>(i) + 1, args.end());
      if (opt.command.empty()) {
        error = "-- needs a command";
        return false;
      }
      break;
    }
    if (a == "--no-library") {
      opt.library = false;
      continue;
    }
    if (a == "--long-packets") {
      opt.longPackets = true;
      continue;
    }
    if (!TakesValue(a)) {
      // With a start position of 0, rfind tests only the beginning of the word, so "--foo" is
      // called an option and "foo" or "-x" an argument.
      error = a.rfind("--", 0) == 0 ? "unknown option " + a : "unknown argument " + a;
      return false;
    }
    if (i + 1 >= args.size()) {
      error = a + " needs a value";
      return false;
    }
    // The increment steps over the value, so it is not read as an option itself, even if it begins
    // with dashes. An option given twice keeps its last value.
    const std::string& value = args[++i];
    double v = 0;
    if (a == "--memory") {
      opt.memoryFile = value;
    } else if (a == "--dump") {
      opt.dumpFile = value;
    } else if (a == "--link") {
      opt.linkPath = value;
    } else if (a == "--log") {
      opt.logFile = value;
    } else if (a == "--baud") {
      // The floor test refuses fractions such as 9600.5, while "1e4" passes as 10000. The upper
      // bound keeps the cast within 32 bits.
      if (!ParseNumber(value, 50, 10000000, v) || v != std::floor(v)) {
        error = "--baud needs a whole number from 50 up";
        return false;
      }
      opt.baud = static_cast<uint32_t>(v);
    } else if (a == "--noise") {
      if (!ParseNumber(value, 0, 1, v)) {
        error = "--noise needs a probability from 0 to 1";
        return false;
      }
      opt.noise = v;
    } else if (a == "--seed") {
      // The limit of 1e18 keeps the cast within 64 bits.
      if (!ParseNumber(value, 0, 1e18, v) || v != std::floor(v)) {
        error = "--seed needs a whole number";
        return false;
      }
      opt.seed = static_cast<uint64_t>(v);
    } else if (a == "--parity") {
      if (!ParseParity(value, opt.parity)) {
        error = "--parity needs none, odd, even, mark or space";
        return false;
      }
    } else if (a == "--start-delay") {
      if (!ParseNumber(value, 0, 3600, v)) {
        error = "--start-delay needs seconds from 0 to 3600";
        return false;
      }
      opt.startDelaySeconds = v;
    }
  }
  // An empty string counts as not given. "--link L -- prog" makes 2 and no mode at all makes 0;
  // both are refused.
  int modes = (opt.dumpFile.empty() ? 0 : 1) + (opt.linkPath.empty() ? 0 : 1) +
              (opt.command.empty() ? 0 : 1);
  if (modes != 1) {
    error = "give exactly one of -- COMMAND, --link PATH and --dump FILE";
    return false;
  }
  return true;
}

}  // namespace jov::sim
