/*
 * Adapts the maintenance template to registers whose saving and deleting are done by rule
 * functions instead of by the dataset. A search gathers the option, text and check boxes into a
 * Pesquisa and passes it to pesquisaCom, which the derived window implements. After a rule has
 * run, the conclui methods close and reopen the dataset, so the list shows what is stored. The
 * dataset must have been set before conexao or the conclui methods are called.
 */
#include "salesforce/ui/frm_cadastro_afv.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/ui/tarvo_application.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

TfrmCadastroAfv::TfrmCadastroAfv(QWidget *parent) : ui::TfrmTempManut(parent)
{
    ckbSYSAbreDataSetFormShow->setChecked(true);
    ckbSYSPorSemelhanca->setChecked(true);
    for (QRadioButton *opcao : {rdbOpc1, rdbOpc2, rdbOpc3})
        connect(opcao, &QRadioButton::clicked, this, [this] { opcaoMudou(); });
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { todosRegistrosMudou(); }); });
}

void TfrmCadastroAfv::montaOpcoes(const QStringList &titulos, QList<int> numericas,
                                  bool percentual)
{
    const QList<QRadioButton *> opcoes{rdbOpc1, rdbOpc2, rdbOpc3};
    for (int i = 0; i < opcoes.size(); ++i) {
        // value(i) gives an empty string past the end of the list, so two titles are enough to
        // hide the third button.
        opcoes[i]->setText(titulos.value(i));
        opcoes[i]->setVisible(!titulos.value(i).isEmpty());
    }
    // Stored before opcaoMudou runs, since that method reads both to choose the validator for
    // option 1.
    numericas_ = std::move(numericas);
    percentual_ = percentual;
    rdbOpc1->setChecked(true);
    opcaoMudou();
}

void TfrmCadastroAfv::opcaoMudou()
{
    const int opcao = rdbOpc1->isChecked() ? 1 : rdbOpc2->isChecked() ? 2 : 3;
    if (numericas_.contains(opcao)) {
        const QString padrao = percentual_ ? u"[0-9%]*"_s : u"[0-9]*"_s;
        edtTxtPesquisa->setValidator(
            new QRegularExpressionValidator(QRegularExpression(padrao), edtTxtPesquisa));
    } else {
        edtTxtPesquisa->setValidator(nullptr);
    }
    // Text typed under the previous option may not fit the new validator, such as a name left
    // behind when switching to the ID.
    edtTxtPesquisa->clear();
    if (edtTxtPesquisa->isEnabled())
        edtTxtPesquisa->setFocus();
}

void TfrmCadastroAfv::todosRegistrosMudou()
{
    const bool todos = ckbTodosRegistros->isChecked();
    for (QRadioButton *opcao : {rdbOpc1, rdbOpc2, rdbOpc3})
        opcao->setEnabled(!todos);
    // Both ways the whole table, unordered.
    Pesquisa p = pesquisa();
    // Overrides what pesquisa() read from the box, so unticking it does not bring back the typed
    // filter.
    p.todos = true;
    pesquisaCom(p);
}

Pesquisa TfrmCadastroAfv::pesquisa() const
{
    Pesquisa p;
    p.opcao = rdbOpc1->isChecked() ? 1 : rdbOpc2->isChecked() ? 2 : 3;
    p.texto = edtTxtPesquisa->text();
    p.semelhanca = ckbPorSemelhanca->isChecked();
    p.todos = ckbTodosRegistros->isChecked();
    return p;
}

void TfrmCadastroAfv::mostraRecusa(const RecusaCadastro &recusa)
{
    MensagemSistema(recusa.mensagem, u"I"_s);
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    if (QWidget *controle = controlForField(recusa.campo))
        controle->setFocus();
}

void TfrmCadastroAfv::concluiGravacao(const QString &chave, int id)
{
    // The pending edit is cancelled first, because the rule has already written the record and
    // posting it too would write it twice. Close and Open then read the stored values, and Locate
    // returns to the row by its key, which also finds a newly inserted one.
    ui::TfrmTempManut::actCancelarExecute();
    setStatus(u"Gravado"_s);
    db::Dataset &d = *dataset();
    d.Close();
    d.Open();
    d.Locate(chave, id);
}

bool TfrmCadastroAfv::confirmaExclusao()
{
    setStatus(u"Excluir"_s);
    if (ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return true;
    setStatus(u"Cancelado"_s);
    return false;
}

void TfrmCadastroAfv::concluiExclusao()
{
    db::Dataset &d = *dataset();
    d.Close();
    d.Open();
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    setStatus(u"Excluido"_s);
}

// Uses the connection of the window's dataset, so the rules write to the same database the list is
// read from.
db::Database &TfrmCadastroAfv::conexao() const
{
    return *dataset()->database();
}

} // namespace tarvo::salesforce
