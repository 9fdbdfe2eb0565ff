/*
 * Copies the arguments into strings and returns RunProcess's result as exit status.
 */
#include <vector>

#include "startup/process_entry.h"

int main(int argc, char** argv) {
  return jov::RunProcess(std::vector<std::string>(argv, argv + argc));
}
