/*
 * Runs the sales plan window. Header fields are bound to the dataset dados_ through binder_, while
 * items, orders and suggestion dates live in plano_ and their widgets; leCabecalho copies the
 * header into plano_ before an operation that needs it. Items come from the product fields, by
 * code or search and optionally with a suggested quantity, or from the selected open orders.
 * GravaPlanoVendas stores plano_ as a whole, after which the dataset's own edit is cancelled and
 * the list reopened. carregaPlano refills everything from the database, and only outside an edit.
 */
#include "production/ui/frm_pcp_plano_vendas.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "production/parametros_pcp.h"
#include "production/postos_trabalho.h"
#include "production/relatorio_plano_vendas.h"
#include "production/ui/frm_pcp_pesq_pedidos_carteira.h"
#include "production/ui/frm_pesquisas_pcp.h"
#include "production/ui/pcp_janela.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolBar>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

QDateEdit *campoData(QWidget *pai, const QString &nome)
{
    auto *d = new QDateEdit(pai);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    return d;
}

} // namespace

// Description is the single search option here, so the other two are hidden. montaDetalhe must
// come before abreLista, which ends in carregaPlano and uses binder_ and the detail widgets.
TfrmPCPPlanoVendas::TfrmPCPPlanoVendas(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmPCPPlanoVendas"_s);
    setWindowTitle(Caption());
    // The window deletes itself when closed, so it has to be allocated with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(SistemaPcp(), 1, 8);
    setDataset(&dados_);
    rdbOpc1->setText(u"Descrição"_s);
    rdbOpc2->hide();
    rdbOpc3->hide();
    rdbOpc1->setChecked(true);
    montaDetalhe();
    dados_.AfterScroll = [this](db::Dataset &) { carregaPlano(); };
    abreLista();
    rebindAction(actNovo, &TfrmPCPPlanoVendas::actNovoExecute);
    rebindAction(actAlterar, &TfrmPCPPlanoVendas::actAlterarExecute);
    rebindAction(actSalvar, &TfrmPCPPlanoVendas::actSalvarExecute);
    rebindAction(actCancelar, &TfrmPCPPlanoVendas::actCancelarExecute);
    rebindAction(actExcluir, &TfrmPCPPlanoVendas::actExcluirExecute);
    actImprimir = new QAction(u"Imprimir"_s, this);
    actImprimir->setObjectName(u"actImprimir"_s);
    tlbPrincipal->addAction(actImprimir);
    connect(actImprimir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] { abreLista(); });
}

TfrmPCPPlanoVendas::~TfrmPCPPlanoVendas()
{
    // dados_ is destroyed before the base part of the form, so the callback that captures this is
    // removed and the base is detached from the dataset beforehand.
    dados_.AfterScroll = nullptr;
    setDataset(nullptr);
}

QString TfrmPCPPlanoVendas::Caption()
{
    return u":: PCP - Plano de Vendas / Meta ::"_s;
}

