/*
 * Edits which products the work posts make, in rows keyed by branch, product and post. abreLista
 * runs the search, and mostraTextos then copies the current row's fields into the editors. The
 * lookups write what they find into dados_ and let mostraTextos show it. Saving and deleting don't
 * post the dataset: they hand a key and values to the production rules and then reopen the list.
 * original_ carries the row's key from actAlterarExecute to actSalvarExecute.
 */
#include "production/ui/frm_pcp_prod_posto_trab.h"

#include "catalogue/fiscal_consistency.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/dataset_editor_binder.h"
#include "pricing/ui/f_tab_prod.h"
#include "production/ui/frm_pesquisas_pcp.h"
#include "production/ui/pcp_janela.h"
#include "stock/ui/stock_windows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSqlQuery>
#include <QToolButton>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

QToolButton *botaoBusca(QWidget *pai, const QString &nome)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(u"..."_s);
    return b;
}

} // namespace

// montaDetalhe must come before abreLista, which ends in mostraTextos and so needs binder_ and
// dbeTipoItem. The radio choice is made first because abreLista reads rdbOpc1. Closing the window
// deletes it, so it has to be created with new.
TfrmPCPProdPostotrab::TfrmPCPProdPostotrab(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmPCPProdPostotrab"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(SistemaPcp(), 1, 5);
    setDataset(&dados_);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->hide();
    rdbOpc2->setChecked(true);
    montaDetalhe();
    abreLista(true);
    rebindAction(actNovo, &TfrmPCPProdPostotrab::actNovoExecute);
    rebindAction(actAlterar, &TfrmPCPProdPostotrab::actAlterarExecute);
    rebindAction(actSalvar, &TfrmPCPProdPostotrab::actSalvarExecute);
    rebindAction(actExcluir, &TfrmPCPProdPostotrab::actExcluirExecute);
    actImprimir = AcaoImprimirPcp(this, [this] { actImprimirExecute(); });
}

// The base window was given a pointer to dados_, and a derived class's members are destroyed
// before its base. Taking the dataset away here keeps the base destructor from reaching one that's
// already gone.
TfrmPCPProdPostotrab::~TfrmPCPProdPostotrab()
{
    setDataset(nullptr);
}

QString TfrmPCPProdPostotrab::Caption()
{
    return u":: PCP - Produto/Material por Posto de Trabalho ::"_s;
}

