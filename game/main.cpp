#include "Tarvik/WindowCreator/WindowCreator.h"

int main()
{
    return Tarvik::WindowCreator::run();
}