void TfrmPCPPlanoVendas::montaDetalhe()
{
    auto *l = new QGridLayout(tbsDetalhe);
    dblcbFilial = FiliaisPcp(*dados_.database(), tbsDetalhe, u"dblcbFilial"_s);
    dbeCodigo = CampoPcp(tbsDetalhe, u"dbeCodigo"_s, true);
    dbeDescricao = CampoPcp(tbsDetalhe, u"dbeDescricao"_s);
    dbeDescricao->setMaxLength(30);
    dblcbParametro = new QComboBox(tbsDetalhe);
    dblcbParametro->setObjectName(u"dblcbParametro"_s);
    dblcbParametro->setMinimumWidth(200);
    dbePeriodo = CampoPcp(tbsDetalhe, u"dbePeriodo"_s, true);
    dbePeriodo->setMinimumWidth(190);
    dbcSugestao = new QComboBox(tbsDetalhe);
    dbcSugestao->setObjectName(u"dbcSugestao"_s);
    const QStringList modos = TextosSugestaoQtd();
    // The item data is the position in the list. It is what the binder exchanges with SUGESTAO_QTD
    // and what is compared with the SugestaoQtd values, so the order of the texts has to match
    // that enumeration.
    for (int i = 0; i < modos.size(); ++i)
        dbcSugestao->addItem(modos.at(i), i);
    lblDataBase = new QLabel(u"Data Base"_s, tbsDetalhe);
    dtpIniSug = campoData(tbsDetalhe, u"dtpIniSug"_s);
    dtpFimSug = campoData(tbsDetalhe, u"dtpFimSug"_s);
    lblMeses = new QLabel(u"Últimos X Meses"_s, tbsDetalhe);
    dbeMeses = CampoPcp(tbsDetalhe, u"dbeMeses"_s);
    btnSelecionarPedidos = new QPushButton(u"Selecionar Pedidos"_s, tbsDetalhe);
    btnSelecionarPedidos->setObjectName(u"btnSelecionarPedidos"_s);
    edtCodProd = CampoPcp(tbsDetalhe, u"edtCodProd"_s);
    btnPesqProd = new QPushButton(u"..."_s, tbsDetalhe);
    btnPesqProd->setObjectName(u"btnPesqProd"_s);
    edtDescProd = CampoPcp(tbsDetalhe, u"edtDescProd"_s, true);
    edtDescProd->setMinimumWidth(180);
    edtUnid = CampoPcp(tbsDetalhe, u"edtUnid"_s, true);
    edtQtd = CampoPcp(tbsDetalhe, u"edtQtd"_s);
    btnAdicionar = new QPushButton(u"Adicionar"_s, tbsDetalhe);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    btnRemover = new QPushButton(u"Remover"_s, tbsDetalhe);
    btnRemover->setObjectName(u"btnRemover"_s);
    btnEditar = new QPushButton(u"Editar"_s, tbsDetalhe);
    btnEditar->setObjectName(u"btnEditar"_s);
    grdItens = new QTableWidget(0, 4, tbsDetalhe);
    grdItens->setObjectName(u"grdItens"_s);
    grdItens->setHorizontalHeaderLabels(
        {u"Código"_s, u"Produto"_s, u"Unidade"_s, u"Quantidade"_s});
    grdItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItens->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(new QLabel(u"Filial"_s, tbsDetalhe), 0, 0);
    l->addWidget(dblcbFilial, 0, 1, 1, 2);
    l->addWidget(new QLabel(u"Código"_s, tbsDetalhe), 0, 3);
    l->addWidget(dbeCodigo, 0, 4);
    l->addWidget(new QLabel(u"Descrição"_s, tbsDetalhe), 1, 0);
    l->addWidget(dbeDescricao, 1, 1, 1, 4);
    l->addWidget(new QLabel(u"Parâmetro da Produção"_s, tbsDetalhe), 2, 0);
    l->addWidget(dblcbParametro, 2, 1, 1, 2);
    l->addWidget(new QLabel(u"Período"_s, tbsDetalhe), 2, 3);
    l->addWidget(dbePeriodo, 2, 4, 1, 2);
    l->addWidget(new QLabel(u"Sugestão de Quantidade"_s, tbsDetalhe), 3, 0);
    l->addWidget(dbcSugestao, 3, 1, 1, 2);
    l->addWidget(lblDataBase, 3, 3);
    l->addWidget(dtpIniSug, 3, 4);
    l->addWidget(dtpFimSug, 3, 5);
    l->addWidget(lblMeses, 4, 3);
    l->addWidget(dbeMeses, 4, 4);
    l->addWidget(btnSelecionarPedidos, 4, 5);
    const QStringList rotulos{u"Cód.Prod."_s, u"Descrição"_s, u"Unid."_s, u"Qtd."_s};
    const QList<QWidget *> campos{edtCodProd, edtDescProd, edtUnid, edtQtd};
    // The counter walks the columns of row 6: code in 0, its search button in 1, description 2,
    // unit 3, quantity 4 and the three buttons in 5 to 7. It ends at 8, which is the span given to
    // the items grid. Each label sits in row 5 above its field.
    int col = 0;
    for (qsizetype i = 0; i < campos.size(); ++i) {
        l->addWidget(new QLabel(rotulos.at(i), tbsDetalhe), 5, col);
        l->addWidget(campos.at(i), 6, col++);
        if (i == 0)
            l->addWidget(btnPesqProd, 6, col++);
    }
    l->addWidget(btnAdicionar, 6, col++);
    l->addWidget(btnRemover, 6, col++);
    l->addWidget(btnEditar, 6, col++);
    l->addWidget(grdItens, 7, 0, 1, col);
    l->setRowStretch(7, 1);
    l->setColumnStretch(2, 1);
    binder_ = new ui::DatasetEditorBinder(dados_, this);
    binder_->bindCombo(dblcbFilial, u"COD_DIV"_s);
    binder_->bindDisplay(dbeCodigo, u"COD_PLANO"_s);
    binder_->bindText(dbeDescricao, u"DESCRICAO"_s, true);
    binder_->bindCombo(dblcbParametro, u"COD_PARAM"_s);
    binder_->bindCombo(dbcSugestao, u"SUGESTAO_QTD"_s);
    binder_->bindNumber(dbeMeses, u"ULT_X_MESES"_s, 0);
    // activated fires for a user's choice only, so a mode loaded by the binder does not replace a
    // stored plan's dates with today's.
    connect(dbcSugestao, &QComboBox::activated, this, [this] {
        if (dbcSugestao->currentData().toInt() == int(SugestaoQtd::VendaDataBase)) {
            const QDate hoje = db::DataHoraServidor(*dados_.database()).date();
            dtpIniSug->setDate(hoje);
            dtpFimSug->setDate(hoje);
        }
        arrumaSugestao();
    });
    // Parameters are queried per branch, so a change of branch drops the chosen one before the
    // list is filled again.
    connect(dblcbFilial, &QComboBox::activated, this, [this] {
        dados_.FieldByName(u"COD_PARAM"_s).Clear();
        carregaParametros();
    });
    connect(dblcbParametro, &QComboBox::activated, this, [this] {
        // The period is cut out of the item's text: "P | a à b" gives "a à b". An entry without a
        // bar, such as "Parâmetro 7", leaves the period blank, because value(1) returns an empty
        // string when there is no second part.
        const QStringList partes = dblcbParametro->currentText().split(u'|');
        dbePeriodo->setText(partes.value(1).trimmed());
    });
    connect(btnPesqProd, &QPushButton::clicked, this, [this] { EscolheProduto(); });
    connect(edtCodProd, &QLineEdit::returnPressed, this, [this] { EscolheProduto(); });
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { AdicionarProduto(); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { RemoverProduto(); });
    connect(btnEditar, &QPushButton::clicked, this, [this] { EditarProduto(); });
    // Typing a quantity in the grid edits its row.
    DigitacaoNaGradePcp(grdItens, {3}, [this](int) -> QLineEdit * {
        if (editandoItem_ < 0)
            EditarProduto();
        return editandoItem_ >= 0 && editandoItem_ == grdItens->currentRow() ? edtQtd : nullptr;
    });
    connect(btnSelecionarPedidos, &QPushButton::clicked, this, [this] { SelecionarPedidos(); });
}

