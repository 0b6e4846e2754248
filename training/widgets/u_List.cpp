#include "training/widgets/u_List.h"

#include "platform/Collation.h"
#include "platform/FileIO.h"
#include "platform/MessageBoxes.h"
#include "platform/widgets/AccessKeys.h"
#include "platform/widgets/WindowLook.h"
#include "storage/uDialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <initializer_list>

TfrmList* frmList = nullptr;

namespace {

// The file name's bytes ride along with the entry, so that a name which is
// no clean text in the local encoding still reaches the readers unchanged.
constexpr int kFileNameRole = Qt::UserRole;

QCheckBox* makeCheckBox(QWidget* parent, const char* name, int top)
{
    auto* box = new QCheckBox(QString::fromLatin1(name), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(16, top, 201, 17);
    return box;
}

// Narrows the boxes' font (its height stays) until every caption fits its
// box: the face that stands in for the form font is wider than the one the
// layout was made for, and the boxes keep their size. All boxes keep one font.
void fitCaptions(std::initializer_list<QCheckBox*> boxes)
{
    const auto tooNarrow = [&] {
        return std::any_of(boxes.begin(), boxes.end(),
                           [](const QCheckBox* box) { return box->sizeHint().width() > box->width(); });
    };
    QFont font = (*boxes.begin())->font();
    font.setStretch(QFont::Unstretched);
    for (int stretch = 100; stretch >= 75; --stretch) {
        if (stretch < 100)
            font.setStretch(stretch);
        for (QCheckBox* box : boxes)
            box->setFont(font);
        if (!tooNarrow())
            return;
    }
}

}  // namespace

TfrmList::TfrmList(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmList"));
    setWindowTitle(QStringLiteral("frmList"));
    setFixedSize(687, 264);
    move(279, 150);

    platform::ApplyFormLook(this, platform::Navy);

    // made in tab order
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setGeometry(16, 16, 409, 193);
    ListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox->setSortingEnabled(false);  // the list keeps its own order: see AddEntry
    ListBox->setUniformItemSizes(true);
    platform::FixItemHeight(ListBox, 13);
    ListBox->setAccessibleName(QStringLiteral("Vokabeldateien"));
    ListBox->setAccessibleDescription(QString::fromUtf8("Die Dateien, aus denen trainiert wird"));
    ListBox->verticalScrollBar()->setAccessibleName(QStringLiteral("Senkrechte Bildlaufleiste"));
    ListBox->horizontalScrollBar()->setAccessibleName(QStringLiteral("Waagerechte Bildlaufleiste"));

    cmdOk = platform::MakeButton(this, "cmdOk", 336, 224);
    cmdOk->setDefault(true);
    cmdAdd = platform::MakeButton(this, "cmdAdd", 32, 224);
    cmdRemove = platform::MakeButton(this, "cmdRemove", 112, 224);

    GroupBox1 = new QGroupBox(QStringLiteral("GroupBox1"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(440, 32, 233, 113);
    // the box's red font is the font of its check boxes as well
    QPalette red = GroupBox1->palette();
    red.setColor(QPalette::WindowText, platform::Red);
    GroupBox1->setPalette(red);
    CheckBox1 = makeCheckBox(GroupBox1, "CheckBox1", 32);
    CheckBox2 = makeCheckBox(GroupBox1, "CheckBox2", 56);
    CheckBox3 = makeCheckBox(GroupBox1, "CheckBox3", 72);
    CheckBox1->setChecked(true);
    GroupBox1->setAccessibleDescription(QString::fromUtf8("Wie die Vokabeln der Dateien zusammengeführt werden"));

    setTabOrder(ListBox, cmdOk);
    setTabOrder(cmdOk, cmdAdd);
    setTabOrder(cmdAdd, cmdRemove);
    setTabOrder(cmdRemove, CheckBox1);
    setTabOrder(CheckBox1, CheckBox2);
    setTabOrder(CheckBox2, CheckBox3);
    ListBox->setFocus();

    connect(cmdOk, &QPushButton::clicked, this, &TfrmList::cmdOkClick);
    connect(cmdAdd, &QPushButton::clicked, this, &TfrmList::cmdAddClick);
    connect(cmdRemove, &QPushButton::clicked, this, &TfrmList::cmdRemoveClick);
    platform::EnableAccessKeysAlone(this);

    FormCreate();
}

TfrmList::~TfrmList()
{
    if (frmList == this)
        frmList = nullptr;
}

void TfrmList::FormCreate()
{
    cmdOk->setText(QStringLiteral("&Ok"));
    cmdAdd->setText(QString::fromUtf8("&Hinzufügen"));
    cmdRemove->setText(QStringLiteral("&Entfernen"));
    setWindowTitle(QStringLiteral("Liste"));
    ListBox->clear();
    GroupBox1->setTitle(QStringLiteral("Erweitert:"));
    CheckBox1->setText(QStringLiteral("Doppelte Vokabeln &zusammenfassen"));
    CheckBox2->setText(QString::fromUtf8("Doppelte Übersetzungen ent&fernen"));
    CheckBox3->setText(QString::fromUtf8("Übersetzungen &sortieren"));
    fitCaptions({CheckBox1, CheckBox2, CheckBox3});
}

void TfrmList::AddEntry(const std::string& fileName)
{
    const QString shown = platform::DisplayName(fileName);
    // the first entry that sorts after the new name, so equal names keep the
    // order in which they came
    int low = 0;
    int high = ListBox->count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (platform::CompareIgnoringCase(ListBox->item(middle)->text(), shown) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    auto* item = new QListWidgetItem(shown);
    item->setData(kFileNameRole, QByteArray::fromStdString(fileName));
    ListBox->insertItem(low, item);
}

TStrArray TfrmList::Entries() const
{
    TStrArray entries;
    entries.reserve(static_cast<std::size_t>(ListBox->count()));
    for (int i = 0; i < ListBox->count(); ++i)
        entries.push_back(ListBox->item(i)->data(kFileNameRole).toByteArray().toStdString());
    return entries;
}

uFormat::MergeOptions TfrmList::Options() const
{
    uFormat::MergeOptions options;
    options.mergeWords = CheckBox1->isChecked();
    options.removeDuplicateTranslations = CheckBox2->isChecked();
    options.sortTranslations = CheckBox3->isChecked();
    return options;
}

void TfrmList::cmdAddClick()
{
    std::string joined;  // the folder to start in: the platform's default
    TStrArray files;
    if (!uDialogs::SelectFiles(joined, files))
        return;
    // each chosen path goes on the list whole, a ";" inside the name included
    for (const std::string& file : files)
        AddEntry(file);
}

void TfrmList::cmdOkClick()
{
    close();
}

void TfrmList::cmdRemoveClick()
{
    if (ListBox->count() == 0) {
        platform::Tell("Hinweis!", "Keine Dateien zum löschen vorhanden.", platform::MsgIcon::Information);
        return;
    }
    const QList<QListWidgetItem*> selected = ListBox->selectedItems();
    const int row = selected.isEmpty() ? -1 : ListBox->row(selected.first());
    if (row < 0) {
        platform::Tell("Hinweis!", "Bitte wählen Sie eine Datei aus.", platform::MsgIcon::Information);
        return;
    }
    if (platform::Ask("Frage:", "Wollen Sie die Datei wirklich löschen?", platform::MsgIcon::Question,
                      platform::MsgAnswer::Yes))
        delete ListBox->takeItem(row);  // only the entry goes; the file stays
    if (ListBox->count() > 0)
        ListBox->setCurrentRow(ListBox->count() - 1, QItemSelectionModel::ClearAndSelect);
}

void TfrmList::keyPressEvent(QKeyEvent* event)
{
    // "&Ok" is the cancel button as well: Esc presses it
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdOk->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
