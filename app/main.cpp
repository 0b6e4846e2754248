#include "app/u_Main.h"
#include "platform/QtMessageBoxes.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    platform::QtMessageBoxes messageBoxes;
    platform::SetMessageBoxes(&messageBoxes);
    QTranslator qtGerman;
    u_Main::InstallQtTranslations(qtGerman);

    const int exitCode = u_Main::RunProgram();

    platform::SetMessageBoxes(nullptr);
    return exitCode;
}
