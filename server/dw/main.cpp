#include "core/Version.h"

#include <cstring>
#include <iostream>

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "orvane-dw " << orvane::kVersionLabel << '\n';
            return 0;
        }
    }
    std::cout << "orvane-dw " << orvane::kVersionLabel << " — data-centre server: the TServerMethods1 methods over HTTP(S)\n"
              << "usage: orvane-dw [--version]\n";
    return 0;
}
