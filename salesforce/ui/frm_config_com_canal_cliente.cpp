/*
 * Runs two maintenance screens that search, edit, save and delete commercial rules through the
 * shared base form. The channel screen ties its combos to the dataset row through a binder, so it
 * saves what the row holds. The customer screen has no binder: it copies a ConfigCliente by hand
 * between the row and the widgets, and enables fields according to the link type and the editing
 * mode. In both, showing the form fills the lookups and runs an empty search, and a save either
 * reports a refusal and stays in editing or finishes through concluiGravacao.
 */
#include "salesforce/ui/frm_config_com_canal_cliente.h"

#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "salesforce/pdas_config.h"
#include "salesforce/regras_alertas.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// The combo starts with no item chosen. Index -1 is the state that textoEscolhido and
// inteiroEscolhido read as no choice.
QComboBox *lookup(QWidget *pai, const char *nome, int largura = 260)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMinimumWidth(largura);
    c->setCurrentIndex(-1);
    return c;
}

// Returns the value stored with the item, not the text on screen. No choice gives an empty string,
// which mostra turns back into no choice.
QString textoEscolhido(const QComboBox *c)
{
    return c->currentIndex() < 0 ? QString() : c->currentData().toString();
}

// Returns nullopt when nothing is chosen, so a missing choice stays distinct from the code 0.
std::optional<int> inteiroEscolhido(const QComboBox *c)
{
    return c->currentIndex() < 0 ? std::nullopt : std::optional<int>(c->currentData().toInt());
}

// A null value clears the combo. A value that is not among the items clears it too, because
// findData returns -1 for it.
void escolhe(QComboBox *c, const QVariant &valor)
{
    c->setCurrentIndex(valor.isNull() ? -1 : c->findData(valor));
}

} // namespace

// ---- Channels

TfrmConfigComCanal::TfrmConfigComCanal(QWidget *parent)
    : TfrmCadastroComercial(parent), lista_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmConfigComCanal"_s);
    setWindowTitle(Caption());
    setRoutine(SistemaAdmAfv(), kMenuComercialAfv, kItemConfigComCanal);
    lista_.setName(u"adodtsConfigComCanal"_s);
    // The base form works on this member through a pointer, so the destructor has to take the
    // pointer back.
    setDataset(&lista_);
    model()->setColumns({{u"COD_CANAL"_s, u"Código Canal"_s},
                         {u"COD_FORMA_PAGTO_INTEGRACAO"_s, u"Forma de Pagamento"_s},
                         {u"TIPO_FRETE"_s, u"Tipo de Frete"_s},
                         {u"COD_TIPOMOVTO_INTEGRACAO"_s, u"Tipo de Movimento"_s},
                         {u"TIPO_VEND"_s, u"Tipo de Vendedor"_s}});
    montaOpcoes({u"Canal"_s, u"Forma Pagto"_s, u"Tipo de Movimento"_s, u"Frete"_s,
                 u"Tipo de Vendedor"_s});
    montaDetalhe();
    // The inherited actions are pointed at this class's handlers. New and edit still call the
    // ui::TfrmTempManut versions from there; save and delete do their whole work here.
    rebindAction(actNovo, &TfrmConfigComCanal::actNovoExecute);
    rebindAction(actAlterar, &TfrmConfigComCanal::actAlterarExecute);
    rebindAction(actSalvar, &TfrmConfigComCanal::actSalvarExecute);
    rebindAction(actExcluir, &TfrmConfigComCanal::actExcluirExecute);
}

// lista_ is destroyed before the base class destructor runs, so the base must let go of it first
// or it would hold a pointer to a dead dataset.
TfrmConfigComCanal::~TfrmConfigComCanal()
{
    setDataset(nullptr);
}

QString TfrmConfigComCanal::Caption()
{
    return u":: Configuração Comercial de Canais ::"_s;
}

