// hf_contact: writes the contact sheet of the sprite set.
//   hf_contact --out SHEET.png INDEX.json...
#include <iostream>

#include <CLI/CLI.hpp>

#include "ContactSheet.h"

int main(int argc, char** argv) {
  CLI::App app{"Draws every sprite with its name on one sheet"};
  std::vector<std::string> indexes;
  std::string out;
  int columns = 14;
  app.add_option("indexes", indexes, "atlas index files")->required();
  app.add_option("--out", out, "the PNG to write")->required();
  app.add_option("--columns", columns, "cells per row")->check(CLI::Range(1, 64));
  CLI11_PARSE(app, argc, argv);
  std::string error;
  if (!content::ContactSheet::Write(indexes, out, columns, error)) {
    std::cerr << "hf_contact: " << error << "\n";
    return 1;
  }
  return 0;
}