bool TfrmPCPPlanoVendas::editando() const
{
    return dados_.State() == db::DatasetState::Insert || dados_.State() == db::DatasetState::Edit;
}

// An empty search text lists every plan, just as the all-records box does; otherwise the search
// goes by description.
void TfrmPCPPlanoVendas::abreLista()
{
    const bool todos = ckbTodosRegistros->isChecked() || edtTxtPesquisa->text().isEmpty();
    const ConsultaPcp c = ConsultaPlanosVendasCadastro(
        db::currentCompany(), todos ? BuscaPlanoVendas::Todos : BuscaPlanoVendas::Descricao,
        edtTxtPesquisa->text(), ckbPorSemelhanca->isChecked(), {}, {});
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
    } titulos[] = {{u"COD_DIV", u"Filial"},         {u"COD_PLANO", u"Código"},
                   {u"DESCRICAO", u"Descrição"},    {u"DT_INI", u"Data Inicial"},
                   {u"DT_FIM", u"Data Final"},      {u"USUARIO_CAD", u"Usuário Cad."},
                   {u"DATAHORA_CAD", u"Dt.Hora Cad."}, {u"USUARIO_ALT", u"Usuário Alt."},
                   {u"DATAHORA_ALT", u"Dt.Hora Alt."}};
    // The result also carries columns the form needs but the list should not show, such as
    // COD_PARAM and SUGESTAO_QTD, so everything is hidden first and the titled columns are shown
    // again.
    for (int i = 0; i < dados_.FieldCount(); ++i)
        dados_.Fields(i).SetVisible(false);
    for (const auto &t : titulos) {
        db::Field &f = dados_.FieldByName(QString::fromUtf16(t.campo));
        f.SetVisible(true);
        f.SetDisplayLabel(QString::fromUtf16(t.titulo));
    }
    carregaPlano();
}

