/*
 * Builds the windows for activities and banks on top of TfrmCadastroAdmin. Their constructors
 * supply the SQL, the search options and the editors bound to the inherited dataset; the base then
 * searches, edits and calls gravaRegistro or excluiRegistro when the user saves or deletes. Those
 * hooks hand the dataset's values, the company and the user to the save and delete functions. An
 * activity gets its key from the save, while a bank's number is typed and may change, so the bank
 * window also carries the number held before the edit.
 */
#include "admin/ui/frm_atividades_bancos.h"

#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace tarvo::admin::ui {

using namespace Qt::StringLiterals;

namespace {

// Puts one label and editor pair on each row of a layout owned by p. The row after the last pair
// and the unused column 2 take the spare space, which keeps the fields at the top left: with four
// pairs l ends at 4 and row 4 stretches.
QGridLayout *grade(QWidget *p, const QList<QPair<QString, QWidget *>> &campos)
{
    auto *g = new QGridLayout(p);
    int l = 0;
    for (const auto &[rotulo, w] : campos) {
        g->addWidget(new QLabel(rotulo, p), l, 0);
        g->addWidget(w, l++, 1);
    }
    g->setRowStretch(l, 1);
    g->setColumnStretch(2, 1);
    return g;
}

// Keeps null apart from zero, so a null integration code reaches the save as nullopt and not as
// code 0.
std::optional<int> inteiro(const db::Field &f)
{
    return f.IsNull() ? std::nullopt : std::optional<int>(f.AsInteger());
}

QValidator *digitos(QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), parent);
}

} // namespace

// --- Atividades