// Creates the combos, places them in a grid and then ties each one to its column. It has to run in
// the constructor, since pesquisaCom and controlForField use binder_ without checking it.
void TfrmConfigComCanal::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *grade = new QGridLayout;
    // The combos are created under the tab page and moved here into a titled box of their own, at
    // the given grid cell.
    const auto grupo = [this, grade](const QString &titulo, QComboBox *combo, int linha,
                                     int coluna) {
        auto *g = new QGroupBox(titulo, tbsDetalhe);
        auto *l = new QHBoxLayout(g);
        combo->setParent(g);
        l->addWidget(combo, 1);
        grade->addWidget(g, linha, coluna);
    };
    lckCanal = lookup(tbsDetalhe, "lckCanal");
    lckFormaPagto = lookup(tbsDetalhe, "lckFormaPagto");
    cbbTipoFrete = lookup(tbsDetalhe, "cbbTipoFrete", 120);
    lckTipoMovto = lookup(tbsDetalhe, "lckTipoMovto");
    cbbTipoVend = lookup(tbsDetalhe, "cbbTipoVend", 160);
    // These two lists are fixed rather than read from the database. The first value of each pair
    // goes to the column and the second is shown: choosing "B - Balcão" stores B.
    preencheLookup(cbbTipoFrete, {{u"CIF"_s, u"CIF"_s}, {u"RET"_s, u"RET"_s}});
    preencheLookup(cbbTipoVend, {{u"B"_s, u"B - Balcão"_s}, {u"R"_s, u"R - RCA"_s}});
    grupo(u"Canal"_s, lckCanal, 0, 0);
    grupo(u"Forma de Pagamento"_s, lckFormaPagto, 0, 1);
    grupo(u"Tipo de Movimento"_s, lckTipoMovto, 1, 0);
    grupo(u"Tipo de Frete"_s, cbbTipoFrete, 1, 1);
    grupo(u"Tipo de Vendedor"_s, cbbTipoVend, 2, 0);
    layout->addLayout(grade);
    layout->addStretch(1);
    // From here on the binder carries values between each combo and its column, so the column
    // names must match those that registroAtual reads.
    binder_ = new ui::DatasetEditorBinder(lista_, this);
    binder_->bindCombo(lckCanal, u"COD_CANAL"_s);
    binder_->bindCombo(lckFormaPagto, u"COD_FORMA_PAGTO_INTEGRACAO"_s);
    binder_->bindCombo(cbbTipoFrete, u"TIPO_FRETE"_s);
    binder_->bindCombo(lckTipoMovto, u"COD_TIPOMOVTO_INTEGRACAO"_s);
    binder_->bindCombo(cbbTipoVend, u"TIPO_VEND"_s);
}

void TfrmConfigComCanal::FormShow()
{
    TfrmCadastroComercial::FormShow();
    pesquisaCom({.vazia = true});
    db::Database &db = conexao();
    const QVariantList empresa{db::currentCompany()};
    preencheLookup(lckCanal, itensDaConsulta(db, u"SELECT COD_CANAL, COD_CANAL, DESCRICAO FROM"
                                                 " VD_CANALDISTRIB WHERE COD_EMP = ?"
                                                 " ORDER BY COD_CANAL"_s,
                                             empresa));
    // The integration code is the value kept in the rule, so payment forms without one cannot be
    // offered. The movement types below are filtered for the same reason.
    preencheLookup(lckFormaPagto,
                   itensDaConsulta(db, u"SELECT COD_FORMA_PAGTO_INTEGRACAO,"
                                       " COD_FORMA_PAGTO_INTEGRACAO, DESCRICAO FROM TFORMAPAGTO"
                                       " WHERE COD_EMP = ? AND COD_FORMA_PAGTO_INTEGRACAO IS"
                                       " NOT NULL ORDER BY COD_FORMA_PAGTO_INTEGRACAO"_s,
                                   empresa));
    preencheLookup(lckTipoMovto,
                   itensDaConsulta(db, u"SELECT COD_TIPO_INTEGRACAO, COD_TIPO_INTEGRACAO,"
                                       " DESCRICAO FROM VD_TIPOMOVTO WHERE COD_EMP = ? AND"
                                       " COD_TIPO_INTEGRACAO IS NOT NULL"
                                       " ORDER BY COD_TIPO_INTEGRACAO"_s,
                                   empresa));
    // pesquisaCom has already loaded the editors, but that was before these lookups were filled.
    // Loading again lets the combos find their items.
    binder_->load();
}

// A search replaces the rows under the editors, so they are loaded again to follow the new current
// row.
void TfrmConfigComCanal::pesquisaCom(const PesquisaComercial &p)
{
    PesquisaConfigCanal(lista_, p);
    binder_->load();
}

QWidget *TfrmConfigComCanal::controlForField(const QString &fieldName) const
{
    return binder_->editor(fieldName);
}