// Fills the combo with the parameters ParametrosPcpVigentes returns for the plan's branch. During
// an insert the dataset may still count as empty, hence the separate test of editando(); with no
// record at all, the first branch of the combo is used.
void TfrmPCPPlanoVendas::carregaParametros()
{
    dblcbParametro->clear();
    const int filial = dados_.Active() && (editando() || !dados_.IsEmpty())
                           ? dados_.FieldByName(u"COD_DIV"_s).AsInteger()
                           : dblcbFilial->itemData(0).toInt();
    const db::RowSet r = ParametrosPcpVigentes(*dados_.database(), db::currentCompany(), filial);
    for (qsizetype i = 0; i < r.size(); ++i)
        dblcbParametro->addItem(
            u"%1 | %2 à %3"_s.arg(r.value(i, u"DESCRICAO"_s).toString(),
                                  r.value(i, u"DT_PLANO_INI"_s).toDate().toString(u"dd/MM/yyyy"_s),
                                  r.value(i, u"DT_PLANO_FIM"_s).toDate().toString(u"dd/MM/yyyy"_s)),
            r.value(i, u"COD_PARAM"_s));
    // A stored plan's parameter that ended still shows.
    if (dados_.Active() && !dados_.IsEmpty() && !editando()) {
        const QVariant cod = dados_.FieldByName(u"COD_PARAM"_s).Value();
        if (dblcbParametro->findData(cod) < 0 && !cod.isNull())
            dblcbParametro->addItem(u"Parâmetro %1"_s.arg(cod.toInt()), cod);
    }
    // Refilling the combo lost its selection; loading the bound editors again puts the record's
    // value back.
    binder_->load();
}

// Reads the current record's plan into plano_ and refreshes the whole detail page. It returns at
// once during an edit, so that a scroll does not discard unsaved items and orders.
void TfrmPCPPlanoVendas::carregaPlano()
{
    if (editando())
        return;
    plano_ = PlanoVendas();
    if (dados_.Active() && !dados_.IsEmpty())
        if (const std::optional<PlanoVendas> p = LePlanoVendas(
                *dados_.database(), db::currentCompany(),
                dados_.FieldByName(u"COD_PLANO"_s).AsInteger()))
            plano_ = *p;
    dtpIniSug->setDate(plano_.dtIniSug);
    dtpFimSug->setDate(plano_.dtFimSug);
    dbePeriodo->setText(plano_.dtIni.isValid()
                            ? u"%1 à %2"_s.arg(plano_.dtIni.toString(u"dd/MM/yyyy"_s),
                                               plano_.dtFim.toString(u"dd/MM/yyyy"_s))
                            : QString());
    // This ends in binder_->load(), so the suggestion combo already shows this record's mode when
    // arrumaSugestao reads it below.
    carregaParametros();
    limpaProduto();
    mostraItens();
    arrumaSugestao();
}

// Shows the inputs of the chosen suggestion mode and enables the item controls during an edit
// only. It depends on both the combo and the edit state, so it is called after either of them
// changes.
void TfrmPCPPlanoVendas::arrumaSugestao()
{
    const int modo = dbcSugestao->currentData().toInt();
    lblDataBase->setVisible(modo == int(SugestaoQtd::VendaDataBase));
    dtpIniSug->setVisible(modo == int(SugestaoQtd::VendaDataBase));
    dtpFimSug->setVisible(modo == int(SugestaoQtd::VendaDataBase));
    lblMeses->setVisible(modo == int(SugestaoQtd::MediaUltimosMeses));
    dbeMeses->setVisible(modo == int(SugestaoQtd::MediaUltimosMeses));
    btnSelecionarPedidos->setVisible(modo == int(SugestaoQtd::PedidosCarteira));
    const bool aberto = editando();
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodProd, edtQtd, btnPesqProd,
                                                       btnAdicionar, btnRemover, btnEditar,
                                                       dtpIniSug, dtpFimSug, btnSelecionarPedidos})
        w->setEnabled(aberto);
}

