#pragma once
// The nesting command: ovenna-nest INSTANCE.json [options]. Prints one JSON line with the
// layout. Returns the exit status: 0 done, 1 unreadable instance, 2 usage error.

#include <iosfwd>
#include <string>
#include <vector>

int RunNestTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
