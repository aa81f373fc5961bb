#include "framework/ui/frm_dir.h"

#include "framework/ui/frm_temp_actions.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace tarvo {

QString &DiretorioSelecionado()
{
    static QString selected;
    return selected;
}

TfrmDir::TfrmDir(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDir"));
    setWindowTitle(QStringLiteral(":: Diretório ::"));

    actOK = criaAcaoTemplate(this, QStringLiteral("actOK"), QStringLiteral("Confirmar"),
                             QStringLiteral("Confirmar"), QKeySequence(Qt::CTRL | Qt::Key_O));
    actFechar = criaAcaoTemplate(this, QStringLiteral("actFechar"), QStringLiteral("Fechar"),
                                 QStringLiteral("Fechar"), QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(actOK, &QAction::triggered, this, &TfrmDir::actOKExecute);
    connect(actFechar, &QAction::triggered, this, &TfrmDir::actFecharExecute);

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QString());

    auto *layout = new QVBoxLayout(this);
    auto *driveRow = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Driver:"), this);
    label->setObjectName(QStringLiteral("lblDriver"));
    cbDrive = new QComboBox(this);
    cbDrive->setObjectName(QStringLiteral("cbDrive"));
    for (const QFileInfo &drive : QDir::drives())
        cbDrive->addItem(QDir::toNativeSeparators(drive.absoluteFilePath()),
                         drive.absoluteFilePath());
    driveRow->addWidget(label);
    driveRow->addWidget(cbDrive, 1);
    layout->addLayout(driveRow);

    dlbDir = new QTreeView(this);
    dlbDir->setObjectName(QStringLiteral("dlbDir"));
    dlbDir->setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column)
        dlbDir->hideColumn(column);
    dlbDir->header()->hide();
    layout->addWidget(dlbDir, 1);
    // The drive box roots the folder list.
    auto showDrive = [this](int index) {
        if (index >= 0)
            dlbDir->setRootIndex(model_->index(cbDrive->itemData(index).toString()));
    };
    connect(cbDrive, &QComboBox::currentIndexChanged, this, showDrive);
    showDrive(cbDrive->currentIndex());

    tlbButton = new QToolBar(this);
    tlbButton->setObjectName(QStringLiteral("tlbButton"));
    tlbButton->addAction(actOK);
    tlbButton->addAction(actFechar);
    layout->addWidget(tlbButton);
}

TfrmDir::~TfrmDir() = default;

void TfrmDir::selecionaPasta(const QString &path)
{
    const QModelIndex index = model_->index(path);
    dlbDir->setCurrentIndex(index);
}

QString TfrmDir::pastaSelecionada() const
{
    const QModelIndex index = dlbDir->currentIndex();
    return index.isValid() ? model_->filePath(index) : QString();
}

void TfrmDir::actOKExecute()
{
    const QString path = pastaSelecionada();
    if (!path.isEmpty()) {
        const QString separator = QDir::separator();
        DiretorioSelecionado() =
            path.endsWith(separator) || path.endsWith(QLatin1Char('/')) ? path : path + separator;
    }
    close();
}

void TfrmDir::actFecharExecute()
{
    close();
}

} // namespace tarvo