// Reads the dataset row, not the combos, and trims each code so that padding does not make equal
// codes differ. The values follow the order of ConfigCanal's members, so the two must change
// together.
ConfigCanal TfrmConfigComCanal::registroAtual() const
{
    const auto campo = [this](const char *nome) {
        return lista_.FieldByName(QString::fromLatin1(nome)).AsString().trimmed();
    };
    return {campo("COD_CANAL"), campo("COD_FORMA_PAGTO_INTEGRACAO"), campo("TIPO_FRETE"),
            campo("COD_TIPOMOVTO_INTEGRACAO"), campo("TIPO_VEND")};
}

// Drops the record remembered by an earlier edit, as a new row has no previous version.
void TfrmConfigComCanal::actNovoExecute()
{
    original_.reset();
    ui::TfrmTempManut::actNovoExecute();
}

// Copies the row before the base form starts the edit, because the combos then change that same
// row. If TIPO_FRETE goes from CIF to RET, original_ still holds CIF while registroAtual returns
// RET, and the save needs both to tell the old rule from the new one.
void TfrmConfigComCanal::actAlterarExecute()
{
    if (lista_.Active() && !lista_.IsEmpty())
        original_ = registroAtual();
    ui::TfrmTempManut::actAlterarExecute();
}

// Does nothing outside editing. The record comes from the row, so the choices must have reached it
// through the binder by now.
void TfrmConfigComCanal::actSalvarExecute()
{
    if (!editando())
        return;
    const ConfigCanal c = registroAtual();
    // An insert passes no previous record; an edit passes the one kept by actAlterarExecute.
    const auto recusa = GravaConfigCanal(conexao(), c, inserindo() ? std::nullopt : original_);
    // A refusal is shown and the method returns before concluiGravacao, so the user can correct
    // the values and save again.
    if (recusa) {
        mostraRecusa(*recusa);
        return;
    }
    // Field names and values are paired by position, so both lists must keep the same order. All
    // five fields are needed because the rule has no separate id here.
    concluiGravacao(u"COD_CANAL;COD_FORMA_PAGTO_INTEGRACAO;TIPO_FRETE;COD_TIPOMOVTO_INTEGRACAO;"
                    "TIPO_VEND"_s,
                    {c.COD_CANAL, c.COD_FORMA_PAGTO_INTEGRACAO, c.TIPO_FRETE,
                     c.COD_TIPOMOVTO_INTEGRACAO, c.TIPO_VEND});
}

// The whole record is handed over for the deletion, since the five codes together identify the
// rule.
void TfrmConfigComCanal::actExcluirExecute()
{
    if (!confirmaExclusao())
        return;
    ExcluiConfigCanal(conexao(), registroAtual());
    concluiExclusao();
}

// ---- Customers and distribution centres

TfrmConfigComCliente::TfrmConfigComCliente(QWidget *parent)
    : TfrmCadastroComercial(parent), lista_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmConfigComCliente"_s);
    setWindowTitle(Caption());
    setRoutine(SistemaAdmAfv(), kMenuComercialAfv, kItemConfigComCliente);
    using T = db::FieldType;
    lista_.setName(u"adodtsConfigComCliente"_s);
    // The company and the link type are hidden from the user but must stay in the dataset:
    // registroAtual reads TIPO_VINCULO to know which kind of rule the row is.
    lista_.addField(u"COD_EMP"_s, T::Integer).SetVisible(false);
    lista_.addField(u"TIPO_VINCULO"_s, T::Integer).SetVisible(false);
    lista_.addField(u"COD_CLI"_s, T::Integer).SetDisplayLabel(u"Cód. Cliente"_s);
    lista_.addField(u"COD_FIL"_s, T::String, db::FieldKind::Data, 10)
        .SetDisplayLabel(u"Centro"_s);
    lista_.addField(u"COD_PROD"_s, T::Integer).SetDisplayLabel(u"Cód. Produto"_s);
    lista_.addField(u"COD_PAGTO"_s, T::String, db::FieldKind::Data, 10)
        .SetDisplayLabel(u"Cond. Pagto"_s);
    lista_.addField(u"DT_VALIDADE_INI"_s, T::Date).SetDisplayLabel(u"Dt. Validade Inicial"_s);
    lista_.addField(u"DT_VALIDADE_FIM"_s, T::Date).SetDisplayLabel(u"Dt. Validade Final"_s);
    setDataset(&lista_);
    montaOpcoes({u"Cliente"_s, u"Centro"_s, u"Produto"_s, u"Cond. Pagto"_s}, {1, 3});
    montaDetalhe();
    // With no binder, the detail page is filled when it is opened. This happens only in browse
    // mode; during an insert or edit it would overwrite what the user has entered with the stored
    // row.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (browseMode() && pgcPrincipal->currentWidget() == tbsDetalhe && lista_.Active() &&
            !lista_.IsEmpty())
            mostra(registroAtual());
    });
    rebindAction(actNovo, &TfrmConfigComCliente::actNovoExecute);
    rebindAction(actAlterar, &TfrmConfigComCliente::actAlterarExecute);
    rebindAction(actSalvar, &TfrmConfigComCliente::actSalvarExecute);
    // Cancel is redirected as well, unlike in the channel form, because the fields enabled by
    // habilita have to be locked again.
    rebindAction(actCancelar, &TfrmConfigComCliente::actCancelarExecute);
    rebindAction(actExcluir, &TfrmConfigComCliente::actExcluirExecute);
}