void TfrmPCPProdPostotrab::montaDetalhe()
{
    auto *l = new QGridLayout(tbsDetalhe);
    dblcbFilial = FiliaisPcp(*dados_.database(), tbsDetalhe, u"dblcbFilial"_s);
    // At most nine digits, so the highest code, 999999999, still fits an int when the lookups call
    // toInt. An empty text passes too and reads as 0, which the lookups ignore.
    const auto *digitos = new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), this);
    dbeCodProd = CampoPcp(tbsDetalhe, u"dbeCodProd"_s);
    dbeCodProd->setValidator(digitos);
    btnPesqProd = botaoBusca(tbsDetalhe, u"btnPesqProd"_s);
    dbeDescProd = CampoPcp(tbsDetalhe, u"dbeDescProd"_s, true);
    dbeUnid = CampoPcp(tbsDetalhe, u"dbeUnid"_s, true);
    dbeTipoItem = CampoPcp(tbsDetalhe, u"dbeTipoItem"_s, true);
    dbeCodPosto = CampoPcp(tbsDetalhe, u"dbeCodPosto"_s);
    dbeCodPosto->setValidator(digitos);
    btnPesqPosto = botaoBusca(tbsDetalhe, u"btnPesqPosto"_s);
    dbeDescPosto = CampoPcp(tbsDetalhe, u"dbeDescPosto"_s, true);
    dbeLoteMin = CampoPcp(tbsDetalhe, u"dbeLoteMin"_s);
    dbeCapacidade = CampoPcp(tbsDetalhe, u"dbeCapacidade"_s);
    dbeSetup = CampoPcp(tbsDetalhe, u"dbeSetup"_s);
    for (QLineEdit *e : {dbeLoteMin, dbeCapacidade, dbeSetup})
        e->setMaxLength(9);
    for (QLineEdit *e : {dbeDescProd, dbeTipoItem, dbeDescPosto})
        e->setMinimumWidth(320);
    dbcEstagioFinal = SimNaoPcp(tbsDetalhe, u"dbcEstagioFinal"_s);
    dbcExigeApontamento = SimNaoPcp(tbsDetalhe, u"dbcExigeApontamento"_s);
    dbeUsuarioCad = CampoPcp(tbsDetalhe, u"dbeUsuarioCad"_s, true);
    dbeDataCad = CampoPcp(tbsDetalhe, u"dbeDataCad"_s, true);
    dbeUsuarioAlt = CampoPcp(tbsDetalhe, u"dbeUsuarioAlt"_s, true);
    dbeDataAlt = CampoPcp(tbsDetalhe, u"dbeDataAlt"_s, true);
    int r = 0;
    // Places a label at col and its widget in the next column, over span columns. r is captured by
    // reference, so each ++r moves the following pairs down a row. With col 3 and span 3 the label
    // sits in column 3 and the field covers 4 to 6; with the defaults, column 2 stays free for a
    // search button.
    const auto par = [&](const QString &texto, QWidget *w, int col = 0, int span = 1) {
        l->addWidget(new QLabel(texto, tbsDetalhe), r, col);
        l->addWidget(w, r, col + 1, 1, span);
    };
    par(u"Filial"_s, dblcbFilial, 0, 2);
    ++r;
    par(u"Cód.Prod."_s, dbeCodProd);
    l->addWidget(btnPesqProd, r, 2);
    par(u"Descrição"_s, dbeDescProd, 3, 3);
    ++r;
    par(u"Unid."_s, dbeUnid);
    par(u"Tipo do Item"_s, dbeTipoItem, 3, 3);
    ++r;
    par(u"Cód.Posto"_s, dbeCodPosto);
    l->addWidget(btnPesqPosto, r, 2);
    par(u"Descrição"_s, dbeDescPosto, 3, 3);
    ++r;
    par(u"Lote Mínimo :"_s, dbeLoteMin);
    par(u"Capacidade Produção p/ Hora :"_s, dbeCapacidade, 3);
    ++r;
    par(u"Setup em minutos :"_s, dbeSetup);
    par(u"Estágio Final ?"_s, dbcEstagioFinal, 3);
    ++r;
    par(u"Exige Apontamento?"_s, dbcExigeApontamento);
    ++r;
    l->addWidget(GrupoCarimboPcp(tbsDetalhe, u"Cadastro"_s, dbeUsuarioCad, dbeDataCad), r, 0, 1, 3);
    l->addWidget(GrupoCarimboPcp(tbsDetalhe, u"Alteração"_s, dbeUsuarioAlt, dbeDataAlt), r, 3, 1, 3);
    l->setRowStretch(r + 1, 1);
    l->setColumnStretch(5, 1);
    // Made once the editors exist, as the bindings take their pointers. dbeTipoItem is left out:
    // it shows a text worked out from TIPO_ITEM, not the field's value, so mostraTextos fills it.
    binder_ = new ui::DatasetEditorBinder(dados_, this);
    binder_->bindCombo(dblcbFilial, u"COD_DIV"_s);
    binder_->bindNumber(dbeCodProd, u"COD_PROD"_s, 0);
    binder_->bindDisplay(dbeDescProd, u"DESC_PROD"_s);
    binder_->bindDisplay(dbeUnid, u"UNID"_s);
    binder_->bindNumber(dbeCodPosto, u"COD_POSTO"_s, 0);
    binder_->bindDisplay(dbeDescPosto, u"DESC_POSTO"_s);
    binder_->bindNumber(dbeLoteMin, u"LOTE_MIN"_s, 3);
    binder_->bindNumber(dbeCapacidade, u"CAPAC_PRODUCAO_HR"_s, 3);
    binder_->bindNumber(dbeSetup, u"SETUP_MIN"_s, 0);
    binder_->bindCombo(dbcEstagioFinal, u"ESTAGIO_FINAL"_s);
    binder_->bindCombo(dbcExigeApontamento, u"EXIGE_APONTAMENTO"_s);
    binder_->bindDisplay(dbeUsuarioCad, u"USUARIO_CAD"_s);
    binder_->bindDisplay(dbeDataCad, u"DATAHORA_CAD"_s);
    binder_->bindDisplay(dbeUsuarioAlt, u"USUARIO_ALT"_s);
    binder_->bindDisplay(dbeDataAlt, u"DATAHORA_ALT"_s);
    connect(dbeCodProd, &QLineEdit::editingFinished, this, [this] { EscolheProduto(); });
    connect(dbeCodPosto, &QLineEdit::editingFinished, this, [this] { EscolhePosto(); });
    connect(btnPesqProd, &QToolButton::clicked, this, [this] { abreBuscaProduto(); });
    connect(btnPesqPosto, &QToolButton::clicked, this, [this] { abreBuscaPosto(); });
}

