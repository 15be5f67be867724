#include <iostream>

int main() {
    std::cout << "Quintrel3D Slicer: the slicing core is built; the program has no window yet."
              << std::endl;
    return 0;
}
