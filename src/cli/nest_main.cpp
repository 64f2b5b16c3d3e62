/*
 * Passes the arguments after the program name to the nest tool.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/NestTool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunNestTool(args, std::cout, std::cerr);
}
