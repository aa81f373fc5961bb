/*
 * Builds the staff record form and replaces the base form's save with one that goes through
 * GravaFuncionarioSeparacao. The screen's row serves only as an editing buffer: its fields are
 * copied into a struct, the rule writes them, and the buffer is cancelled and the list read again.
 * The collector password lives outside the dataset, in a plain edit that is cleared whenever the
 * record changes.
 */
#include "logistics/ui/frm_func_separacao.h"

#include "framework/db/ry_application_context.h"
#include "logistics/regras/cadastros_logistica.h"
#include "logistics/regras/funcionarios_separacao.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// Stored value first, text shown second; shared by the two yes/no fields.
const QList<QPair<QVariant, QString>> kSimNao{{u"S"_s, u"Sim"_s}, {u"N"_s, u"Não"_s}};

} // namespace

TfrmFuncSeparacao::TfrmFuncSeparacao(QWidget *parent)
    : TfrmFuncSeparacao(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmFuncSeparacao::TfrmFuncSeparacao(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, u"frmFuncSeparacao"_s, u":: Funcionários ZodeZev ::"_s,
                            u"LG_FUNCIONARIO_SEPARACAO"_s, u"Logística"_s,
                            CadastroFuncSeparacao().menu, CadastroFuncSeparacao().item)
{
    // The password's hash is not even read into the list.
    setConsulta(u"SELECT COD_EMP, COD_FUNC, NOME, FUNCAO, FUNCIONARIO_EMP, ATIVO,"
                " USUARIO_CODEBAR, USUARIO_CAD, DT_HR_CAD, USUARIO_ALT, DT_HR_ALT"
                " FROM LG_FUNCIONARIO_SEPARACAO"_s,
                u"COD_EMP"_s, u"NOME"_s);
    setOpcoes({{u"Código"_s, u"COD_FUNC"_s, true, u"COD_FUNC"_s},
               {u"Nome"_s, u"NOME"_s, false, u"NOME"_s}});
    rdbOpc2->setChecked(true);
    setGridColumns(
        {{u"COD_FUNC"_s, u"Código"_s}, {u"NOME"_s, u"Nome"_s}, {u"ATIVO"_s, u"Ativo"_s}});
    addDisplay("dbedtCodigo", "COD_FUNC", u"Código"_s);
    addText("dbedtNome", "NOME", u"Nome"_s, 40, true);
    addCombo("dbrgFuncao", "FUNCAO", u"Função"_s,
             {{u"S"_s, u"Separação"_s}, {u"R"_s, u"Recebimento"_s}, {u"A"_s, u"Ambos"_s}});
    addCombo("dbrgFuncEmp", "FUNCIONARIO_EMP", u"Funcionário da Empresa"_s, kSimNao);
    addCombo("dbrgAtivo", "ATIVO", u"Ativo"_s, kSimNao);
    addSection(u"Cadastro"_s);
    addDisplay("dbedtUsuarioCad", "USUARIO_CAD", u"Usuário"_s);
    addDisplay("dbedtDtHrCad", "DT_HR_CAD", u"Data/Hora"_s);
    addSection(u"Alteração"_s);
    addDisplay("dbedtUsuarioAlt", "USUARIO_ALT", u"Usuário"_s);
    addDisplay("dbedtDtHrAlt", "DT_HR_ALT", u"Data/Hora"_s);
    addSection(u"Coletor de Dados"_s);
    addText("dbedtUsuarioCodebar", "USUARIO_CODEBAR", u"Usuário"_s, 20);
    // This edit is created by hand because it has no dataset field behind it; actSalvarExecute
    // reads its text directly.
    edtSenhaCodebar = new QLineEdit(tbsDetalhe);
    edtSenhaCodebar->setObjectName(u"edtSenhaCodebar"_s);
    edtSenhaCodebar->setEchoMode(QLineEdit::Password);
    edtSenhaCodebar->setMaxLength(20);
    edtSenhaCodebar->setPlaceholderText(u"(mantém a senha gravada)"_s);
    addRow(u"Senha"_s, edtSenhaCodebar);
    // Changing the search field discards the old search text, and likeness search is switched off
    // for codes and on for names.
    connect(rdbOpc1, &QRadioButton::clicked, this, [this] {
        edtTxtPesquisa->clear();
        ckbPorSemelhanca->setChecked(false);
    });
    connect(rdbOpc2, &QRadioButton::clicked, this, [this] {
        edtTxtPesquisa->clear();
        ckbPorSemelhanca->setChecked(true);
    });
    // The signal clicked fires on user clicks, not on setChecked, so choosing the name option
    // above doesn't tick this box; it has to be set here to match.
    ckbPorSemelhanca->setChecked(true);
}

void TfrmFuncSeparacao::novoRegistro()
{
    // A new employee starts as active, on the company's staff and assigned to separation.
    registros().FieldByName(u"ATIVO"_s).SetValue(u"S"_s);
    registros().FieldByName(u"FUNCIONARIO_EMP"_s).SetValue(u"S"_s);
    registros().FieldByName(u"FUNCAO"_s).SetValue(u"S"_s);
    if (QWidget *w = editor(u"NOME"_s))
        w->setFocus();
}

void TfrmFuncSeparacao::registroMudou()
{
    // Clearing on each record change keeps a password typed for one employee from being saved to
    // another. Outside an edit the field is disabled.
    edtSenhaCodebar->clear();
    edtSenhaCodebar->setEnabled(editando());
}

void TfrmFuncSeparacao::actSalvarExecute()
{
    if (!editando())
        return;
    // The row is written by its rule, which numbers, stamps and hashes it.
    db::Dataset &r = registros();
    FuncionarioSeparacao f;
    f.codEmp = empresa();
    // Code 0 tells the rule that the employee is new; an edit passes the row's own code.
    f.codFunc = r.State() == db::DatasetState::Insert ? 0 : r.FieldByName(u"COD_FUNC"_s).AsInteger();
    f.nome = r.FieldByName(u"NOME"_s).AsString();
    f.funcao = r.FieldByName(u"FUNCAO"_s).AsString();
    f.funcionarioEmp = r.FieldByName(u"FUNCIONARIO_EMP"_s).AsString();
    f.ativo = r.FieldByName(u"ATIVO"_s).AsString();
    f.usuarioCodebar = r.FieldByName(u"USUARIO_CODEBAR"_s).AsString();
    f.senhaCodebar = edtSenhaCodebar->text();
    const RecusaCadastro recusa = GravaFuncionarioSeparacao(conexao(), f);
    // On refusal the row stays in edit and the typed values, password included, remain for
    // correction.
    if (!recusa.aceita()) {
        mostraRecusa(recusa);
        return;
    }
    // The rule has already written the row, so the form's pending edit is dropped instead of
    // posted, which would write it a second time. Reopening then brings in what the rule stored,
    // and Locate returns to the employee.
    actCancelarExecute();
    r.Close();
    r.Open();
    r.Locate(u"COD_FUNC"_s, f.codFunc);
    setStatus(u"Gravado"_s);
}

void TfrmFuncSeparacao::aoExcluir()
{
    AntesDeExcluirCadastro(conexao(), CadastroFuncSeparacao());
}

} // namespace tarvo::logistics
