/*
 * Builds the maintenance window for alert rules on top of a shared template, which supplies the
 * tabs, the actions and the browse or edit mode. A binder ties the detail controls to the rules
 * dataset, and the first operator decides whether the second limit is open. Saving and deleting do
 * not post through the dataset: the values go to functions working on the connection, and the
 * template then concludes the operation. The palette must be filled before the binder loads, or
 * the rule's colour has no item to select.
 */
#include "salesforce/ui/frm_regras_alertas.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "salesforce/pdas_config.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// Each operator is both the text and the data of its item, and the combo starts with nothing
// chosen instead of the first item.
QComboBox *operadores(QWidget *pai, const char *nome, const QStringList &lista)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    for (const QString &op : lista)
        c->addItem(op, op);
    c->setCurrentIndex(-1);
    return c;
}

// The pattern also matches empty text, so a limit can be left blank. The validator belongs to the
// edit and is deleted with it.
QLineEdit *valor(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // Only digits and the comma are typed.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9,]{0,16}"_s), e));
    e->setMaximumWidth(120);
    return e;
}

// Keeps a null limit apart from a limit of 0: the first gives nullopt, the second 0.0.
std::optional<double> valorDoCampo(const db::Field &f)
{
    return f.IsNull() ? std::nullopt : std::optional<double>(f.AsFloat());
}

} // namespace

// proprios_ is declared before dados_ in the class and so is initialised first; reversing them
// would make dados_ read a pointer not yet built. Data passed in is not owned and must outlive the
// window, whose destructor still detaches from it.
TfrmRegrasAlertas::TfrmRegrasAlertas(DadosRegrasAlertas *dados, QWidget *parent)
    : TfrmCadastroAfv(parent),
      proprios_(dados ? nullptr
                      : std::make_unique<DadosRegrasAlertas>(
                            db::TRyApplicationContext::ADOConnection())),
      dados_(dados ? dados : proprios_.get())
{
    setObjectName(u"TfrmRegrasAlertas"_s);
    setWindowTitle(Caption());
    setRoutine(SistemaAdmAfv(), kMenuComercialAfv, kItemRegrasAlertas);
    setDataset(&dados_->adodtsRegAlertas);
    montaOpcoes({u"Código Regra"_s}, {}, false);
    montaDetalhe();
    // Changing tabs rechecks the second limit without emptying it.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] { AjustaLimite2(false); });
    rebindAction(actNovo, &TfrmRegrasAlertas::actNovoExecute);
    rebindAction(actAlterar, &TfrmRegrasAlertas::actAlterarExecute);
    rebindAction(actSalvar, &TfrmRegrasAlertas::actSalvarExecute);
    rebindAction(actCancelar, &TfrmRegrasAlertas::actCancelarExecute);
    rebindAction(actExcluir, &TfrmRegrasAlertas::actExcluirExecute);
}

// Members are destroyed after this body and before the base class, so the base must let go of the
// dataset now or it would be left pointing into a destroyed proprios_.
TfrmRegrasAlertas::~TfrmRegrasAlertas()
{
    setDataset(nullptr);
}

QString TfrmRegrasAlertas::Caption()
{
    return u":: Regras para Alertas AFV ::"_s;
}