// Row r always shows plano_.itens[r]. RemoverProduto and EditarProduto use the current row as the
// list index, so sorting or filtering this grid would make them act on the wrong item.
void TfrmPCPPlanoVendas::mostraItens()
{
    grdItens->setRowCount(int(plano_.itens.size()));
    for (int r = 0; r < plano_.itens.size(); ++r) {
        const ItemPlanoVendas &i = plano_.itens.at(r);
        const QStringList celulas{QString::number(i.codProd), i.descricao, i.unid,
                                  QuantidadeImpressa(i.qtd)};
        for (int c = 0; c < celulas.size(); ++c) {
            auto *item = new QTableWidgetItem(celulas.at(c));
            if (c == 0 || c == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdItens->setItem(r, c, item);
        }
    }
}

// Besides clearing the fields, this ends an item edit: the index returns to -1 and the button
// reads "Editar" again. The suggestion goes too, so it cannot be recorded for the next product.
void TfrmPCPPlanoVendas::limpaProduto()
{
    for (QLineEdit *e : {edtCodProd, edtDescProd, edtUnid, edtQtd})
        e->clear();
    sugerida_.reset();
    editandoItem_ = -1;
    btnEditar->setText(u"Editar"_s);
}

// Brings the header into plano_. Bound values come from the dataset, while the two suggestion
// dates, which have no binding, come from their widgets. The code is 0 during an insert because
// the plan is not stored yet.
void TfrmPCPPlanoVendas::leCabecalho()
{
    plano_.codPlano = dados_.State() == db::DatasetState::Insert
                          ? 0
                          : dados_.FieldByName(u"COD_PLANO"_s).AsInteger();
    plano_.filial = dados_.FieldByName(u"COD_DIV"_s).AsInteger();
    plano_.descricao = dados_.FieldByName(u"DESCRICAO"_s).AsString();
    plano_.codParam = dados_.FieldByName(u"COD_PARAM"_s).AsInteger();
    plano_.sugestaoQtd = dados_.FieldByName(u"SUGESTAO_QTD"_s).AsInteger();
    plano_.dtIniSug = dtpIniSug->date();
    plano_.dtFimSug = dtpFimSug->date();
    plano_.ultXMeses = dados_.FieldByName(u"ULT_X_MESES"_s).AsInteger();
}

void TfrmPCPPlanoVendas::Pesquisar()
{
    abreLista();
}

// The plan is loaded again once the base form has done its own work on showing.
void TfrmPCPPlanoVendas::FormShow()
{
    ui::TfrmTempManut::FormShow();
    carregaPlano();
}

// Finds a product in one of two ways. A typed code is looked up and left in the fields for its
// quantity to be entered; an empty code opens the search, where several products may be chosen.
// Either way, a mode that works from sales history fills in the suggested quantity.
void TfrmPCPPlanoVendas::EscolheProduto()
{
    if (!editando())
        return;
    leCabecalho();
    db::Database &db = *dados_.database();
    const int modo = plano_.sugestaoQtd;
    const QDate hoje = db::DataHoraServidor(db).date();
    // The inputs of the suggestion are checked before any lookup, and focus goes to the input at
    // fault: the months field for ULT_X_MESES, the start date otherwise.
    if (const RecusaPcp r = RecusaSugestao(modo, plano_.dtIniSug, plano_.dtFimSug,
                                           plano_.ultXMeses, hoje);
        !r.aceita()) {
        MensagemSistema(r.mensagem, u"I"_s);
        (r.campo == u"ULT_X_MESES"_s ? static_cast<QWidget *>(dbeMeses)
                                     : static_cast<QWidget *>(dtpIniSug))
            ->setFocus();
        return;
    }
    const int empresa = db::currentCompany();
    const bool sugere = modo == int(SugestaoQtd::VendaDataBase) ||
                        modo == int(SugestaoQtd::MediaUltimosMeses);
    if (!edtCodProd->text().trimmed().isEmpty()) {
        // Text that is not a number becomes code 0 and goes through the same lookup.
        const std::optional<ItemPlanoVendas> p =
            ProdutoParaPlanoVendas(db, empresa, plano_.filial, edtCodProd->text().toInt());
        if (!p) {
            MensagemSistema(u"Produto não cadastrado ou não possui vinculo a uma Árvore de"
                            " Produtos ou a Posto de Trabalho da filial selecionada!"_s,
                            u"I"_s);
            limpaProduto();
            return;
        }
        edtDescProd->setText(p->descricao);
        edtUnid->setText(p->unid);
        if (sugere) {
            // The result is a map by product; a product absent from it gets 0. The figure is kept
            // in sugerida_ as well as in the field, so the item can record what was suggested even
            // after the user types another quantity.
            sugerida_ = SugestaoQuantidades(db, empresa, plano_.filial, modo, plano_.dtIniSug,
                                            plano_.dtFimSug, plano_.ultXMeses, {p->codProd})
                            .value(p->codProd);
            edtQtd->setText(formatFloat(*sugerida_, 3, false));
        }
        edtQtd->setFocus();
        return;
    }
    TfrmPCPPesqProdPlanoVendas busca(db, this);
    busca.exec();
    const QList<int> escolhidos = busca.Selecionados();
    // One read of the sales history for every product chosen.
    const QHash<int, double> sugestoes =
        sugere ? SugestaoQuantidades(db, empresa, plano_.filial, modo, plano_.dtIniSug,
                                     plano_.dtFimSug, plano_.ultXMeses, escolhidos)
               : QHash<int, double>();
    for (int codigo : escolhidos) {
        const std::optional<ProdutoPcp> p = ProdutoDaEmpresa(db, empresa, codigo);
        if (!p)
            continue;
        edtCodProd->setText(QString::number(codigo));
        edtDescProd->setText(p->descricao);
        edtUnid->setText(p->unid);
        edtQtd->clear();
        sugerida_.reset();
        // A product that ProdutoParaPlanoVendas does not accept for this branch still fills the
        // fields, but without a suggested quantity.
        if (sugere && ProdutoParaPlanoVendas(db, empresa, plano_.filial, codigo)) {
            sugerida_ = sugestoes.value(codigo);
            edtQtd->setText(formatFloat(*sugerida_, 3, false));
        }
        // Several chosen products are added one after another; a single one stays in the fields so
        // that its quantity can be checked first. For example, three choices call AdicionarProduto
        // three times, and one choice ends with the focus on edtQtd.
        if (escolhidos.size() > 1)
            AdicionarProduto();
    }
    if (escolhidos.size() > 1)
        limpaProduto();
    else
        edtQtd->setFocus();
}

// Has two uses, told apart by editandoItem_: it saves the quantity of the item being edited, or it
// checks the fields and appends a new item.
void TfrmPCPPlanoVendas::AdicionarProduto()
{
    if (!editando())
        return;
    leCabecalho();
    ItemPlanoVendas item;
    item.codProd = edtCodProd->text().toInt();
    item.descricao = edtDescProd->text();
    item.unid = edtUnid->text();
    item.qtd = ValorDigitado(edtQtd->text()).value_or(0);
    // The description is filled by a lookup and not by hand, so when it is empty the typed code
    // was never confirmed; it is set to 0 before the item is checked.
    if (item.descricao.isEmpty())
        item.codProd = 0;
    if (editandoItem_ >= 0) {
        // An edit changes the quantity alone; the product and the suggestion recorded when the
        // item was added stay as they are.
        plano_.itens[editandoItem_].qtd = item.qtd;
        limpaProduto();
        mostraItens();
        return;
    }
    // The new item is checked together with those already in the plan. After a refusal the fields
    // keep their contents for correction.
    if (const QString r = RecusaItemPlanoVendas(item, plano_.itens); !r.isEmpty()) {
        MensagemSistema(r, u"I"_s);
        edtCodProd->setFocus();
        return;
    }
    // Each item records the mode and inputs its own suggestion came from, because the plan's mode
    // may change between two additions. For instance, one item can keep a date range while the
    // next keeps a number of months; in other modes those members keep their defaults.
    item.sugestaoQtd = plano_.sugestaoQtd;
    if (item.sugestaoQtd == int(SugestaoQtd::VendaDataBase)) {
        item.dtIniSug = plano_.dtIniSug;
        item.dtFimSug = plano_.dtFimSug;
        item.qtdSugerida = sugerida_.value_or(0);
    } else if (item.sugestaoQtd == int(SugestaoQtd::MediaUltimosMeses)) {
        item.ultXMeses = plano_.ultXMeses;
        item.qtdSugerida = sugerida_.value_or(0);
    }
    plano_.itens << item;
    limpaProduto();
    mostraItens();
    edtCodProd->setFocus();
}

void TfrmPCPPlanoVendas::RemoverProduto()
{
    const int r = grdItens->currentRow();
    if (!editando() || r < 0 || r >= plano_.itens.size())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir o produto "_s +
                                plano_.itens.at(r).descricao + u" do Plano de Vendas?"_s,
                            u"N"_s))
        return;
    plano_.itens.removeAt(r);
    mostraItens();
}