// As in the channel form, the base must release the dataset before this member is destroyed.
TfrmConfigComCliente::~TfrmConfigComCliente()
{
    setDataset(nullptr);
}

QString TfrmConfigComCliente::Caption()
{
    return u":: Configuração Comercial de Clientes ::"_s;
}

// Creates the link type buttons, the four lookup groups and the validity dates, and leaves them
// all locked until an insert or edit begins.
void TfrmConfigComCliente::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *tipo = new QGroupBox(u"Tipo"_s, tbsDetalhe);
    auto *linhaTipo = new QHBoxLayout(tipo);
    rdbCliente = new QRadioButton(u"Cliente + Cond. Pagto."_s, tipo);
    rdbCliente->setObjectName(u"rdbCliente"_s);
    rdbCentroProduto = new QRadioButton(u"Centro(Filial) + Produto + Cond. Pagto."_s, tipo);
    rdbCentroProduto->setObjectName(u"rdbCentroProduto"_s);
    rdbCliente->setChecked(true);
    linhaTipo->addWidget(rdbCliente);
    linhaTipo->addWidget(rdbCentroProduto);
    linhaTipo->addStretch(1);
    // The clicked signal comes from the user and not from setChecked. With toggled, the setChecked
    // call in mostra would start MudaVinculo again while a record is being shown.
    connect(rdbCliente, &QRadioButton::clicked, this, [this] { MudaVinculo(kVinculoCliente); });
    connect(rdbCentroProduto, &QRadioButton::clicked, this,
            [this] { MudaVinculo(kVinculoCentroProduto); });
    layout->addWidget(tipo);
    auto *grade = new QGridLayout;
    // The group and combo pointers are taken by reference, so one call creates both widgets and
    // stores them in the form's members.
    const auto grupo = [this, grade](const QString &titulo, QGroupBox *&g, QComboBox *&c,
                                     const char *nome, int linha, int coluna) {
        g = new QGroupBox(titulo, tbsDetalhe);
        auto *l = new QHBoxLayout(g);
        c = lookup(g, nome, 300);
        l->addWidget(c, 1);
        grade->addWidget(g, linha, coluna);
    };
    grupo(u"Cliente"_s, grbCliente, lckCliente, "lckCliente", 0, 0);
    grupo(u"Centro de Distribuição"_s, grbCentro, lckCentro, "lckCentro", 0, 1);
    grupo(u"Produto"_s, grbProduto, lckProduto, "lckProduto", 1, 0);
    grupo(u"Condição de Pagamento"_s, grbCondicao, lckCondicao, "lckCondicao", 1, 1);
    layout->addLayout(grade);
    auto *validade = new QGroupBox(u"Validade"_s, tbsDetalhe);
    auto *datas = new QFormLayout(validade);
    for (QDateEdit **d : {&dtpValidadeIni, &dtpValidadeFim}) {
        *d = new QDateEdit(validade);
        (*d)->setCalendarPopup(true);
        (*d)->setDisplayFormat(u"dd/MM/yyyy"_s);
        (*d)->setMinimumWidth(130);
    }
    dtpValidadeIni->setObjectName(u"dtpValidadeIni"_s);
    dtpValidadeFim->setObjectName(u"dtpValidadeFim"_s);
    datas->addRow(u"Data Inicial"_s, dtpValidadeIni);
    datas->addRow(u"Data Final"_s, dtpValidadeFim);
    layout->addWidget(validade);
    layout->addStretch(1);
    // habilita reads the radio buttons and touches every group and date, so it can only be called
    // once they all exist.
    habilita(false, false);
}

