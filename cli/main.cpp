// SPDX-License-Identifier: MIT
#include "cli/calc_tool.h"

#include <clocale>
#include <iostream>

int main(int argc, char* argv[])
{
    std::setlocale(LC_ALL, "");
    return kestrival::cli::runWithArgv(argc, argv, std::cout, std::cerr);
}
