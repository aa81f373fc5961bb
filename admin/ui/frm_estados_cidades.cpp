/*
 * Builds two list-and-detail windows on the same base: one over T_ESTADOS and one over the
 * TCIDADES rows of the current company. The constructors set the access right, the search options,
 * the grid columns and the editors, and bind the editors to columns of the dataset `registros`.
 * What the user enters goes through the binder into that dataset, and gravaRegistro then passes
 * the values to the rule functions and returns the record's key. TfrmCidades fills its combos in
 * FormShow, before the base FormShow runs.
 */
#include "admin/ui/frm_estados_cidades.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tarvo::admin::ui {

using namespace Qt::StringLiterals;

namespace {

// Puts the caption in column 0 and the editor in column 1. The callers give the stretch to column
// 2, so spare width goes there and not into the editors.
void rotulado(QGridLayout *g, int linha, const QString &rotulo, QWidget *w, QWidget *parent)
{
    g->addWidget(new QLabel(rotulo, parent), linha, 0);
    g->addWidget(w, linha, 1);
}

// The combo starts empty; TfrmCidades::FormShow gives it its items, so they are read from the
// database when the window is shown.
QComboBox *combo(QWidget *parent, const QString &nome, int largura)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nome);
    c->setMinimumWidth(largura);
    return c;
}

} // namespace

// --- Estados

