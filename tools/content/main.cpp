// hf_contact: writes the contact sheet of the sprite set.
//   hf_contact --out SHEET.png [--columns N] INDEX.json...
#include <algorithm>
#include <iostream>

#include "../art/CommandLine.h"
#include "ContactSheet.h"

int main(int argc, char** argv) {
  // No subcommand: every positional word is an atlas index.
  std::vector<char*> args(argv, argv + argc);
  static char sheet[] = "sheet";
  args.insert(args.begin() + 1, sheet);
  tools::CommandLine cl(int(args.size()), args.data(), {"out", "columns"});
  if (!cl.Error().empty() || !cl.Has("out") || cl.Arguments().empty() || !cl.Unknown({"out", "columns"}).empty()) {
    std::cerr << "usage: hf_contact --out SHEET.png [--columns N] INDEX.json...\n";
    return 2;
  }
  std::string error;
  const int columns = std::clamp(cl.IntValue("columns", 14), 1, 64);
  if (!content::ContactSheet::Write(cl.Arguments(), cl.Value("out"), columns, error)) {
    std::cerr << "hf_contact: " << error << "\n";
    return 1;
  }
  return 0;
}
