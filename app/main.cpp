#include "app/DesktopServices.h"
#include "app/u_Main.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const DesktopServices services;
    return u_Main::RunProgram();
}