TfrmEstados::TfrmEstados(QWidget *parent)
    : TfrmEstados(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmEstados::TfrmEstados(db::Database &db, QWidget *parent)
    : TfrmCadastroAdmin(db, u"frmEstados"_s, Caption(), parent)
{
    const app::MenuRoutine direito = DireitoCadastroEstados();
    setRoutine(direito.system, direito.menu, direito.item);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->setText(u"Sigla"_s);
    rdbOpc2->setChecked(true);
    // The states are the whole database's.
    configuraLista(u"SELECT * FROM T_ESTADOS"_s, {}, u" ORDER BY COD_EST, SIGLA"_s, u"SIGLA"_s,
                   {{rdbOpc1, u"COD_EST"_s, u"[0-9]*"_s},
                    {rdbOpc2, u"DESCRICAO"_s, {}},
                    {rdbOpc3, u"SIGLA"_s, {}}});
    model()->setColumns({{u"COD_EST"_s, u"Código"_s},
                         {u"DESCRICAO"_s, u"Descrição"_s},
                         {u"SIGLA"_s, u"Sigla"_s},
                         {u"COD_IBGE"_s, u"Cód.IBGE"_s},
                         {u"VR_FRETE"_s, u"Vr. Frete"_s}});
    QWidget *p = tbsDetalhe;
    dbeCodigo = edicao(p, u"dbeCodigo"_s, 80, 0);
    dbeDescricao = edicao(p, u"dbeDescricao"_s, 300, 0);
    dbeSigla = edicao(p, u"dbeSigla"_s, 60, 0);
    dbeCodIBGE = edicao(p, u"dbeCodIBGE"_s, 80, 0);
    dbeVrFrete = edicao(p, u"dbeVrFrete"_s, 120, 12);
    auto *g = new QGridLayout;
    rotulado(g, 0, u"Código"_s, dbeCodigo, p);
    rotulado(g, 1, u"Descrição"_s, dbeDescricao, p);
    rotulado(g, 2, u"Sigla"_s, dbeSigla, p);
    rotulado(g, 3, u"Código IBGE"_s, dbeCodIBGE, p);
    gbDadosFiscais = new QGroupBox(u"Dados Fiscais"_s, p);
    gbDadosFiscais->setObjectName(u"gbDadosFiscais"_s);
    auto *fiscal = new QGridLayout(gbDadosFiscais);
    fiscal->addWidget(new QLabel(u"Valor Frete R$\npor Peso Líquido"_s, gbDadosFiscais), 0, 0);
    fiscal->addWidget(dbeVrFrete, 0, 1);
    fiscal->addWidget(
        new QLabel(u"Ao preencher este campo, o frete da NF será calculado\natravés deste valor"
                   " multiplicado pelo peso líquido da NF.\nCaso informado o valor de frete"
                   " diretamente no pedido de venda ou \nno total da NF pela rotina de digitação"
                   " manual,\no frete por UF x peso líquido NÃO será calculado."_s,
                   gbDadosFiscais),
        1, 0, 1, 3);
    fiscal->setColumnStretch(2, 1);
    auto *v = new QVBoxLayout(p);
    v->addLayout(g);
    v->addWidget(gbDadosFiscais);
    v->addStretch();
    g->setColumnStretch(2, 1);
    // Four columns are bound for display, which leaves the freight as the one value the user can
    // change. gravaRegistro relies on this: apart from the key it passes on nothing else of the
    // row.
    binder_->bindDisplay(dbeCodigo, u"COD_EST"_s);
    binder_->bindDisplay(dbeDescricao, u"DESCRICAO"_s);
    binder_->bindDisplay(dbeSigla, u"SIGLA"_s);
    binder_->bindDisplay(dbeCodIBGE, u"COD_IBGE"_s);
    binder_->bindNumber(dbeVrFrete, u"VR_FRETE"_s, 2);
    // actNovoExecute is declared without override, unlike actExcluirExecute, so the New action has
    // to be pointed at this class's version here.
    rebindAction(actNovo, &TfrmEstados::actNovoExecute);
}

QString TfrmEstados::Caption()
{
    return u":: Estados ::"_s;
}

// Doesn't call the base method, so this action never puts the dataset into insert mode.
void TfrmEstados::actNovoExecute()
{
    MensagemSistema(u"Não é possível cadastrar um novo Estado!"_s, u"I"_s);
}

// The refusal ends the deletion here, which is why excluiRegistro can have an empty body in this
// class.
void TfrmEstados::actExcluirExecute()
{
    MensagemSistema(u"Não é possível excluir um Estado!"_s, u"I"_s);
}

// SIGLA is the key column given to configuraLista and is bound for display, so the value read
// before the save is still the right key to return after it.
QVariant TfrmEstados::gravaRegistro()
{
    const QString sigla = texto(u"SIGLA"_s);
    GravaFreteEstado(database(), sigla, registros.FieldByName(u"VR_FRETE"_s).Value(), empresa(),
                     autor());
    return sigla;
}

// --- Cidades

TfrmCidades::TfrmCidades(QWidget *parent)
    : TfrmCidades(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCidades::TfrmCidades(db::Database &db, QWidget *parent)
    : TfrmCadastroAdmin(db, u"frmCidades"_s, Caption(), parent)
{
    const app::MenuRoutine direito = DireitoCadastroCidades();
    setRoutine(direito.system, direito.menu, direito.item);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->setText(u"UF"_s);
    rdbOpc2->setChecked(true);
    // empresa() is evaluated once, when the window is built, and becomes the parameter of the list
    // query.
    configuraLista(u"SELECT * FROM TCIDADES WHERE COD_EMP = ?"_s, {empresa()},
                   u" ORDER BY DESCRICAO, COD_CID"_s, u"COD_CID"_s,
                   {{rdbOpc1, u"COD_CID"_s, u"[0-9]*"_s},
                    {rdbOpc2, u"DESCRICAO"_s, {}},
                    {rdbOpc3, u"UF"_s, u"[a-z]*"_s}});
    model()->setColumns({{u"COD_CID"_s, u"Código"_s},
                         {u"DESCRICAO"_s, u"Descrição"_s},
                         {u"UF"_s, u"UF"_s},
                         {u"COD_LSTPRC"_s, u"Lista de Preço"_s},
                         {u"COD_IBGE"_s, u"Cód.IBGE"_s},
                         {u"COD_PAIS"_s, u"Cód.IBGE País"_s}});
    montaDetalhe();
    rebindAction(actNovo, &TfrmCidades::actNovoExecute);
}

QString TfrmCidades::Caption()
{
    return u":: Cidades ::"_s;
}

void TfrmCidades::montaDetalhe()
{
    QWidget *p = tbsDetalhe;
    dbeCodigo = edicao(p, u"dbeCodigo"_s, 80, 0);
    dbeDescricao = edicao(p, u"dbeDescricao"_s, 300, 30);
    dblcbUF = combo(p, u"dblcbUF"_s, 70);
    dblcbCodLista = combo(p, u"dblcbCodLista"_s, 100);
    dblcbDescLista = combo(p, u"dblcbDescLista"_s, 240);
    dbeCodIBGE = edicao(p, u"dbeCodIBGE"_s, 100, 7);
    // The pattern also matches an empty text, so the code can be cleared.
    dbeCodIBGE->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), p));
    dblcbPais = combo(p, u"dblcbPais"_s, 240);
    auto *lista = new QHBoxLayout;
    lista->addWidget(dblcbCodLista);
    lista->addWidget(dblcbDescLista);
    lista->addStretch();
    auto *g = new QGridLayout(p);
    rotulado(g, 0, u"Código"_s, dbeCodigo, p);
    rotulado(g, 1, u"Descrição"_s, dbeDescricao, p);
    rotulado(g, 2, u"UF"_s, dblcbUF, p);
    // This row doesn't use rotulado because it holds two combos side by side, in a layout that
    // spans two columns.
    g->addWidget(new QLabel(u"Lista de Preço"_s, p), 3, 0);
    g->addLayout(lista, 3, 1, 1, 2);
    rotulado(g, 4, u"Código IBGE"_s, dbeCodIBGE, p);
    rotulado(g, 5, u"País"_s, dblcbPais, p);
    g->setRowStretch(6, 1);
    g->setColumnStretch(2, 1);
    binder_->bindDisplay(dbeCodigo, u"COD_CID"_s);
    binder_->bindText(dbeDescricao, u"DESCRICAO"_s, true);
    binder_->bindCombo(dblcbUF, u"UF"_s);
    // Both combos are bound to COD_LSTPRC. One shows the code and the other the description, but
    // their items carry the same code as data, so either can set the column.
    binder_->bindCombo(dblcbCodLista, u"COD_LSTPRC"_s);
    binder_->bindCombo(dblcbDescLista, u"COD_LSTPRC"_s);
    binder_->bindNumber(dbeCodIBGE, u"COD_IBGE"_s, 0);
    binder_->bindCombo(dblcbPais, u"COD_PAIS"_s);
    // The two boxes of the price list show one list.
    connect(dblcbCodLista, &QComboBox::activated, this, [this] { binder_->load(); });
    // Reloading the binder makes the other box follow the choice. QComboBox emits activated for a
    // user's choice and not for a change made by code, so the reload doesn't set off these
    // handlers again.
    connect(dblcbDescLista, &QComboBox::activated, this, [this] { binder_->load(); });
}