void TfrmPCPProdPostotrab::mostraTextos()
{
    binder_->load();
    dbeTipoItem->setText(dados_.Active() && !dados_.IsEmpty()
                             ? catalogue::textoTipoItemMaiusculo(
                                   dados_.FieldByName(u"TIPO_ITEM"_s).AsString())
                             : QString());
}

void TfrmPCPProdPostotrab::abreLista(bool todos)
{
    const ConsultaPcp c = ConsultaProdutosPostoCadastro(
        db::currentCompany(), rdbOpc1->isChecked(), edtTxtPesquisa->text(),
        ckbPorSemelhanca->isChecked(), todos);
    dados_.Close();
    dados_.setSql(c.sql);
    dados_.setParams(c.params);
    try {
        dados_.Open();
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    const struct {
        const char16_t *campo;
        const char16_t *titulo;
    } titulos[] = {{u"FILIAL", u"Filial"},           {u"COD_PROD", u"Cód.Prod"},
                   {u"DESC_PROD", u"Prod.Descrição"}, {u"UNID", u"Unidade"},
                   {u"COD_POSTO", u"Cód.Posto"},     {u"DESC_POSTO", u"Posto Descrição"},
                   {u"DESC_ESTAGIO_FINAL", u"Estágio Final"}, {u"LOTE_MIN", u"Lote Mín."},
                   {u"CAPAC_PRODUCAO_HR", u"Produção Hora"},  {u"SETUP_MIN", u"Setup"},
                   {u"DESC_APONTAMENTO", u"Apontamento"},     {u"BAIXA_AUTOMATICA", u"Baixa Aut."},
                   {u"USUARIO_CAD", u"Cad.Usuario"},  {u"DATAHORA_CAD", u"Dt.Cadastro"},
                   {u"USUARIO_ALT", u"Alt.Usuario"},  {u"DATAHORA_ALT", u"Dt.Alteração"}};
    // Hides every column, then shows those in titulos, so a column of the query appears in the
    // list only if it's named there. COD_DIV and TIPO_ITEM stay hidden, yet the key and
    // mostraTextos still read them by name.
    for (int i = 0; i < dados_.FieldCount(); ++i)
        dados_.Fields(i).SetVisible(false);
    for (const auto &t : titulos) {
        db::Field &f = dados_.FieldByName(QString::fromUtf16(t.campo));
        f.SetVisible(true);
        f.SetDisplayLabel(QString::fromUtf16(t.titulo));
    }
    mostraTextos();
}

void TfrmPCPProdPostotrab::Pesquisar()
{
    abreLista(ckbTodosRegistros->isChecked());
}

void TfrmPCPProdPostotrab::FormShow()
{
    ui::TfrmTempManut::FormShow();
    mostraTextos();
}

// Looks the typed product up in the current company and copies code, description, unit and type
// into the row. An empty or zero code is ignored. For an unknown code the four fields are cleared
// together, so the description of an earlier product doesn't stay beside a missing code.
void TfrmPCPProdPostotrab::EscolheProduto()
{
    if (!binder_->editing())
        return;
    const int codigo = dbeCodProd->text().toInt();
    if (codigo <= 0)
        return;
    const std::optional<ProdutoPcp> p =
        ProdutoDaEmpresa(*dados_.database(), db::currentCompany(), codigo);
    if (!p) {
        MensagemSistema(u"Produto não cadastrado"_s, u"I"_s);
        for (const char16_t *c : {u"COD_PROD", u"DESC_PROD", u"UNID", u"TIPO_ITEM"})
            dados_.FieldByName(QString::fromUtf16(c)).Clear();
        mostraTextos();
        dbeCodProd->setFocus();
        return;
    }
    dados_.FieldByName(u"COD_PROD"_s).SetValue(p->codProd);
    dados_.FieldByName(u"DESC_PROD"_s).SetValue(p->descricao);
    dados_.FieldByName(u"UNID"_s).SetValue(p->unid);
    dados_.FieldByName(u"TIPO_ITEM"_s).SetValue(p->tipoItem);
    mostraTextos();
}

void TfrmPCPProdPostotrab::EscolhePosto()
{
    if (!binder_->editing())
        return;
    const int codigo = dbeCodPosto->text().toInt();
    if (codigo <= 0)
        return;
    // The post is searched in the row's own COD_DIV, so the same code can be found in one branch
    // and not in another.
    const std::optional<QString> posto = PostoDaFilial(
        *dados_.database(), db::currentCompany(), dados_.FieldByName(u"COD_DIV"_s).AsInteger(),
        codigo);
    if (!posto) {
        MensagemSistema(u"Posto/Máquina não cadastrado"_s, u"I"_s);
        dados_.FieldByName(u"COD_POSTO"_s).Clear();
        dados_.FieldByName(u"DESC_POSTO"_s).Clear();
        mostraTextos();
        dbeCodPosto->setFocus();
        return;
    }
    dados_.FieldByName(u"COD_POSTO"_s).SetValue(codigo);
    dados_.FieldByName(u"DESC_POSTO"_s).SetValue(*posto);
    mostraTextos();
}

// Opens the product lookup without blocking: show returns at once, and the choice arrives later
// through ProdutoSelecionado. The window deletes itself on close, and with this form as the
// connection's context the lambda is dropped if the form is destroyed first.
void TfrmPCPProdPostotrab::abreBuscaProduto()
{
    if (!binder_->editing())
        return;
    pricing::RotinaChamadoraTabProd = u"PCP"_s;
    auto *consulta = new pricing::TF_tabProd(stock::programStockModule());
    consulta->Filial = dados_.FieldByName(u"COD_DIV"_s).AsInteger();
    consulta->setAttribute(Qt::WA_DeleteOnClose);
    consulta->setWindowModality(Qt::ApplicationModal);
    connect(consulta, &pricing::TF_tabProd::ProdutoSelecionado, this, [this](int codProd) {
        // EscolheProduto takes the code from the editor's text, and setText doesn't emit
        // editingFinished, so the text is set first and the lookup called by hand.
        dbeCodProd->setText(QString::number(codProd));
        dados_.FieldByName(u"COD_PROD"_s).SetValue(codProd);
        EscolheProduto();
    });
    if (QScreen *screen = QGuiApplication::primaryScreen())
        consulta->move(screen->availableGeometry().center() - consulta->rect().center());
    consulta->show();
}

// Unlike the product lookup, exec blocks until the search closes, so busca can live on the stack
// and its result is read right after. An empty map means nothing was chosen. The post comes with
// its description, so both go into the fields without EscolhePosto.
void TfrmPCPProdPostotrab::abreBuscaPosto()
{
    if (!binder_->editing())
        return;
    TfrmPesqCadPostoMaq busca(*dados_.database(), dblcbFilial->currentData().toInt(), this);
    busca.exec();
    const QVariantMap escolhido = busca.Escolhido();
    if (escolhido.isEmpty())
        return;
    dados_.FieldByName(u"COD_POSTO"_s).SetValue(escolhido.value(u"COD_POSTO"_s));
    dados_.FieldByName(u"DESC_POSTO"_s).SetValue(escolhido.value(u"DESCRICAO"_s));
    mostraTextos();
    dbcEstagioFinal->setFocus();
}

void TfrmPCPProdPostotrab::actNovoExecute()
{
    // Read before the base call, while the combo still shows the branch in use, so that the new
    // row starts in it. With none selected, the combo's first branch is taken.
    const QVariant filial = dblcbFilial->currentData().isValid() ? dblcbFilial->currentData()
                                                                 : dblcbFilial->itemData(0);
    ui::TfrmTempManut::actNovoExecute();
    if (dados_.State() != db::DatasetState::Insert)
        return;
    original_.reset();
    const ProdutoPostoTrabalho novo;
    dados_.FieldByName(u"COD_DIV"_s).SetValue(filial);
    dados_.FieldByName(u"ESTAGIO_FINAL"_s).SetAsString(novo.estagioFinal);
    dados_.FieldByName(u"EXIGE_APONTAMENTO"_s).SetAsString(novo.exigeApontamento);
    dados_.FieldByName(u"BAIXA_AUTOMATICA"_s).SetAsString(novo.baixaAutomatica);
    mostraTextos();
    dbeCodProd->setFocus();
}

// Remembers the key before editing starts, because branch, product and post can all be changed in
// the editors. Moving product 10 from post 3 to post 5 makes the save send post 5 in chave and
// post 3 in original.
void TfrmPCPProdPostotrab::actAlterarExecute()
{
    if (dados_.IsEmpty())
        return;
    original_ = ChaveProdPosto{dados_.FieldByName(u"COD_DIV"_s).AsInteger(),
                               dados_.FieldByName(u"COD_PROD"_s).AsInteger(),
                               dados_.FieldByName(u"COD_POSTO"_s).AsInteger()};
    ui::TfrmTempManut::actAlterarExecute();
}

// Builds the record from the dataset's fields and leaves the writing to GravaProdutoPostoTrabalho.
// An exception or a refusal returns with the dataset still in insert or edit, so the entry can be
// corrected and saved again.
void TfrmPCPProdPostotrab::actSalvarExecute()
{
    const db::DatasetState estado = dados_.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    ProdutoPostoTrabalho l;
    l.chave = {dados_.FieldByName(u"COD_DIV"_s).AsInteger(),
               dados_.FieldByName(u"COD_PROD"_s).AsInteger(),
               dados_.FieldByName(u"COD_POSTO"_s).AsInteger()};
    l.original = estado == db::DatasetState::Edit ? original_ : std::nullopt;
    l.estagioFinal = dados_.FieldByName(u"ESTAGIO_FINAL"_s).AsString();
    l.loteMin = dados_.FieldByName(u"LOTE_MIN"_s).AsFloat();
    l.capacProducaoHr = dados_.FieldByName(u"CAPAC_PRODUCAO_HR"_s).AsFloat();
    l.setupMin = dados_.FieldByName(u"SETUP_MIN"_s).AsInteger();
    l.exigeApontamento = dados_.FieldByName(u"EXIGE_APONTAMENTO"_s).AsString();
    l.baixaAutomatica = dados_.FieldByName(u"BAIXA_AUTOMATICA"_s).AsString();
    RecusaPcp r;
    try {
        r = GravaProdutoPostoTrabalho(*dados_.database(), l, UsuarioAtualPcp());
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    // The refusal names a field: COD_POSTO sends the focus to the post, any other name to the
    // product.
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"I"_s);
        (r.campo == u"COD_POSTO"_s ? dbeCodPosto : dbeCodProd)->setFocus();
        return;
    }
    // The row has already been written outside the dataset, so the pending edit is cancelled
    // rather than posted. abreLista loads the editors before Locate finds the saved row, so
    // mostraTextos has to run once more.
    ui::TfrmTempManut::actCancelarExecute();
    setStatus(u"Gravado"_s);
    abreLista(true);
    dados_.Locate(u"COD_DIV;COD_PROD;COD_POSTO"_s,
                  {l.chave.filial, l.chave.codProd, l.chave.codPosto});
    mostraTextos();
}

void TfrmPCPProdPostotrab::actExcluirExecute()
{
    if (dados_.IsEmpty())
        return;
    const ChaveProdPosto chave{dados_.FieldByName(u"COD_DIV"_s).AsInteger(),
                               dados_.FieldByName(u"COD_PROD"_s).AsInteger(),
                               dados_.FieldByName(u"COD_POSTO"_s).AsInteger()};
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    RecusaPcp r;
    try {
        r = ExcluiProdutoPostoTrabalho(*dados_.database(), chave, UsuarioAtualPcp());
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"E"_s);
        return;
    }
    setStatus(u"Excluido"_s);
    abreLista(true);
}

// Runs the SQL and parameters dados_ was last given, so the report follows the list on show even
// if the search controls have changed since. The rows themselves are read afresh.
void TfrmPCPProdPostotrab::actImprimirExecute()
{
    db::Database &db = *dados_.database();
    QSqlQuery q = db.exec(dados_.sql(), dados_.params());
    report::ShowPreview(
        ImprimeProdutosPostoTrabalho(db::RowSet::fromQuery(q), EmissaoAtualPcp(db)), Caption(),
        this);
}

} // namespace tarvo::production