// One button starts and finishes an edit: the first press copies the current row into the fields
// and turns the caption into "Salvar", the second passes to AdicionarProduto, which stores the
// quantity. The row is remembered in editandoItem_, so moving the selection meanwhile does not
// change which item is saved.
void TfrmPCPPlanoVendas::EditarProduto()
{
    if (!editando())
        return;
    if (editandoItem_ >= 0) {
        AdicionarProduto();
        return;
    }
    const int r = grdItens->currentRow();
    if (r < 0 || r >= plano_.itens.size())
        return;
    const ItemPlanoVendas &i = plano_.itens.at(r);
    editandoItem_ = r;
    edtCodProd->setText(QString::number(i.codProd));
    edtDescProd->setText(i.descricao);
    edtUnid->setText(i.unid);
    edtQtd->setText(formatFloat(i.qtd, 3, false));
    btnEditar->setText(u"Salvar"_s);
}

// Replaces the plan's orders by those ticked in the search and builds items from them. The header
// is read first because the search needs the current branch and plan code, which is 0 for a new
// plan.
void TfrmPCPPlanoVendas::SelecionarPedidos()
{
    if (!editando())
        return;
    leCabecalho();
    if (!plano_.pedidos.isEmpty()) {
        if (!ConfirmacaoSistema(u"Já existem Pedidos em Carteira vinculados a este Plano de"
                                " Vendas. Deseja pesquisar novamente e substituir os mesmos?"
                                " Todos os produtos existentes no Plano serão removidos. "_s,
                                u"N"_s))
            return;
        // Both lists are emptied before the search opens, as the question announces, so closing it
        // without adding orders leaves them empty in this edit. Cancelling the edit reads the
        // stored plan back.
        plano_.pedidos.clear();
        plano_.itens.clear();
    }
    TfrmPCPPesqPedidosEmCarteira selecao(*dados_.database(), plano_.filial, plano_.codPlano, this);
    selecao.exec();
    if (selecao.PedidosAdicionados() && !selecao.Pedidos().isEmpty()) {
        plano_.pedidos = selecao.Pedidos();
        IncorporaPedidosAoPlano(plano_);
        // Items that come out of the merge without a description take it from the search window,
        // which saves another query.
        for (ItemPlanoVendas &i : plano_.itens)
            if (i.descricao.isEmpty())
                i.descricao = selecao.Descricoes().value(i.codProd);
    }
    mostraItens();
}