// Customers and products carry integer codes, while centres and payment conditions carry text
// integration codes. daTela depends on this split when it picks inteiroEscolhido or textoEscolhido
// for each combo.
void TfrmConfigComCliente::abreLookups()
{
    db::Database &db = conexao();
    const QVariantList empresa{db::currentCompany()};
    preencheLookup(lckCliente, itensDaConsulta(db, u"SELECT COD_CLI, COD_CLI, RAZAO_SOCIAL FROM"
                                                   " TCLIENTES WHERE COD_EMP = ?"
                                                   " ORDER BY RAZAO_SOCIAL"_s,
                                               empresa));
    // Only divisions that have an integration code and no COD_CENTRO_DISTRIB_FORN are offered as
    // centres.
    preencheLookup(lckCentro,
                   itensDaConsulta(db, u"SELECT COD_DIV_INTEGRACAO, COD_DIV_INTEGRACAO,"
                                       " RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? AND"
                                       " COD_DIV_INTEGRACAO IS NOT NULL AND"
                                       " COD_CENTRO_DISTRIB_FORN IS NULL ORDER BY COD_DIV"_s,
                                   empresa));
    preencheLookup(lckProduto, itensDaConsulta(db, u"SELECT COD_PROD, COD_PROD, DESCRICAO FROM"
                                                   " CE_PRODUTOS WHERE COD_EMP = ?"
                                                   " ORDER BY DESCRICAO"_s,
                                               empresa));
    preencheLookup(lckCondicao,
                   itensDaConsulta(db, u"SELECT COD_PAGTO_INTEGRACAO, COD_PAGTO_INTEGRACAO,"
                                       " DESCRICAO FROM TCPG WHERE COD_EMP = ? AND"
                                       " COD_PAGTO_INTEGRACAO IS NOT NULL ORDER BY DESCRICAO"_s,
                                   empresa));
}

// The lookups are filled before any record is shown, because mostra can only select codes that are
// already in the combos.
void TfrmConfigComCliente::FormShow()
{
    TfrmCadastroComercial::FormShow();
    abreLookups();
    pesquisaCom({.vazia = true});
}

// Only the list is refreshed. The detail page picks up the current row the next time its tab is
// opened in browse mode.
void TfrmConfigComCliente::pesquisaCom(const PesquisaComercial &p)
{
    PesquisaConfigCliente(lista_, p);
}

// Without a binder the column-to-widget map is kept by hand. A column that is not in it gives a
// null pointer.
QWidget *TfrmConfigComCliente::controlForField(const QString &fieldName) const
{
    const QHash<QString, QWidget *> controles{
        {u"COD_CLI"_s, lckCliente},         {u"COD_FIL"_s, lckCentro},
        {u"COD_PROD"_s, lckProduto},        {u"COD_PAGTO"_s, lckCondicao},
        {u"DT_VALIDADE_INI"_s, dtpValidadeIni}};
    return controles.value(fieldName);
}

// The first flag opens the fields that identify the rule and the second opens the dates: (true,
// true) is an insert, (false, true) an edit and (false, false) browsing. While inserting, the
// radio buttons decide between the customer group and the centre and product groups, so they must
// be set before this call. With the centre type chosen, grbCliente is disabled and grbCentro and
// grbProduto are enabled.
void TfrmConfigComCliente::habilita(bool inclusao, bool edicao)
{
    const bool centro = rdbCentroProduto->isChecked();
    rdbCliente->setEnabled(inclusao);
    rdbCentroProduto->setEnabled(inclusao);
    grbCliente->setEnabled(inclusao && !centro);
    grbCentro->setEnabled(inclusao && centro);
    grbProduto->setEnabled(inclusao && centro);
    grbCondicao->setEnabled(inclusao);
    dtpValidadeIni->setEnabled(edicao);
    dtpValidadeFim->setEnabled(edicao);
}

// Writes a record to the widgets without touching the dataset. Parts that the link type does not
// use are empty in the record and clear their combos.
void TfrmConfigComCliente::mostra(const ConfigCliente &c)
{
    (c.TIPO_VINCULO == kVinculoCentroProduto ? rdbCentroProduto : rdbCliente)->setChecked(true);
    escolhe(lckCliente, c.COD_CLI ? QVariant(*c.COD_CLI) : QVariant());
    // An empty code is turned into an invalid QVariant because one that holds an empty string does
    // not count as null, and escolhe tests for null.
    escolhe(lckCentro, c.COD_FIL.isEmpty() ? QVariant() : QVariant(c.COD_FIL));
    escolhe(lckProduto, c.COD_PROD ? QVariant(*c.COD_PROD) : QVariant());
    escolhe(lckCondicao, c.COD_PAGTO.isEmpty() ? QVariant() : QVariant(c.COD_PAGTO));
    dtpValidadeIni->setDate(c.DT_VALIDADE_INI);
    dtpValidadeFim->setDate(c.DT_VALIDADE_FIM);
}

