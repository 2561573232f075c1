// Saves one name into the settings file again and again, as a second copy
// of the program would: save_loop_tool FILE WHO COUNT stores WHO0, WHO1, ...
// as HumanName. Exits with the number of refused saves (at most 100); the
// reasons go to the standard error.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/base/settings_file.h"

int main(int argc, char** argv) {
    if (argc != 4) return 101;
    const std::string file = argv[1];
    const std::string who = argv[2];
    const int count = std::atoi(argv[3]);
    int refused = 0;
    for (int i = 0; i < count; ++i) {
        std::string whyNot;
        if (!kolt::WriteIniValue(file, "Ruduzo", "HumanName", who + std::to_string(i), whyNot)) {
            ++refused;
            std::fprintf(stderr, "save %d refused: %s\n", i, whyNot.c_str());
        }
    }
    return refused > 100 ? 100 : refused;
}