// A refusal is reported before an insert starts. The order after that matters: the branch goes
// into the record first, carregaParametros then reads it and reloads the editors, and
// arrumaSugestao comes after them because it reads the mode from the combo.
void TfrmPCPPlanoVendas::actNovoExecute()
{
    if (const QString r = RecusaNovoPlanoVendas(*dados_.database(), db::currentCompany());
        !r.isEmpty()) {
        MensagemSistema(r, u"I"_s);
        return;
    }
    // Taken before the insert, while the combo still shows the branch of the current record; with
    // nothing selected, the first branch is used.
    const QVariant filial = dblcbFilial->currentData().isValid() ? dblcbFilial->currentData()
                                                                 : dblcbFilial->itemData(0);
    ui::TfrmTempManut::actNovoExecute();
    if (dados_.State() != db::DatasetState::Insert)
        return;
    const QDate hoje = db::DataHoraServidor(*dados_.database()).date();
    dados_.FieldByName(u"COD_DIV"_s).SetValue(filial);
    dados_.FieldByName(u"SUGESTAO_QTD"_s).SetValue(0);
    plano_ = PlanoVendas();
    dtpIniSug->setDate(hoje);
    dtpFimSug->setDate(hoje);
    dbePeriodo->clear();
    carregaParametros();
    limpaProduto();
    mostraItens();
    arrumaSugestao();
    dbeDescricao->setFocus();
}