TfrmAtividades::TfrmAtividades(QWidget *parent)
    : TfrmAtividades(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmAtividades::TfrmAtividades(db::Database &db, QWidget *parent)
    : TfrmCadastroAdmin(db, u"frmAtividades"_s, Caption(), parent)
{
    const app::MenuRoutine direito = DireitoCadastroAtividades();
    setRoutine(direito.system, direito.menu, direito.item);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->hide();
    rdbOpc2->setChecked(true);
    // The order clause is passed apart because Pesquisa puts its condition between it and the base
    // SQL. The exact pattern [0-9]* also makes a whole-value search compare the column itself:
    // typing 12 gives COD_ATIV = ? with 12.
    configuraLista(u"SELECT * FROM TATIVIDADES WHERE COD_EMP = ?"_s, {empresa()},
                   u" ORDER BY DESCRICAO, COD_ATIV"_s, u"COD_ATIV"_s,
                   {{rdbOpc1, u"COD_ATIV"_s, u"[0-9]*"_s}, {rdbOpc2, u"DESCRICAO"_s, {}}});
    model()->setColumns({{u"COD_ATIV"_s, u"Código"_s}, {u"DESCRICAO"_s, u"Descrição"_s}});
    QWidget *p = tbsDetalhe;
    dbeCodigo = edicao(p, u"dbeCodigo"_s, 80, 0);
    dbeDescricao = edicao(p, u"dbeDescricao"_s, 300, 30);
    // Nine digits keep the value within a 32-bit int: 999999999 is below 2147483647, while ten
    // digits could exceed it.
    dbeCodNeogrid = edicao(p, u"dbeCodNeogrid"_s, 100, 9);
    dbeCodNeogrid->setValidator(digitos(p));
    dbeCodDori = edicao(p, u"dbeCodDori"_s, 100, 9);
    dbeCodDori->setValidator(digitos(p));
    grade(p, {{u"Código"_s, dbeCodigo},
              {u"Descrição"_s, dbeDescricao},
              {u"Código de classificação para Integração NeoGrid "_s, dbeCodNeogrid},
              {u"Código de classificação para Integração Dori"_s, dbeCodDori}});
    binder_->bindDisplay(dbeCodigo, u"COD_ATIV"_s);
    binder_->bindText(dbeDescricao, u"DESCRICAO"_s, true);
    binder_->bindNumber(dbeCodNeogrid, u"COD_ATIV_INTG_NEOGRID"_s, 0);
    binder_->bindNumber(dbeCodDori, u"COD_ATIV_INTG_DORI"_s, 0);
    rebindAction(actNovo, &TfrmAtividades::actNovoExecute);
}

QString TfrmAtividades::Caption()
{
    return u":: Atividades ::"_s;
}

void TfrmAtividades::actNovoExecute()
{
    tarvo::ui::TfrmTempManut::actNovoExecute();
    if (!inserindo())
        return;
    // This 0 is there for display while the record is new; gravaRegistro does not send it.
    registros.FieldByName(u"COD_ATIV"_s).SetValue(0);
    binder_->load();
    dbeDescricao->setFocus();
}

// On an insert codAtiv keeps the default from CadastroAtividade; on a change it carries the
// current row's key. The key returned is what voltaLista uses to select the saved row.
QVariant TfrmAtividades::gravaRegistro()
{
    CadastroAtividade a;
    if (!inserindo())
        a.codAtiv = registros.FieldByName(u"COD_ATIV"_s).AsInteger();
    a.descricao = texto(u"DESCRICAO"_s);
    a.codAtivIntgNeogrid = inteiro(registros.FieldByName(u"COD_ATIV_INTG_NEOGRID"_s));
    a.codAtivIntgDori = inteiro(registros.FieldByName(u"COD_ATIV_INTG_DORI"_s));
    return GravaAtividade(database(), a, empresa(), autor());
}

void TfrmAtividades::excluiRegistro()
{
    ExcluiAtividade(database(), empresa(), registros.FieldByName(u"COD_ATIV"_s).AsInteger(),
                    autor());
}

// --- Bancos

TfrmBancos::TfrmBancos(QWidget *parent)
    : TfrmBancos(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmBancos::TfrmBancos(db::Database &db, QWidget *parent)
    : TfrmCadastroAdmin(db, u"frmBancos"_s, Caption(), parent)
{
    const app::MenuRoutine direito = DireitoCadastroBancos();
    setRoutine(direito.system, direito.menu, direito.item);
    rdbOpc1->setText(u"Número"_s);
    rdbOpc2->setText(u"Nome"_s);
    rdbOpc3->hide();
    rdbOpc2->setChecked(true);
    configuraLista(u"SELECT * FROM CB_BANCOB WHERE COD_EMP = ?"_s, {empresa()},
                   u" ORDER BY NOME, COD_BAN"_s, u"COD_BAN"_s,
                   {{rdbOpc1, u"COD_BAN"_s, u"[0-9]*"_s}, {rdbOpc2, u"NOME"_s, {}}});
    model()->setColumns({{u"NOME"_s, u"Nome"_s}});
    QWidget *p = tbsDetalhe;
    dbecod = edicao(p, u"dbecod"_s, 60, 3);
    dbecod->setValidator(digitos(p));
    dbeNome = edicao(p, u"dbeNome"_s, 300, 30);
    dbcbBancoFidc = new QComboBox(p);
    dbcbBancoFidc->setObjectName(u"dbcbBancoFidc"_s);
    dbcbBancoFidc->addItem(u"Sim "_s, u"S"_s);
    dbcbBancoFidc->addItem(u"Não"_s, u"N"_s);
    grade(p, {{u"Número"_s, dbecod}, {u"Nome"_s, dbeNome}, {u"Banco FIDC"_s, dbcbBancoFidc}});
    // Nothing in this window converts the bank number to an integer, which would turn 001 into 1.
    binder_->bindText(dbecod, u"COD_BAN"_s);
    binder_->bindText(dbeNome, u"NOME"_s, true);
    binder_->bindCombo(dbcbBancoFidc, u"BANCO_FIDC"_s);
    rebindAction(actNovo, &TfrmBancos::actNovoExecute);
    rebindAction(actAlterar, &TfrmBancos::actAlterarExecute);
    rebindAction(actCancelar, &TfrmBancos::actCancelarExecute);
}

QString TfrmBancos::Caption()
{
    return u":: Bancos ::"_s;
}

void TfrmBancos::FormShow()
{
    numeroAnterior_.clear();
    TfrmCadastroAdmin::FormShow();
}

void TfrmBancos::actNovoExecute()
{
    tarvo::ui::TfrmTempManut::actNovoExecute();
    if (!inserindo())
        return;
    numeroAnterior_.clear();
    // The default goes into the dataset, so load() has to follow for the combo to show it.
    registros.FieldByName(u"BANCO_FIDC"_s).SetAsString(u"N"_s);
    binder_->load();
    dbecod->setFocus();
}

// Takes the number as soon as the base has entered Edit, before the user can type over it.
void TfrmBancos::actAlterarExecute()
{
    tarvo::ui::TfrmTempManut::actAlterarExecute();
    if (registros.State() != db::DatasetState::Edit)
        return;
    numeroAnterior_ = texto(u"COD_BAN"_s);
    dbecod->setFocus();
}

void TfrmBancos::actCancelarExecute()
{
    tarvo::ui::TfrmTempManut::actCancelarExecute();
    numeroAnterior_.clear();
}

// Sends the former number beside the new one so that a renumbered bank can still be identified:
// changing 100 to 200 sends both, while an insert sends an empty former number. The field is
// cleared after GravaBanco returns; if that throws, the number stays and a second try still names
// the same row.
QVariant TfrmBancos::gravaRegistro()
{
    const QString cod = GravaBanco(database(),
                                   {inserindo() ? QString() : numeroAnterior_, texto(u"COD_BAN"_s),
                                    texto(u"NOME"_s), texto(u"BANCO_FIDC"_s)},
                                   empresa(), autor());
    numeroAnterior_.clear();
    return cod;
}

void TfrmBancos::excluiRegistro()
{
    ExcluiBanco(database(), empresa(), texto(u"COD_BAN"_s), autor());
}

} // namespace tarvo::admin::ui
