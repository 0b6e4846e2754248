#include "app/u_Main.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtMessageBoxes.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    platform::QtMessageBoxes messageBoxes;
    platform::SetMessageBoxes(&messageBoxes);
    platform::QtFileDialogs fileDialogs;
    platform::SetFileDialogs(&fileDialogs);
    QTranslator qtGerman;
    u_Main::InstallQtTranslations(qtGerman);

    const int exitCode = u_Main::RunProgram();

    platform::SetFileDialogs(nullptr);
    platform::SetMessageBoxes(nullptr);
    return exitCode;
}