void TfrmCidades::FormShow()
{
    db::Database &db = database();
    dblcbUF->clear();
    // The combo is cleared before it is filled, so showing the window again doesn't double the
    // items. It gets no blank item, unlike the price list boxes.
    QSqlQuery uf = db.exec(u"SELECT SIGLA FROM T_ESTADOS ORDER BY SIGLA"_s);
    while (uf.next())
        dblcbUF->addItem(uf.value(0).toString().trimmed(), uf.value(0).toString().trimmed());
    // The blank first item lets a city have no price list.
    for (QComboBox *c : {dblcbCodLista, dblcbDescLista}) {
        c->clear();
        c->addItem(QString(), QString());
    }
    QSqlQuery l = db.exec(u"SELECT COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO WHERE COD_EMP = ?"
                          " ORDER BY COD_LSTPRC"_s,
                          {empresa()});
    // Both boxes are filled in the same pass, so a given row stands for the same price list in
    // each.
    while (l.next()) {
        const QString cod = l.value(0).toString().trimmed();
        dblcbCodLista->addItem(cod, cod);
        dblcbDescLista->addItem(l.value(1).toString().trimmed(), cod);
    }
    dblcbPais->clear();
    QSqlQuery pais = db.exec(u"SELECT COD_PAIS, NOME FROM TPAISES ORDER BY NOME"_s);
    while (pais.next())
        dblcbPais->addItem(pais.value(1).toString().trimmed(), pais.value(0).toInt());
    TfrmCadastroAdmin::FormShow();
}

// The base method may leave the window out of insert mode, hence the check. COD_EMP is written
// straight into the dataset because no editor is bound to it.
void TfrmCidades::actNovoExecute()
{
    tarvo::ui::TfrmTempManut::actNovoExecute();
    if (!inserindo())
        return;
    registros.FieldByName(u"COD_EMP"_s).SetValue(empresa());
    binder_->load();
    dbeDescricao->setFocus();
}

// Returns an empty QVariant when the check stops the save, and otherwise what GravaCidadeCadastro
// returns. A new city has no code yet, so codCid is set for an existing one only.
QVariant TfrmCidades::gravaRegistro()
{
    CadastroCidade c;
    if (!inserindo())
        c.codCid = registros.FieldByName(u"COD_CID"_s).AsInteger();
    c.descricao = texto(u"DESCRICAO"_s);
    c.uf = dblcbUF->currentText().trimmed();
    c.codLstPrc = texto(u"COD_LSTPRC"_s);
    c.codIbge = dbeCodIBGE->text().trimmed();
    // An index of -1 means no country is chosen; codPais then stays empty and COD_PAIS is written
    // as null below.
    if (dblcbPais->currentIndex() >= 0)
        c.codPais = dblcbPais->currentData().toInt();
    const ConferenciaUFPais v = ValidaUFPais(database(), c);
    if (!v.mensagem.isEmpty()) {
        // Shown before the save, which goes on after the BRASIL correction.
        MensagemSistema(v.mensagem, u"I"_s);
        // A message with `para` set ends the save and moves the focus to the editor of the column
        // named in `foco`, if the binder has one. Without `para` the message is just information.
        if (v.para) {
            if (QWidget *w = binder_->editor(v.foco))
                w->setFocus();
            return {};
        }
    }
    // The check may have corrected the city, so country and IBGE code go back to the dataset and
    // the editors before the save.
    registros.FieldByName(u"COD_PAIS"_s).SetValue(c.codPais ? QVariant(*c.codPais) : QVariant());
    registros.FieldByName(u"COD_IBGE"_s).SetAsString(c.codIbge);
    binder_->load();
    return GravaCidadeCadastro(database(), c, empresa(), autor());
}

void TfrmCidades::excluiRegistro()
{
    ExcluiCidadeCadastro(database(), empresa(), registros.FieldByName(u"COD_CID"_s).AsInteger(),
                         autor());
}

} // namespace tarvo::admin::ui
