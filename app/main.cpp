#include <iostream>

#include "dialogue.h"

// Command-line arguments are ignored: the program reads only its answers.
int main() { return polyroots::runDialogue(std::cin, std::cout); }
