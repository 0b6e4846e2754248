#pragma once
// Vocabulary files in a temporary folder, each put on a list window that
// stands in for the program's frmList while it lives.

#include "storage/u_Fa0_2.h"
#include "training/widgets/u_List.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <string>

class ListedFiles {
public:
    ListedFiles() { frmList = &list; }
    ~ListedFiles() { frmList = nullptr; }
    ListedFiles(const ListedFiles&) = delete;
    ListedFiles& operator=(const ListedFiles&) = delete;

    std::string Add(const char* name, const TStrArray2D& table)
    {
        const std::string path = QFile::encodeName(dir.filePath(QString::fromLatin1(name))).toStdString();
        if (!u_Fa0_2::Save2File(path, table))
            qFatal("cannot write %s", path.c_str());
        list.AddEntry(path);
        return path;
    }

    QTemporaryDir dir;
    TfrmList list;
};