void TfrmRegrasAlertas::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *topo = new QFormLayout;
    dbeRegra = new QLineEdit(tbsDetalhe);
    dbeRegra->setObjectName(u"dbeRegra"_s);
    // The Tab key passes over the rule number, which is shown but not bound for editing.
    dbeRegra->setFocusPolicy(Qt::ClickFocus);
    dbeRegra->setMaximumWidth(90);
    topo->addRow(u"Regra"_s, dbeRegra);
    layout->addLayout(topo);

    auto *limites = new QHBoxLayout;
    // The edit and the combo are taken as references to the member pointers, so one lambda builds
    // both groups and fills the members that the binder needs further down.
    auto grupo = [this, limites](const QString &titulo, const char *nome, QLineEdit *&v,
                                 const char *nomeValor, QComboBox *&op, const char *nomeOp,
                                 const QStringList &lista) {
        auto *g = new QGroupBox(titulo, tbsDetalhe);
        g->setObjectName(QString::fromLatin1(nome));
        auto *f = new QFormLayout(g);
        v = valor(g, nomeValor);
        op = operadores(g, nomeOp, lista);
        f->addRow(u"Valor"_s, v);
        f->addRow(u"Operador"_s, op);
        limites->addWidget(g);
        return g;
    };
    grbLimite1 = grupo(u"Limite 1"_s, "grbLimite1", dbeRegraValor1, "dbeRegraValor1",
                       wwdbcbbRegraOp1, "wwdbcbbRegraOp1", OperadoresLimite1());
    grbLimite2 = grupo(u"Limite 2"_s, "grbLimite2", dbeRegraValor2, "dbeRegraValor2",
                       wwdbcbbRegraOp2, "wwdbcbbRegraOp2", OperadoresLimite2());
    limites->addStretch(1);
    layout->addLayout(limites);

    auto *baixo = new QFormLayout;
    dbmMensagem = new QPlainTextEdit(tbsDetalhe);
    dbmMensagem->setObjectName(u"dbmMensagem"_s);
    dbmMensagem->setMinimumWidth(420);
    dbmMensagem->setMaximumHeight(90);
    baixo->addRow(u"Mensagem\n(até 250 caracteres)"_s, dbmMensagem);
    lckCor = new QComboBox(tbsDetalhe);
    lckCor->setObjectName(u"lckCor"_s);
    lckCor->setMinimumWidth(200);
    baixo->addRow(u"Cor Mensagem"_s, lckCor);
    layout->addLayout(baixo);
    layout->addStretch(1);

    binder_ = new ui::DatasetEditorBinder(dados_->adodtsRegAlertas, this);
    binder_->bindDisplay(dbeRegra, u"REGRA"_s);
    binder_->bindNumber(dbeRegraValor1, u"VALOR_1"_s, 3);
    binder_->bindCombo(wwdbcbbRegraOp1, u"OPERADOR_1"_s);
    binder_->bindNumber(dbeRegraValor2, u"VALOR_2"_s, 3);
    binder_->bindCombo(wwdbcbbRegraOp2, u"OPERADOR_2"_s);
    binder_->bindMemo(dbmMensagem, u"MENSAGEM"_s);
    binder_->bindCombo(lckCor, u"COR"_s);
    // activated fires when the user picks an item, not when code changes the index, so a binder
    // load cannot set off the clearing of limit 2.
    connect(wwdbcbbRegraOp1, &QComboBox::activated, this, [this] { AjustaLimite2(true); });
}

// Shows the colour's name and carries its hexadecimal value as item data. Both are trimmed so that
// padding in the column does not become part of them.
void TfrmRegrasAlertas::preenchePaleta()
{
    dados_->ReabrePaleta();
    lckCor->clear();
    db::Dataset &p = dados_->adodtsPaletaCores;
    for (p.First(); !p.Eof(); p.Next())
        lckCor->addItem(p.FieldByName(u"DESCRICAO"_s).AsString().trimmed(),
                        p.FieldByName(u"HEXADECIMAL"_s).AsString().trimmed());
}

void TfrmRegrasAlertas::FormShow()
{
    preenchePaleta();
    TfrmCadastroAfv::FormShow();
    binder_->load();
}

// Decides from the operator on screen, not from the field. With "<" chosen and `limpa` true, the
// group is disabled, VALOR_2 and OPERADOR_2 become null, and the reload blanks their controls.
void TfrmRegrasAlertas::AjustaLimite2(bool limpa)
{
    if (browseMode())
        return;
    const bool habilitado = Limite2Habilitado(wwdbcbbRegraOp1->currentData().toString());
    grbLimite2->setEnabled(habilitado);
    // With `limpa` false the stored second limit is left as it is, which suits callers that merely
    // open a record or change tabs.
    if (habilitado || !limpa)
        return;
    db::Dataset &d = dados_->adodtsRegAlertas;
    d.FieldByName(u"VALOR_2"_s).Clear();
    d.FieldByName(u"OPERADOR_2"_s).Clear();
    binder_->load();
}

