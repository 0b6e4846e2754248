#pragma once
// What the program sets up around its run on the desktop: Qt's message boxes
// and file dialogs in place of the silent defaults, Qt's German texts ("Ja",
// "Nein", the file dialogs), and German dates and numbers where the user has
// set no locale. The program entry makes one before the run; the end-to-end
// test of the whole program makes the same.

#include "app/u_Main.h"
#include "platform/Collation.h"
#include "platform/widgets/QtFileDialogs.h"
#include "platform/widgets/QtMessageBoxes.h"

#include <QTranslator>

class DesktopServices {
public:
    DesktopServices()
    {
        platform::UseProgramLocale();
        platform::SetMessageBoxes(&messageBoxes_);
        platform::SetFileDialogs(&fileDialogs_);
        u_Main::InstallQtTranslations(german_);
    }
    ~DesktopServices()
    {
        platform::SetFileDialogs(nullptr);
        platform::SetMessageBoxes(nullptr);
    }
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

private:
    platform::QtMessageBoxes messageBoxes_;
    platform::QtFileDialogs fileDialogs_;
    QTranslator german_;
};
