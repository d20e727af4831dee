#include "core/Version.h"

#include <cstring>
#include <iostream>

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "orvane-portal " << orvane::kVersionLabel << '\n';
            return 0;
        }
    }
    std::cout << "orvane-portal " << orvane::kVersionLabel << " — maker's web service: data-centre lookup, versions, home page, manual\n"
              << "usage: orvane-portal [--version]\n";
    return 0;
}