// A field not listed, such as REGRA, gives nullptr.
QWidget *TfrmRegrasAlertas::controlForField(const QString &fieldName) const
{
    const QHash<QString, QWidget *> controles{{u"VALOR_1"_s, dbeRegraValor1},
                                              {u"OPERADOR_1"_s, wwdbcbbRegraOp1},
                                              {u"VALOR_2"_s, dbeRegraValor2},
                                              {u"OPERADOR_2"_s, wwdbcbbRegraOp2},
                                              {u"COR"_s, lckCor},
                                              {u"MENSAGEM"_s, dbmMensagem}};
    return controles.value(fieldName);
}

void TfrmRegrasAlertas::pesquisaCom(const Pesquisa &p)
{
    PesquisaRegrasAlerta(dados_->adodtsRegAlertas, p.texto, p.semelhanca, p.todos);
}

void TfrmRegrasAlertas::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // Comes after the template's action, because AjustaLimite2 does nothing until the window has
    // left browse mode. The same order holds in actAlterarExecute.
    AjustaLimite2(false);
    if (!browseMode())
        dbeRegraValor1->setFocus();
}

void TfrmRegrasAlertas::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    AjustaLimite2(false);
    if (!browseMode())
        dbeRegraValor1->setFocus();
}

void TfrmRegrasAlertas::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    // Set directly, since AjustaLimite2 returns early in browse mode and would leave the group as
    // the cancelled edit had it.
    grbLimite2->setEnabled(true);
}

void TfrmRegrasAlertas::actExcluirExecute()
{
    db::Dataset &d = dados_->adodtsRegAlertas;
    if (!browseMode() || !d.Active() || d.IsEmpty())
        return;
    // The key is read before the question and the delete, while the cursor is still on the chosen
    // rule.
    const int regra = d.FieldByName(u"REGRA"_s).AsInteger();
    if (!confirmaExclusao())
        return;
    ExcluiRegraAlerta(conexao(), regra);
    concluiExclusao();
}

void TfrmRegrasAlertas::actSalvarExecute()
{
    db::Dataset &d = dados_->adodtsRegAlertas;
    if (browseMode() || d.State() == db::DatasetState::Browse)
        return;
    // Must run before the fields are read below, so that a second limit the operator does not
    // allow is emptied and not sent with the rule.
    AjustaLimite2(true);
    RegraAlerta r;
    // A rule being inserted is sent with number 0; the number to show afterwards comes back in
    // g.id.
    r.REGRA = d.State() == db::DatasetState::Insert ? 0 : d.FieldByName(u"REGRA"_s).AsInteger();
    r.VALOR_1 = valorDoCampo(d.FieldByName(u"VALOR_1"_s));
    r.OPERADOR_1 = d.FieldByName(u"OPERADOR_1"_s).AsString();
    r.VALOR_2 = valorDoCampo(d.FieldByName(u"VALOR_2"_s));
    r.OPERADOR_2 = d.FieldByName(u"OPERADOR_2"_s).AsString();
    r.MENSAGEM = d.FieldByName(u"MENSAGEM"_s).AsString();
    r.COR = d.FieldByName(u"COR"_s).AsString();
    const ResultadoCadastro g = GravaRegraAlerta(conexao(), r);
    // A refusal returns before concluiGravacao, so the save is not concluded and the user can
    // correct the values.
    if (g.recusa) {
        mostraRecusa(*g.recusa);
        return;
    }
    concluiGravacao(u"REGRA"_s, g.id);
    grbLimite2->setEnabled(true);
}

} // namespace tarvo::salesforce
