#include "builder/vocmake.h"

int main(int argc, char** argv) {
    return builder::run(argc, argv);
}
