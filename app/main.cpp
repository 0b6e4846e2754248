#include "app/DesktopServices.h"
#include "app/u_Main.h"

#include "app/uFaellig.h"

#include <QApplication>

#include <csignal>
#include <cstring>

int main(int argc, char* argv[])
{
    // Under a file-size limit a save that grows past it would end the program
    // with this signal; ignored, the write fails and the save reports it.
    std::signal(SIGXFSZ, SIG_IGN);
    // --due counts the cards due and prints them: no window, no display, no
    // single-instance lock
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--due") == 0) {
            QCoreApplication app(argc, argv);
            QStringList files = QCoreApplication::arguments().mid(1);
            files.removeOne(QStringLiteral("--due"));
            return uFaellig::RunDue(files);
        }
    QApplication app(argc, argv);
    const DesktopServices services;
    return u_Main::RunProgram();
}