// Builds the record from the current row. Null customer and product codes stay unset instead of
// becoming 0, so the side the link type does not use can be recognised.
ConfigCliente TfrmConfigComCliente::registroAtual() const
{
    ConfigCliente c;
    const auto campo = [this](const char *nome) -> const db::Field & {
        return lista_.FieldByName(QString::fromLatin1(nome));
    };
    c.TIPO_VINCULO = campo("TIPO_VINCULO").AsInteger();
    if (!campo("COD_CLI").IsNull())
        c.COD_CLI = campo("COD_CLI").AsInteger();
    c.COD_FIL = campo("COD_FIL").AsString().trimmed();
    if (!campo("COD_PROD").IsNull())
        c.COD_PROD = campo("COD_PROD").AsInteger();
    c.COD_PAGTO = campo("COD_PAGTO").AsString().trimmed();
    c.DT_VALIDADE_INI = campo("DT_VALIDADE_INI").AsDate();
    c.DT_VALIDADE_FIM = campo("DT_VALIDADE_FIM").AsDate();
    return c;
}

// Builds the record from the widgets, which is the only place a new rule exists before it is
// saved. Disabled combos are read too, so a change of link type must already have emptied them.
ConfigCliente TfrmConfigComCliente::daTela() const
{
    ConfigCliente c;
    c.TIPO_VINCULO = rdbCentroProduto->isChecked() ? kVinculoCentroProduto : kVinculoCliente;
    c.COD_CLI = inteiroEscolhido(lckCliente);
    c.COD_FIL = textoEscolhido(lckCentro);
    c.COD_PROD = inteiroEscolhido(lckProduto);
    c.COD_PAGTO = textoEscolhido(lckCondicao);
    c.DT_VALIDADE_INI = dtpValidadeIni->date();
    c.DT_VALIDADE_FIM = dtpValidadeFim->date();
    return c;
}

// Takes the screen's values, lets MudaVinculoConfigCliente adapt them to the new type and shows
// the result. habilita comes last because it reads the radio button that mostra has just set.
void TfrmConfigComCliente::MudaVinculo(int tipo)
{
    if (!inserindo())
        return;
    ConfigCliente c = daTela();
    MudaVinculoConfigCliente(c, tipo);
    mostra(c);
    habilita(true, true);
}

void TfrmConfigComCliente::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // The base form may remain in browse mode, and then the fields must stay as they are.
    if (browseMode())
        return;
    // The starting values come from NovaConfigCliente, and their link type decides which groups
    // the next call enables.
    mostra(NovaConfigCliente(conexao()));
    habilita(true, true);
}

// Shows the row again before unlocking, so the edit starts from the stored dates and not from
// whatever the page last displayed.
void TfrmConfigComCliente::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (browseMode())
        return;
    mostra(registroAtual());
    // Only the validity of an existing row changes.
    habilita(false, true);
}

// Locks every field again once the base form has ended the insert or edit.
void TfrmConfigComCliente::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    habilita(false, false);
}

void TfrmConfigComCliente::actSalvarExecute()
{
    if (!editando())
        return;
    const bool inclusao = inserindo();
    // An insert takes everything from the screen. An edit starts from the stored row and replaces
    // only the two dates, so the codes that identify the rule cannot change.
    ConfigCliente c = inclusao ? daTela() : registroAtual();
    if (!inclusao) {
        c.DT_VALIDADE_INI = dtpValidadeIni->date();
        c.DT_VALIDADE_FIM = dtpValidadeFim->date();
    }
    const auto recusa = GravaConfigCliente(conexao(), c, inclusao);
    // A refusal leaves the fields enabled and the entered values in place for another try.
    if (recusa) {
        mostraRecusa(*recusa);
        return;
    }
    concluiGravacao(u"TIPO_VINCULO;COD_PAGTO"_s, {c.TIPO_VINCULO, c.COD_PAGTO});
    // Reached only after a successful save, so the fields lock together with the end of editing.
    habilita(false, false);
}

void TfrmConfigComCliente::actExcluirExecute()
{
    if (!confirmaExclusao())
        return;
    // The full record is passed because the link type decides which of its codes are filled.
    ExcluiConfigCliente(conexao(), registroAtual());
    concluiExclusao();
}

} // namespace tarvo::salesforce