// The parameters are loaded again because the list differs during an edit, and the item controls
// are enabled only once the state has changed.
void TfrmPCPPlanoVendas::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    carregaParametros();
    arrumaSugestao();
}

void TfrmPCPPlanoVendas::actCancelarExecute()
{
    // The edit has to be ended first, since carregaPlano ignores calls made during one.
    ui::TfrmTempManut::actCancelarExecute();
    carregaPlano();
}

// Saves the header and lists together through GravaPlanoVendas. An exception or a refusal leaves
// the edit open; a refusal also moves the focus to the field it names, with the product code as
// the fallback.
void TfrmPCPPlanoVendas::actSalvarExecute()
{
    if (!editando())
        return;
    leCabecalho();
    RecusaPcp r;
    try {
        r = GravaPlanoVendas(*dados_.database(), plano_, UsuarioAtualPcp());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao salvar Plano de Vendas! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"I"_s);
        QWidget *foco = r.campo == u"DESCRICAO"_s  ? static_cast<QWidget *>(dbeDescricao)
                        : r.campo == u"COD_PARAM"_s ? static_cast<QWidget *>(dblcbParametro)
                        : r.campo == u"ITENS"_s     ? static_cast<QWidget *>(grdItens)
                                                    : static_cast<QWidget *>(edtCodProd);
        foco->setFocus();
        return;
    }
    // Kept aside because cancelling and reopening can run carregaPlano, which overwrites plano_.
    const int codigo = plano_.codPlano;
    // The plan has been stored already, so the dataset's pending edit is dropped instead of
    // posted; the list can then be reopened and positioned on the saved code.
    ui::TfrmTempManut::actCancelarExecute();
    setStatus(u"Gravado"_s);
    abreLista();
    dados_.Locate(u"COD_PLANO"_s, codigo);
    carregaPlano();
}

// The list is reopened only when ExcluiRegistroPcp reports success; otherwise the record and the
// status stay untouched here.
void TfrmPCPPlanoVendas::actExcluirExecute()
{
    if (!ExcluiRegistroPcp(dados_, u"COD_PLANO"_s, ExcluiPlanoVendas, u"Erro ao gravar log de exclusão do Plano de Vendas! Msg.Original: "_s))
        return;
    setStatus(u"Excluido"_s);
    abreLista();
}

// The rows come from the database by plan code, so unsaved items would not appear in the report;
// an open edit is therefore refused. With no current record there is nothing to print and it
// returns silently.
void TfrmPCPPlanoVendas::actImprimirExecute()
{
    if (editando()) {
        MensagemSistema(u"É necessário salvar o registro antes de realizar a impressão!"_s, u"I"_s);
        return;
    }
    if (!dados_.Active() || dados_.IsEmpty())
        return;
    db::Database &db = *dados_.database();
    db::RowSet itens;
    try {
        itens = PRC_ERP_PCP_CONS_PLANO_VENDAS(db, db::currentCompany(),
                                              dados_.FieldByName(u"COD_PLANO"_s).AsInteger());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao realizar pesquisa do Plano de Vendas! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    // The report's default layout, as its window opens.
    report::ShowPreview(ImprimePlanoVendas(itens, false, EmissaoAtualPcp(db)),
                        u":: PCP - Plano de Vendas ::"_s, this);
}

} // namespace tarvo::production
