#include "stock/ui/frm_rel_estoque_agrupado.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvo::stock {

TfrmRelEstoqueAgrupado::TfrmRelEstoqueAgrupado(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    // The template's period is not used here.
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    ckbSYSPerObrigatorio->setChecked(false);

    filtros_ = new QVBoxLayout(body());
    auto *lblFilial = new QLabel(QStringLiteral("Filial"), body());
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    filtros_->addWidget(lblFilial);
    filtros_->addWidget(cbbFilial);

    QButtonGroup *group = nullptr;
    wwrdgOrdem = grupoOpcoes(
        QStringLiteral("Ordem"), QStringLiteral("wwrdgOrdem"),
        {QStringLiteral("Classe"), QStringLiteral("Setor"), QStringLiteral("Fabricante")}, group);
    ordemGroup_ = group;
    rdbClasse = qobject_cast<QRadioButton *>(group->button(0));
    rdbSetor = qobject_cast<QRadioButton *>(group->button(1));
    rdbFabricante = qobject_cast<QRadioButton *>(group->button(2));
    connect(group, &QButtonGroup::idClicked, this, [this] { wwrdgOrdemClick(); });
    filtros_->addWidget(wwrdgOrdem);

    grbSelecao = new QGroupBox(QStringLiteral("Seleção"), body());
    grbSelecao->setObjectName(QStringLiteral("grbSelecao"));
    auto *selection = new QVBoxLayout(grbSelecao);
    auto *choice = new QHBoxLayout;
    rdbGeral = new QRadioButton(QStringLiteral("Geral"), grbSelecao);
    rdbGeral->setObjectName(QStringLiteral("rdbGeral"));
    rdbItem = new QRadioButton(QStringLiteral("Seleciona Item"), grbSelecao);
    rdbItem->setObjectName(QStringLiteral("rdbItem"));
    rdbGeral->setChecked(true);
    choice->addWidget(rdbGeral);
    choice->addWidget(rdbItem);
    selection->addLayout(choice);
    clbItens = new QListWidget(grbSelecao);
    clbItens->setObjectName(QStringLiteral("clbItens"));
    selection->addWidget(clbItens);
    connect(rdbItem, &QRadioButton::clicked, this, [this] { rdbItemClick(); });
    connect(rdbGeral, &QRadioButton::clicked, this, [this] { rdbGeralClick(); });
    filtros_->addWidget(grbSelecao);
}

QGroupBox *TfrmRelEstoqueAgrupado::grupoOpcoes(const QString &title, const QString &name,
                                               const QStringList &options, QButtonGroup *&group)
{
    auto *box = new QGroupBox(title, body());
    box->setObjectName(name);
    auto *layout = new QHBoxLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < options.size(); ++i) {
        auto *radio = new QRadioButton(options.at(i), box);
        radio->setObjectName(name + QString::number(i));
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    group->button(0)->setChecked(true);
    return box;
}

AgrupamentoEstoque TfrmRelEstoqueAgrupado::ordem() const
{
    const int id = ordemGroup_->checkedId();
    return id == 1   ? AgrupamentoEstoque::Setor
           : id == 2 ? AgrupamentoEstoque::Fabricante
                     : AgrupamentoEstoque::Classe;
}

int TfrmRelEstoqueAgrupado::filialSelecionada() const
{
    return cbbFilial->currentText().section(QLatin1Char('-'), 0, 0).trimmed().toInt();
}

void TfrmRelEstoqueAgrupado::PreencheFiliais(bool comTodas)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), user.userCode), comTodas,
                         cbbFilial);
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
}

void TfrmRelEstoqueAgrupado::rdbItemClick()
{
    rdbItem->setChecked(true);
    clbItens->clear();
    for (const ItemSelecao &item :
         ItensSelecaoGrupo(db_, db::currentCompany(), ordem(), fabricantesCompras_)) {
        auto *line = new QListWidgetItem(item.descricao, clbItens);
        line->setData(Qt::UserRole, item.codigo);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(Qt::Unchecked);
    }
}

void TfrmRelEstoqueAgrupado::rdbGeralClick()
{
    rdbGeral->setChecked(true);
    clbItens->clear();
}

void TfrmRelEstoqueAgrupado::wwrdgOrdemClick()
{
    if (rdbItem->isChecked())
        rdbItemClick();
}

bool TfrmRelEstoqueAgrupado::MontaListaGrupos(QString &lista)
{
    lista = QStringLiteral("0");
    if (!rdbItem->isChecked())
        return true;
    if (clbItens->count() == 0) {
        MensagemSistema(QStringLiteral("Selecione um ítem das Classes a serem impressos"),
                        QStringLiteral("I"));
        return false;
    }
    QList<int> codes;
    for (int i = 0; i < clbItens->count(); ++i)
        if (clbItens->item(i)->checkState() == Qt::Checked)
            codes << clbItens->item(i)->data(Qt::UserRole).toInt();
    lista = MontaListaCodigos(codes);
    return true;
}

} // namespace tarvo::stock
