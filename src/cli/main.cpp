/*
 * Passes the arguments after the program name to the unfold tool.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/UnfoldTool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunUnfoldTool(args, std::cout, std::cerr);
}
