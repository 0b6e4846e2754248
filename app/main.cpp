#include "app/DesktopServices.h"
#include "app/u_Main.h"

#include <QApplication>

#include <csignal>

int main(int argc, char* argv[])
{
    // Under a file-size limit a save that grows past it would end the program
    // with this signal; ignored, the write fails and the save reports it.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    const DesktopServices services;
    return u_Main::RunProgram();
}
