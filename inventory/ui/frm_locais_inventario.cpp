#include "inventory/ui/frm_locais_inventario.h"

#include "framework/core/messages.h"
#include "framework/ui/tarvo_application.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::inventory {

TfrmLocaisInventario::TfrmLocaisInventario(const QList<stock::TRyInventLocalCount> &locais,
                                           QWidget *parent)
    : QDialog(parent), locais_(locais)
{
    setObjectName(QStringLiteral("frmLocaisInventario"));
    setWindowTitle(QStringLiteral("Locais do Inventário"));
    setMinimumSize(320, 270);
    edtNome = new QLineEdit(this);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    btnAdd = new QPushButton(QStringLiteral("+"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setAutoDefault(false);
    lstLocais = new QListWidget(this);
    lstLocais->setObjectName(QStringLiteral("lstLocais"));
    btnDel = new QPushButton(QStringLiteral("Excluir"), this);
    btnDel->setObjectName(QStringLiteral("btnDel"));
    btnEdit = new QPushButton(QStringLiteral("Editar"), this);
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton *b : {btnDel, btnEdit, btnOk, btnCancelar})
        b->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(edtNome, 0, 0);
    layout->addWidget(btnAdd, 0, 1);
    layout->addWidget(lstLocais, 1, 0, 1, 2);
    auto *below = new QHBoxLayout;
    below->addWidget(btnDel);
    below->addWidget(btnEdit);
    layout->addLayout(below, 2, 0, 1, 2);
    auto *right = new QVBoxLayout;
    right->addWidget(btnOk);
    right->addWidget(btnCancelar);
    right->addStretch(1);
    layout->addLayout(right, 0, 2, 3, 1);

    connect(btnAdd, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnAddClick(); }); });
    connect(edtNome, &QLineEdit::returnPressed, this, [this] { ui::guarded([this] { btnAddClick(); }); });
    connect(btnDel, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnDelClick(); }); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnEditClick(); }); });
    connect(btnOk, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnOkClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    fillList();
}

bool TfrmLocaisInventario::Executa(QList<stock::TRyInventLocalCount> &locais, QWidget *parent)
{
    TfrmLocaisInventario dialog(locais, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    locais = dialog.locais();
    return true;
}

void TfrmLocaisInventario::fillList()
{
    const int selected = lstLocais->currentRow();
    lstLocais->clear();
    for (const stock::TRyInventLocalCount &local : locais_)
        lstLocais->addItem(local.name);
    if (lstLocais->count() > 0)
        lstLocais->setCurrentRow(selected >= 0 && selected < lstLocais->count() ? selected : 0);
}

void TfrmLocaisInventario::btnAddClick()
{
    const QString name = edtNome->text().trimmed();
    edtNome->clear();
    if (name.isEmpty()) {
        MensagemSistema(QStringLiteral("O nome do local está em branco."), QStringLiteral("I"));
        return;
    }
    // Case counts: "depósito" is another place than "Depósito".
    for (const stock::TRyInventLocalCount &local : locais_)
        if (local.name.trimmed() == name) {
            MensagemSistema(QStringLiteral("O local \"%1\" já está cadastrado").arg(name),
                            QStringLiteral("E"));
            return;
        }
    const int row = lstLocais->currentRow();
    if (renaming_ && row >= 0)
        locais_[row].name = name;
    else
        locais_ << stock::TRyInventLocalCount{-1, -1, -1, name, false};
    setRenaming(false);
    fillList();
}

void TfrmLocaisInventario::btnDelClick()
{
    const int row = lstLocais->currentRow();
    if (row < 0 || row >= locais_.size())
        return;
    if (locais_.at(row).used) {
        MensagemSistema(QStringLiteral("O Local selecionado já foi usado em contagens, por isso não "
                                       "pode ser excluido."),
                        QStringLiteral("I"));
        return;
    }
    locais_.removeAt(row);
    fillList();
}

void TfrmLocaisInventario::btnEditClick()
{
    if (renaming_) {
        setRenaming(false);
        edtNome->clear();
        return;
    }
    const int row = lstLocais->currentRow();
    if (row < 0)
        return;
    edtNome->setText(locais_.at(row).name);
    setRenaming(true);
    edtNome->setFocus();
}

void TfrmLocaisInventario::setRenaming(bool renaming)
{
    renaming_ = renaming;
    for (QWidget *w : std::initializer_list<QWidget *>{btnOk, btnCancelar, btnDel, lstLocais})
        w->setEnabled(!renaming);
    btnEdit->setText(renaming ? QStringLiteral("Cancelar") : QStringLiteral("Editar"));
}

void TfrmLocaisInventario::btnOkClick()
{
    if (locais_.isEmpty()) {
        MensagemSistema(QStringLiteral("Você precisa cadastrar pelo menos um local de contagem."),
                        QStringLiteral("E"));
        return;
    }
    accept();
}

} // namespace tarvo::inventory
