#include "app/DesktopServices.h"
#include "app/uKommandozeile.h"
#include "app/u_Main.h"

#include <QApplication>
#include <QFile>

#include <csignal>

int main(int argc, char* argv[])
{
    // Under a file-size limit a save that grows past it would end the program
    // with this signal; ignored, the write fails and the save reports it. This
    // holds for every mode, the converter included.
    std::signal(SIGXFSZ, SIG_IGN);
    const uKommandozeile::Call call = uKommandozeile::Parse(uKommandozeile::ArgumentsOf(argc, argv));
    if (call.mode != uKommandozeile::Mode::Window)
        return uKommandozeile::RunWithoutWindow(call);

    // the command line is ours alone: Qt gets only the program's name
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    const DesktopServices services;
    // the list names its files as the file dialogs do
    QStringList files;
    for (const QString& file : call.files)
        files << QFile::decodeName(uKommandozeile::NameBytes(file));
    return u_Main::RunProgram(files);
}
