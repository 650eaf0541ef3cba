// Writes seeded random valid inputs of every mode, one calculation a line:
// MODE<TAB>CODE=TEXT<TAB>... (COUNT per mode, 1000 by default).

#include "../../property/RandomSolutions.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    using namespace molvex;
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    test::RandomSolutions random(20261222);
    for (Mode mode : kEveryMode)
        for (int i = 0; i < count; ++i) {
            const Session s = random.Next(mode);
            std::cout << int(mode);
            for (Field f : kReadOrder)
                if (IsEditable(s.panel[f]))
                    std::cout << '\t' << InfoOf(f).code << '=' << s.panel[f].text;
            std::cout << '\n';
        }
}
