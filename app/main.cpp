#include <unistd.h>

#include <iostream>

#include "descriptor_input.h"
#include "dialogue.h"

// Command-line arguments are ignored: the program reads only its answers.
int main() {
  polyroots::DescriptorInput standardInput(STDIN_FILENO);
  std::istream in(&standardInput);
  return polyroots::runDialogue(in, std::cout);
}
