#include "lister/list_dictionary.h"

int main(int argc, char** argv) {
    return lister::run(argc, argv);
}
