#include "salesforce/ui/frm_cadastro_comercial.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/ui/tarvo_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

TfrmCadastroComercial::TfrmCadastroComercial(QWidget *parent) : ui::TfrmTempManut(parent)
{
    ckbSYSAbreDataSetFormShow->setChecked(false);
    ckbSYSPorSemelhanca->setChecked(true);
    opcoes_ = {rdbOpc1, rdbOpc2, rdbOpc3};
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { todosRegistrosMudou(); }); });
}

// Call it once per window: it connects the buttons' click signals, and a second call would connect
// them again and run opcaoClicada twice per click.
void TfrmCadastroComercial::montaOpcoes(const QStringList &titulos, const QList<int> &numericas)
{
    auto *layout = qobject_cast<QHBoxLayout *>(pnlPesquisa->layout());
    // The template brings three buttons. With five titles this adds rdbOpc4 and rdbOpc5, each
    // placed right after the last one so the order on screen matches the numbers.
    while (opcoes_.size() < titulos.size()) {
        auto *botao = new QRadioButton(pnlPesquisa);
        botao->setObjectName(u"rdbOpc%1"_s.arg(opcoes_.size() + 1));
        layout->insertWidget(layout->indexOf(opcoes_.last()) + 1, botao);
        opcoes_.append(botao);
    }
    for (int i = 0; i < opcoes_.size(); ++i) {
        opcoes_[i]->setText(titulos.value(i));
        opcoes_[i]->setVisible(!titulos.value(i).isEmpty());
        connect(opcoes_[i], &QRadioButton::clicked, this,
                [this] { ui::guarded([this] { opcaoClicada(); }); });
    }
    numericas_ = numericas;
    rdbOpc1->setChecked(true);
}

int TfrmCadastroComercial::opcao() const
{
    for (int i = 0; i < opcoes_.size(); ++i) {
        if (opcoes_[i]->isChecked())
            return i + 1;
    }
    // Reached when no button is checked; callers still get a usable option number.
    return 1;
}

QRadioButton *TfrmCadastroComercial::botaoOpcao(int opcao) const
{
    // Option 1 is at index 0. A number outside the list gives null, so callers must check the
    // result.
    return opcoes_.value(opcao - 1);
}

void TfrmCadastroComercial::opcaoClicada()
{
    if (numericas_.contains(opcao()))
        edtTxtPesquisa->setValidator(new QRegularExpressionValidator(
            QRegularExpression(u"[0-9]*"_s), edtTxtPesquisa));
    else
        edtTxtPesquisa->setValidator(nullptr);
    edtTxtPesquisa->clear();
    if (edtTxtPesquisa->isEnabled())
        edtTxtPesquisa->setFocus();
    // The hook runs last, so a derived window finds the edit already emptied and with the new
    // option's validator.
    opcaoMudou();
}

void TfrmCadastroComercial::todosRegistrosMudou()
{
    pesquisaCom(pesquisa());
}

PesquisaComercial TfrmCadastroComercial::pesquisa() const
{
    PesquisaComercial p;
    p.opcao = opcao();
    p.texto = edtTxtPesquisa->text();
    p.semelhanca = ckbPorSemelhanca->isChecked();
    p.todos = ckbTodosRegistros->isChecked();
    return p;
}

void TfrmCadastroComercial::mostraRecusa(const RecusaComercial &recusa)
{
    MensagemSistema(recusa.mensagem, recusa.tipo);
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    if (QWidget *controle = controlForField(recusa.campo))
        controle->setFocus();
}

void TfrmCadastroComercial::concluiGravacao(const QString &chaves, const QVariantList &valores)
{
    ui::TfrmTempManut::actCancelarExecute();
    setStatus(u"Gravado"_s);
    db::Dataset &d = *dataset();
    d.Close();
    d.Open();
    // With no key names the reopened list keeps the position Open gave it.
    if (!chaves.isEmpty())
        d.Locate(chaves, valores);
}

bool TfrmCadastroComercial::confirmaExclusao()
{
    db::Dataset &d = *dataset();
    // A pending edit or an empty list ends here without a question, so callers need no check of
    // their own before asking.
    if (!browseMode() || !d.Active() || d.IsEmpty())
        return false;
    setStatus(u"Excluir"_s);
    if (ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return true;
    setStatus(u"Cancelado"_s);
    return false;
}

void TfrmCadastroComercial::concluiExclusao()
{
    db::Dataset &d = *dataset();
    d.Close();
    d.Open();
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    setStatus(u"Excluido"_s);
}

bool TfrmCadastroComercial::inserindo() const
{
    return !browseMode() && dataset() && dataset()->State() == db::DatasetState::Insert;
}

bool TfrmCadastroComercial::editando() const
{
    // Counts an insert as editing too; use inserindo() to tell a new record from an altered one.
    return !browseMode() && dataset() && dataset()->State() != db::DatasetState::Browse;
}

db::Database &TfrmCadastroComercial::conexao() const
{
    return *dataset()->database();
}

// Keeps the current choice across a refill when its value is among the new items. Otherwise
// nothing is selected.
void preencheLookup(QComboBox *combo, const QList<QPair<QVariant, QString>> &itens)
{
    const QVariant atual = combo->currentData();
    combo->clear();
    for (const auto &[valor, texto] : itens)
        combo->addItem(texto, valor);
    // Needed even when nothing was chosen before, because a non-editable combo box selects its
    // first item when it is filled from empty.
    combo->setCurrentIndex(atual.isValid() ? combo->findData(atual) : -1);
}

QList<QPair<QVariant, QString>> itensDaConsulta(db::Database &db, const QString &sql,
                                                const QVariantList &params)
{
    QList<QPair<QVariant, QString>> itens;
    QSqlQuery q = db.exec(sql, params);
    const int colunas = q.record().count();
    while (q.next()) {
        QStringList partes;
        // Column 0 is the stored value, so the text starts at column 1: a row (7, "Norte ", "SP")
        // becomes the value 7 shown as "Norte - SP". With a single column the text is empty.
        for (int c = 1; c < colunas; ++c)
            partes << q.value(c).toString().trimmed();
        QVariant valor = q.value(0);
        // Text keys are trimmed so that padding from fixed-width columns does not spoil later
        // comparisons. Other types keep their own type.
        if (valor.typeId() == QMetaType::QString)
            valor = valor.toString().trimmed();
        itens.append({valor, partes.join(u" - "_s)});
    }
    return itens;
}

} // namespace tarvo::salesforce
