#include "merger/merge_dictionaries.h"

int main(int argc, char** argv) {
    return merger::run(argc, argv);
}
