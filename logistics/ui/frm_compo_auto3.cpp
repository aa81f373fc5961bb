/*
 * Composes a delivery batch from the orders that match a branch and period, and lets sequence and
 * delivery date be typed straight into the grid. btnPesqLotClick() picks the batch and
 * btnRefreshClick() composes it; from then on codLote_, cabecalho_ and lista_ describe what is on
 * screen, with grid rows matching lista_ by index. A typed row waits in linhaAlterada_ until
 * gravaLinhaPendente() writes it, so actions on the list call that first and stop if it refuses.
 * mostraLista() then reloads the grid, with preenchendo_ keeping its own changes from counting as
 * typing. A second dialog searches for orders to add.
 */
#include "logistics/ui/frm_compo_auto3.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/usage_log.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/painel_auto_oculto.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/grid_modal_helpers.h"
#include "logistics/regras/composicao_auto3.h"
#include "logistics/regras/lotes_entrega.h"
#include "logistics/regras/mapa_composicao3.h"
#include "logistics/ui/frm_rel_merc_carreg.h"
#include "sales/ui/f_cancela.h"
#include "sales/ui/frm_pesq_cad_lot_ped.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// Looks the user up on each call. The result is filled by position, window name first and then
// user name; both are strings, so a swap would still compile.
AutorMovimentoLote autor(const QString &janela)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return {janela, user.name};
}

// Kind of a column: Data and DataHora choose a date format in textoCelula(), and Numero means
// right alignment in preencheGrade().
enum class Tipo { Texto, Numero, Data, DataHora };

// Ties a field of the query to a heading and a kind. The lists below fix the order of the grid
// columns.
struct ColunaGrade {
    const char *campo;
    const char *titulo;
    Tipo tipo;
};

// The typed-over columns of the order list come first.
constexpr int colSeq = 0;
// Index of DT_ENTREGA in colunasLista. Both constants must follow that list: they decide which
// cells can be edited and which cells gravaLinhaPendente() reads back.
constexpr int colEntrega = 4;

// DT_ENTREGA shows the date alone, though the field also holds a time; gravaLinhaPendente() puts
// the time back when the date is retyped.
const QList<ColunaGrade> colunasLista = {
    {"SEQ_ENTREGA", "Seq.", Tipo::Numero},
    {"COD_DIV", "Filial", Tipo::Numero},
    {"COD_PED", "Pedido", Tipo::Numero},
    {"DATA", "Emissão", Tipo::Data},
    {"DT_ENTREGA", "Entrega", Tipo::Data},
    {"COD_CLI", "Cód. Cli.", Tipo::Numero},
    {"NOME_FANTASIA", "Fantasia", Tipo::Texto},
    {"CEP", "CEP", Tipo::Texto},
    {"ENDERECO", "Endereço", Tipo::Texto},
    {"NUMERO", "Número", Tipo::Texto},
    {"BAIRRO", "Bairro", Tipo::Texto},
    {"CIDADE", "Cidade", Tipo::Texto},
    {"UF", "UF", Tipo::Texto},
    {"APELIDO", "Tipo de Movimento", Tipo::Texto},
    {"SIT_PEDIDO", "Situação", Tipo::Texto},
    {"VENDEDOR", "Vendedor", Tipo::Texto},
    {"HORARIO_ENTREGA_1", "Hor. Ent. 1 De", Tipo::Texto},
    {"HORARIO_ENTREGA_2", "Hor. Ent. 1 Até", Tipo::Texto},
    {"HORARIO_ENTREGA_3", "Hor. Ent. 2 De", Tipo::Texto},
    {"HORARIO_ENTREGA_4", "Hor. Ent. 2 Até", Tipo::Texto},
    {"DADOS_ENTREGA", "Dados Adic. Entrega", Tipo::Texto},
    {"USU_DESBLOQ", "Usuário Desbloq.", Tipo::Texto},
    {"DAT_DESBLOQ", "Data Desbloq.", Tipo::DataHora},
    {"MOT_BLOQ", "Motivo Bloq.", Tipo::Texto},
    {"USUARIO_EMPROCESSO", "Usuário Em Processo", Tipo::Texto},
    {"DT_STATUS_EMPROCESSO", "Data Em Processo", Tipo::DataHora},
};

// Columns of the dialog that adds orders; this grid is read-only, so no index into the list is
// fixed elsewhere.
const QList<ColunaGrade> colunasAdic = {
    {"COD_DIV", "Filial", Tipo::Numero},
    {"COD_PED", "Cód. Ped.", Tipo::Numero},
    {"DATA", "Data", Tipo::Data},
    {"DT_ENTREGA", "Data Entrega", Tipo::Data},
    {"COD_CLI", "Cód. Cli.", Tipo::Numero},
    {"NOME_FANTASIA", "Cliente", Tipo::Texto},
    {"BAIRRO", "Bairro", Tipo::Texto},
    {"CEP", "CEP", Tipo::Texto},
    {"VENDEDOR", "Vendedor", Tipo::Texto},
    {"CIDADE", "Cidade", Tipo::Texto},
    {"ITNDES", "Itinerário", Tipo::Texto},
    {"PESO_BRUTO", "Peso Bruto", Tipo::Numero},
    {"APELIDO", "Tipo de Movimento", Tipo::Texto},
};

// Text of one cell. Null gives an empty cell for any kind, so a missing weight stays blank instead
// of showing as zero.
QString textoCelula(const ColunaGrade &c, const QVariant &v)
{
    if (v.isNull())
        return {};
    if (c.tipo == Tipo::Data)
        return db::toDate(v).toString(u"dd/MM/yyyy"_s);
    if (c.tipo == Tipo::DataHora)
        return v.toDateTime().toString(u"dd/MM/yyyy hh:mm"_s);
    // Weight is picked out by its field name because Tipo::Numero affects alignment only; other
    // numbers, such as order codes, are shown as they come.
    if (qstrcmp(c.campo, "PESO_BRUTO") == 0)
        return formatFloat(u"#,0.000"_s, v.toDouble());
    return v.toString().trimmed();
}

// Fills the grid row by row in the order of rows, which lets callers use a grid row as an index
// into the same row set. Without editavel the whole grid is read-only; with it, the columns it
// accepts stay editable.
void preencheGrade(QTableWidget *grade, const db::RowSet &rows, const QList<ColunaGrade> &colunas,
                   const std::function<bool(int coluna)> &editavel = {})
{
    grade->setRowCount(0);
    grade->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < colunas.size(); ++c) {
            const QVariant v = rows.value(r, QString::fromLatin1(colunas[c].campo));
            auto *item = new QTableWidgetItem(textoCelula(colunas[c], v));
            item->setTextAlignment(
                (colunas[c].tipo == Tipo::Numero ? Qt::AlignRight : Qt::AlignLeft) |
                Qt::AlignVCenter);
            // Items are editable by default, so the flag is taken away here. The edit triggers set
            // on the grid still apply to the columns left over.
            if (!editavel || !editavel(c))
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grade->setItem(r, c, item);
        }
}

// Builds an empty grid with its headings. Edit triggers are left to the caller, since one grid of
// this file takes typing and the other does not.
QTableWidget *novaGrade(QWidget *pai, const QString &nome, const QList<ColunaGrade> &colunas)
{
    auto *g = new QTableWidget(0, int(colunas.size()), pai);
    g->setObjectName(nome);
    QStringList titulos;
    for (const ColunaGrade &c : colunas)
        titulos << QString::fromUtf8(c.titulo);
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    ui::applyGridDefaults(g);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return g;
}

QDateEdit *novaData(QWidget *pai, const QString &nome, const QDate &hoje)
{
    auto *d = new QDateEdit(hoje, pai);
    d->setObjectName(nome);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    d->setCalendarPopup(true);
    return d;
}

QPushButton *novoBotao(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

// The period of two pickers: the start may not follow the end.
bool periodoValido(QDateEdit *de, QDateEdit *ate)
{
    // Equal dates pass, so a period of a single day is valid.
    if (de->date() <= ate->date())
        return true;
    MensagemSistema(u"A data inicial é maior que a data final"_s, u"I"_s);
    de->setFocus();
    return false;
}

// A list of names with their codes, an empty entry first.
void preencheNomes(QComboBox *combo, db::Database &db, const QString &sql,
                   const QVariantList &params)
{
    combo->clear();
    combo->addItem(QString());
    // The query must select the code first and the name second: the name becomes the text and the
    // code travels as the item's data.
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        combo->addItem(q.value(1).toString().trimmed(), q.value(0));
}

// Index 0 is the blank entry and -1 an empty combo; both give a null QVariant, which stands for no
// choice in the filter.
QVariant codigoEscolhido(const QComboBox *combo)
{
    return combo->currentIndex() <= 0 ? QVariant() : combo->currentData();
}

} // namespace

TfrmCompoAuto3::TfrmCompoAuto3(QWidget *parent)
    : TfrmCompoAuto3(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The montaXxx() calls create the widgets, so they must come before ligaAcoes(), which connects
// them, and before limpaTotais(), which writes to the labels and the bar. db is held by reference
// and must outlive the window.
TfrmCompoAuto3::TfrmCompoAuto3(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmCompoAuto3"_s);
    setWindowTitle(u":: Composição Automática III ::"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(montaFiltros());
    auto *meio = new QHBoxLayout;
    pgcCompo = new QTabWidget(this);
    pgcCompo->setObjectName(u"pgcCompo"_s);
    pgcCompo->addTab(montaComposicao(), u"... Composição ..."_s);
    pgcCompo->addTab(montaMapa(), u"... Mapa ..."_s);
    meio->addWidget(pgcCompo, 1);
    meio->addWidget(montaAtalho());
    layout->addLayout(meio, 1);
    layout->addWidget(montaTotais());
    auto *rodape = new QHBoxLayout;
    btnAjuda = novoBotao(this, u"btnAjuda"_s, u"Ajuda"_s);
    btnFechar = novoBotao(this, u"btnFechar"_s, u"Fechar"_s);
    rodape->addStretch(1);
    rodape->addWidget(btnAjuda);
    rodape->addWidget(btnFechar);
    layout->addLayout(rodape);
    resize(1000, 620);
    ligaAcoes();
    limpaTotais();
}

TfrmCompoAuto3::~TfrmCompoAuto3()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QWidget *TfrmCompoAuto3::montaFiltros()
{
    auto *w = new QWidget(this);
    auto *l = new QGridLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto *grpFilial = new QGroupBox(u"Filial"_s, w);
    auto *lf = new QHBoxLayout(grpFilial);
    cbbFilial = new QComboBox(grpFilial);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(200);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), user.userCode), true,
                         cbbFilial);
    // The first branch is preselected. With an empty list the index is -1 and the text stays
    // empty, which btnPesqLotClick() refuses.
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    lf->addWidget(cbbFilial);
    l->addWidget(grpFilial, 0, 0);

    auto *grpPeriodo = new QGroupBox(u"Período"_s, w);
    auto *lp = new QHBoxLayout(grpPeriodo);
    rbDtEnt = new QRadioButton(u"Data Entrega"_s, grpPeriodo);
    rbDtEnt->setObjectName(u"rbDtEnt"_s);
    // The two radio buttons share a parent and so exclude each other; that is why the code reads
    // rbDtEnt alone and takes unchecked to mean the issue date.
    rbDtEnt->setChecked(true);
    rbDtEmi = new QRadioButton(u"Data Emissão"_s, grpPeriodo);
    rbDtEmi->setObjectName(u"rbDtEmi"_s);
    // Read once from the database server, so both pickers start on the same day even around
    // midnight.
    const QDate hoje = db_.serverDateTime().date();
    dtpckDtIni = novaData(grpPeriodo, u"dtpckDtIni"_s, hoje);
    dtpckDtFim = novaData(grpPeriodo, u"dtpckDtFim"_s, hoje);
    lp->addWidget(rbDtEnt);
    lp->addWidget(rbDtEmi);
    lp->addWidget(new QLabel(u"de"_s, grpPeriodo));
    lp->addWidget(dtpckDtIni);
    lp->addWidget(new QLabel(u"até"_s, grpPeriodo));
    lp->addWidget(dtpckDtFim);
    lp->addStretch(1);
    l->addWidget(grpPeriodo, 0, 1);

    auto *grpLote = new QGroupBox(u"Lote"_s, w);
    auto *ll = new QHBoxLayout(grpLote);
    btnPesqLot = novoBotao(grpLote, u"btnPesqLot"_s, u"..."_s);
    btnPesqLot->setToolTip(u"Pesquisar"_s);
    dbeItn = new QLineEdit(grpLote);
    dbeItn->setObjectName(u"dbeItn"_s);
    dbeVei = new QLineEdit(grpLote);
    dbeVei->setObjectName(u"dbeVei"_s);
    for (QLineEdit *e : {dbeItn, dbeVei})
        e->setReadOnly(true);
    btnRefresh = novoBotao(grpLote, u"btnRefresh"_s, u"Atualizar"_s);
    ll->addWidget(btnPesqLot);
    ll->addWidget(new QLabel(u"Itinerário"_s, grpLote));
    ll->addWidget(dbeItn, 1);
    ll->addWidget(new QLabel(u"Veículo"_s, grpLote));
    ll->addWidget(dbeVei, 1);
    ll->addWidget(btnRefresh);
    l->addWidget(grpLote, 1, 0, 1, 2);
    l->setColumnStretch(1, 1);
    return w;
}

QWidget *TfrmCompoAuto3::montaComposicao()
{
    auto *w = new QWidget(this);
    auto *l = new QHBoxLayout(w);
    auto *esquerda = new QVBoxLayout;
    auto *legenda = new QHBoxLayout;
    // Draws one legend entry, a coloured square with its text. The two colours used below must
    // match the ones mostraLista() gives the rows.
    const auto quadrado = [w](const QString &cor, const QString &texto, QHBoxLayout *lay) {
        auto *q = new QLabel(w);
        q->setFixedSize(12, 12);
        q->setStyleSheet(u"background: "_s + cor);
        lay->addWidget(q);
        lay->addWidget(new QLabel(texto, w));
    };
    quadrado(u"blue"_s, u"Pedido em Separação / Em Processo / Finalizado"_s, legenda);
    quadrado(u"red"_s, u"Pedido em Aberto"_s, legenda);
    legenda->addStretch(1);
    esquerda->addLayout(legenda);
    wwdbgrdCompoIII = novaGrade(w, u"wwdbgrdCompoIII"_s, colunasLista);
    // The composition's many columns scroll: the window stays beside the main tree.
    ui::scrollsInsteadOfGrowing(wwdbgrdCompoIII);
    // Typing, the edit key or a double click opens a cell, but the item flags set in
    // preencheGrade() limit this to the sequence and delivery columns.
    wwdbgrdCompoIII->setEditTriggers(QAbstractItemView::DoubleClicked |
                                     QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed);
    esquerda->addWidget(wwdbgrdCompoIII, 1);
    l->addLayout(esquerda, 1);

    auto *lado = new QVBoxLayout;
    auto *grpSeq = new QGroupBox(u"Ajustar Seq."_s, w);
    auto *seq = new QVBoxLayout(grpSeq);
    btnCimaUm = novoBotao(grpSeq, u"btnCimaUm"_s, u"▲"_s);
    btnCimaUm->setToolTip(u"Acima"_s);
    btnBaixoUm = novoBotao(grpSeq, u"btnBaixoUm"_s, u"▼"_s);
    btnBaixoUm->setToolTip(u"Abaixo"_s);
    seq->addWidget(btnCimaUm);
    seq->addWidget(btnBaixoUm);
    lado->addWidget(grpSeq);
    btnAdicPed = novoBotao(w, u"btnAdicPed"_s, u"&Adicionar Pedido"_s);
    btnExcPed = novoBotao(w, u"btnExcPed"_s, u"&Excluir Pedido"_s);
    btnSequenciar = novoBotao(w, u"btnSequenciar"_s, u"Sequenciar"_s);
    btnOrdenaSeqItn = novoBotao(w, u"btnOrdenaSeqItn"_s, u"Ordenar Lote"_s);
    for (QPushButton *b : {btnAdicPed, btnExcPed, btnSequenciar, btnOrdenaSeqItn})
        lado->addWidget(b);
    lado->addStretch(1);
    l->addLayout(lado);
    return w;
}

QWidget *TfrmCompoAuto3::montaTotais()
{
    auto *w = new QWidget(this);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    // Adds a heading and its value label. The pointer is taken by reference so that the new label
    // lands in the member passed in, such as sttQtdEnt, for later updates.
    const auto par = [&](const QString &titulo, QLabel *&valor, const QString &nome) {
        l->addWidget(new QLabel(titulo, w));
        valor = new QLabel(w);
        valor->setObjectName(nome);
        valor->setMinimumWidth(90);
        valor->setFrameShape(QFrame::StyledPanel);
        l->addWidget(valor);
    };
    par(u"Qtd. Entregas:"_s, sttQtdEnt, u"sttQtdEnt"_s);
    par(u"Peso Bruto Total:"_s, sttPesoBrTot, u"sttPesoBrTot"_s);
    lblCapVei = new QLabel(w);
    lblCapVei->setObjectName(u"lblCapVei"_s);
    pbarCapVei = new QProgressBar(w);
    pbarCapVei->setObjectName(u"pbarCapVei"_s);
    pbarCapVei->setTextVisible(false);
    pbarCapVei->setMaximumHeight(14);
    l->addWidget(lblCapVei);
    l->addWidget(pbarCapVei, 1);
    par(u"Vr. Tot. (R$)"_s, sttVlrTotalLote1, u"sttVlrTotalLote1"_s);
    return w;
}

QWidget *TfrmCompoAuto3::montaMapa()
{
    auto *w = new QWidget(this);
    auto *l = new QVBoxLayout(w);
    btnGeraMapa = novoBotao(w, u"btnGeraMapa"_s, u"Demonstrar no Mapa"_s);
    lblDescMapa = new QLabel(w);
    lblDescMapa->setObjectName(u"lblDescMapa"_s);
    l->addWidget(btnGeraMapa, 0, Qt::AlignLeft);
    l->addWidget(lblDescMapa);
    l->addStretch(1);
    return w;
}

QWidget *TfrmCompoAuto3::montaAtalho()
{
    auto *painel = new ui::PainelAutoOculto(u"Atalho"_s, this);
    painel->setObjectName(u"pnlAtalho"_s);
    auto *l = new QVBoxLayout(painel->conteudo());
    l->setContentsMargins(0, 0, 0, 0);
    // Menu-style action behind both the shortcut and the button. The button triggers the action
    // instead of calling the method, so the two ways in cannot drift apart.
    actMercCarreg = new QAction(u"Mercadorias para &Carregamento"_s, this);
    actMercCarreg->setObjectName(u"actMercCarreg"_s);
    actMercCarreg->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // Limits Ctrl+C to the time when focus is in this window or one of its children. The
    // addAction() below is also needed: a shortcut works only once its action belongs to a widget.
    actMercCarreg->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actMercCarreg);
    btnMercCarreg =
        novoBotao(painel->conteudo(), u"btnMercCarreg"_s, u"Mercadorias para\nCarregamento"_s);
    l->addWidget(btnMercCarreg);
    l->addStretch(1);
    return painel;
}

// Sets the default callbacks and connects the signals. The callbacks are tested before use, so one
// may also be left empty.
void TfrmCompoAuto3::ligaAcoes()
{
    escolheLote = [this] {
        sales::TfrmPesqCadLotPed pesquisa(db_, this);
        pesquisa.exec();
        return pesquisa.CodLote();
    };
    // Shows an order in the cancellation form, used here as a viewer: bbE_prod is hidden and the
    // order number cannot be changed.
    abrePedido = [this](int codPed) {
        auto *consulta = new sales::TF_cancela(db_);
        // The form has no parent and comes from new, so it must delete itself when it is closed.
        consulta->setAttribute(Qt::WA_DeleteOnClose);
        consulta->bbE_prod->hide();
        consulta->Eped->setReadOnly(true);
        consulta->Eped->setText(QString::number(codPed));
        // Setting the text from code does not move focus out of the field, so the exit handler is
        // called by hand, and only after the number is in place.
        consulta->EpedExit();
        ui::ExibeFormModal(consulta);
    };
    // The dialog gets the batch number as it is now and runs modally. For each order it adds, the
    // callback reloads this window's list and totals while keeping the selected order.
    abreAdicionar = [this] {
        TfrmAdicPedCompoAutoIII dialogo(
            db_, codLote_, [this] { atualizaLista(pedidoSelecionado()); }, this);
        dialogo.exec();
    };
    abreMercCarreg = [this](int codLote) {
        TfrmRelMercCarreg::AbreComLote(db_, codLote, codLote != 0);
    };
    const auto liga = [this](QPushButton *b, void (TfrmCompoAuto3::*f)()) {
        connect(b, &QPushButton::clicked, this,
                [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    liga(btnPesqLot, &TfrmCompoAuto3::btnPesqLotClick);
    liga(btnRefresh, &TfrmCompoAuto3::btnRefreshClick);
    liga(btnCimaUm, &TfrmCompoAuto3::btnCimaUmClick);
    liga(btnBaixoUm, &TfrmCompoAuto3::btnBaixoUmClick);
    liga(btnSequenciar, &TfrmCompoAuto3::btnSequenciarClick);
    liga(btnOrdenaSeqItn, &TfrmCompoAuto3::btnOrdenaSeqItnClick);
    liga(btnExcPed, &TfrmCompoAuto3::btnExcPedClick);
    liga(btnAdicPed, &TfrmCompoAuto3::btnAdicPedClick);
    connect(btnGeraMapa, &QPushButton::clicked, this, &TfrmCompoAuto3::btnGeraMapaClick);
    connect(actMercCarreg, &QAction::triggered, this,
            [this] { ui::guarded([this] { actMercCarregExecute(); }); });
    connect(btnMercCarreg, &QPushButton::clicked, actMercCarreg, &QAction::trigger);
    connect(btnAjuda, &QPushButton::clicked, this, [this] { AbreAjudaAntiga(this); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    // Notes the row that was typed over. Filling and colouring the grid raise this same signal,
    // and preenchendo_ keeps those changes from being taken for typing.
    connect(wwdbgrdCompoIII, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!preenchendo_)
            linhaAlterada_ = item->row();
    });
    // Leaving the row saves it. Moving between cells of the same row does not, so a new sequence
    // and a new date typed together go out in a single write.
    connect(wwdbgrdCompoIII, &QTableWidget::currentCellChanged, this,
            [this](int linha, int, int anterior, int) {
                if (linha != anterior && linhaAlterada_ >= 0 && !preenchendo_)
                    ui::guarded([this] { gravaLinhaPendente(); });
            });
    // A double click on the sequence or delivery column starts editing there; on any other column
    // it opens the order.
    connect(wwdbgrdCompoIII, &QTableWidget::cellDoubleClicked, this, [this](int, int coluna) {
        if (coluna != colSeq && coluna != colEntrega)
            ui::guarded([this] { wwdbgrdCompoIIIDblClick(); });
    });
}

// Order number of the current row, through the shared index of grid and lista_. Callers take 0 to
// mean that there is no order to act on.
int TfrmCompoAuto3::pedidoSelecionado() const
{
    return lista_.value(wwdbgrdCompoIII->currentRow(), u"COD_PED"_s).toInt();
}

// Rereads the list with the filter now on screen, refills the grid and selects codPed, or the
// first row when codPed is 0 or no longer listed. A typed row that was not saved is forgotten, so
// callers save it first when it must be kept.
void TfrmCompoAuto3::mostraLista(int codPed)
{
    FiltroCompoIII filtro;
    filtro.codDiv = cbbFilial->currentData().toInt();
    filtro.porEntrega = rbDtEnt->isChecked();
    filtro.de = dtpckDtIni->date();
    filtro.ate = dtpckDtFim->date();
    // A failed query is reported here and leaves an empty list. The rest still runs, so the grid
    // is emptied as well and never shows rows that lista_ does not hold.
    try {
        lista_ = codLote_ == 0 ? db::RowSet{} : ConsultaPedidosCompoIII(db_, codLote_, filtro);
    } catch (const Error &e) {
        lista_ = {};
        MensagemSistema(u"ERRO ao pesquisar pedidos!\rMsg.Original: "_s + e.message(), u"E"_s);
    }
    // Stays true for the whole refill: new items, colours and the selection below raise signals
    // that would otherwise mark a row as typed or start a save in the middle of the loading.
    preenchendo_ = true;
    preencheGrade(wwdbgrdCompoIII, lista_, colunasLista,
                  [](int c) { return c == colSeq || c == colEntrega; });
    for (int r = 0; r < lista_.size(); ++r) {
        // Only "A", after trimming, counts as open and is shown in red; any other value, a blank
        // one included, is blue.
        const bool aberto = lista_.value(r, u"SITUACAO"_s).toString().trimmed() == u"A"_s;
        for (int c = 0; c < colunasLista.size(); ++c)
            wwdbgrdCompoIII->item(r, c)->setForeground(aberto ? Qt::red : Qt::blue);
        wwdbgrdCompoIII->item(r, colSeq)->setBackground(Qt::cyan);
    }
    // With orders 10, 20, 30, asking for 30 ends on row 2, while 0 or 99 stays on row 0. An empty
    // list keeps -1 and selects nothing.
    int linha = lista_.isEmpty() ? -1 : 0;
    for (int r = 0; r < lista_.size(); ++r)
        if (codPed != 0 && lista_.value(r, u"COD_PED"_s).toInt() == codPed)
            linha = r;
    if (linha >= 0)
        wwdbgrdCompoIII->selectRow(linha);
    // The fresh rows equal the database, so no edit is pending; an old index could now point at a
    // different order.
    linhaAlterada_ = -1;
    preenchendo_ = false;
    // The caption belongs to the map drawn from the previous list, so it goes with each reload.
    limpaMapa();
}

void TfrmCompoAuto3::limpaTotais()
{
    sttQtdEnt->clear();
    sttPesoBrTot->clear();
    sttVlrTotalLote1->clear();
    // Removes the red left by a batch over its capacity; clearing the text alone would keep the
    // style.
    sttPesoBrTot->setStyleSheet(QString());
    pbarCapVei->setRange(0, 0);
    pbarCapVei->setValue(0);
    // A 0..0 bar runs as busy: one step shown empty instead.
    pbarCapVei->setMaximum(1);
    lblCapVei->setText(u"Capacidade do Veículo(0,000)Kg"_s);
}

// Fills the totals for codLote_. Needs cabecalho_ of the same batch, because the vehicle's
// capacity comes from there.
void TfrmCompoAuto3::mostraTotais()
{
    const QVariant capacidade = cabecalho_.value(0, u"CAPAC_KG"_s);
    lblCapVei->setText(u"Capacidade do Veículo("_s +
                       formatFloat(u"#,##0.000"_s, capacidade.toDouble()) + u")Kg"_s);
    // Counts the rows shown, which depend on the branch and period; weight and value are asked for
    // by batch number alone.
    sttQtdEnt->setText(QString::number(lista_.size()));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TotaisLote totais;
    // Override cursors stack up, so the wait cursor must be removed once on each way out; without
    // this catch an error would leave the hourglass on for the whole application.
    try {
        totais = ConsultaTotaisLote(db_, codLote_);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    const MedidaCapacidadeLote m =
        MedeCapacidadeLote(capacidade, QVariant(), totais.pesoBruto, QVariant());
    sttPesoBrTot->setText(m.texto);
    sttPesoBrTot->setStyleSheet(m.excedida ? u"color: red"_s : u"color: black"_s);
    // A negative total is shown as zero.
    sttVlrTotalLote1->setText(formatFloat(u"#,##0.00"_s, totais.valor > 0 ? totais.valor : 0.0));
    // The maximum is set before the value, because QProgressBar ignores a value outside its range.
    // The maximum is at least 1, and the value is held down to it: a position of 1500 against 1000
    // gives a full bar, and a maximum of 0 becomes a range of 0 to 1.
    pbarCapVei->setMaximum(qMax(m.maximo, 1));
    pbarCapVei->setValue(qMin(m.posicao, qMax(m.maximo, 1)));
}

// For changes that can alter weight or value, such as adding or removing an order. Changes of
// sequence call mostraLista() alone and skip the totals query.
void TfrmCompoAuto3::atualizaLista(int codPed)
{
    mostraLista(codPed);
    if (codLote_ != 0)
        mostraTotais();
}

// Checks the branch and period, empties the window, then asks for a batch and composes it through
// btnRefreshClick().
void TfrmCompoAuto3::btnPesqLotClick()
{
    if (cbbFilial->currentText().trimmed().isEmpty()) {
        MensagemSistema(u"Informe a filial!"_s, u"I"_s);
        return;
    }
    if (!periodoValido(dtpckDtIni, dtpckDtFim))
        return;
    // The old batch is dropped before the search opens, so a search left without a choice ends
    // with an empty window, not with the earlier batch.
    limpaTotais();
    codLote_ = 0;
    cabecalho_ = {};
    dbeItn->clear();
    dbeVei->clear();
    // With codLote_ already 0 this runs no query and just empties lista_ and the grid.
    mostraLista(0);
    const int escolhido = escolheLote ? escolheLote() : 0;
    if (escolhido == 0)
        return;
    cabecalho_ = CabecalhoLoteCompoIII(db_, escolhido);
    if (cabecalho_.isEmpty())
        return;
    dbeItn->setText(cabecalho_.value(0, u"ITNDES"_s).toString().trimmed());
    dbeVei->setText(cabecalho_.value(0, u"MODELO"_s).toString().trimmed());
    // Set only once the header was found, so a batch number never stands without its cabecalho_.
    // btnRefreshClick() needs it and returns at once on 0.
    codLote_ = escolhido;
    btnRefreshClick();
}

// Composes the batch again with the filter on screen. Does nothing until a batch is chosen.
void TfrmCompoAuto3::btnRefreshClick()
{
    if (codLote_ == 0)
        return;
    limpaTotais();
    FiltroCompoIII filtro;
    filtro.codDiv = cbbFilial->currentData().toInt();
    filtro.porEntrega = rbDtEnt->isChecked();
    filtro.de = dtpckDtIni->date();
    filtro.ate = dtpckDtFim->date();
    // Asked before composing, so a filter that matches nothing leaves the database alone. The
    // batch is then forgotten, and a new one has to be picked.
    if (ConsultaPedidosCompoIII(db_, codLote_, filtro).isEmpty()) {
        MensagemSistema(u"Não existem pedidos para este itinerário"_s, u"I"_s);
        codLote_ = 0;
        cabecalho_ = {};
        mostraLista(0);
        return;
    }
    ComposicaoAutomaticaIII(db_, codLote_, filtro, autor(JanelaCompoIII()));
    atualizaLista(0);
}

// Moves the selected order up (-1) or down (+1) and selects it again by number, as its row has
// changed.
void TfrmCompoAuto3::move(int passo)
{
    if (!temLista() || !gravaLinhaPendente())
        return;
    // Read after the pending row is saved: saving reloads the list, and a new sequence number may
    // have put the order on another row.
    const int codPed = pedidoSelecionado();
    if (codPed == 0)
        return;
    MovePedidoNoLote(db_, codLote_, codPed, passo);
    mostraLista(codPed);
}

void TfrmCompoAuto3::btnCimaUmClick()
{
    move(-1);
}

void TfrmCompoAuto3::btnBaixoUmClick()
{
    move(+1);
}

void TfrmCompoAuto3::btnSequenciarClick()
{
    // The typed row is written before the question is asked, so answering no cancels the
    // sequencing but not that edit.
    if (!temLista() || !gravaLinhaPendente())
        return;
    if (!ConfirmacaoSistema(u"Confirma sequenciamento automático?"_s, u"N"_s))
        return;
    // The order numbers are collected from top to bottom as shown, and their place in this list is
    // the sequence handed over: rows 30, 10, 20 are sent as 30, 10, 20.
    QList<int> ordem;
    for (int r = 0; r < lista_.size(); ++r)
        ordem << lista_.value(r, u"COD_PED"_s).toInt();
    SequenciaCompoIII(db_, codLote_, ordem);
    mostraLista(0);
}

// Unlike btnSequenciarClick(), this passes no order from the screen; the rule works from the batch
// number, and the reload then shows the result.
void TfrmCompoAuto3::btnOrdenaSeqItnClick()
{
    if (!temLista() || !gravaLinhaPendente())
        return;
    if (!ConfirmacaoSistema(u"Confirma sequenciamento conforme cadastro de clientes?\r"
                            "(Sequência de Entrega Itn. Principal ou Secundário)"_s,
                            u"N"_s))
        return;
    OrdenaLoteCadastroCompoIII(db_, codLote_);
    mostraLista(0);
}

// Takes the selected order out of the batch after a confirmation that names both. Totals are
// refreshed too, since the weight and value go with the order.
void TfrmCompoAuto3::btnExcPedClick()
{
    if (!temLista() || !gravaLinhaPendente())
        return;
    const int codPed = pedidoSelecionado();
    if (codPed == 0)
        return;
    if (!ConfirmacaoSistema(u"Confirma exclusão do pedido %1 do lote %2?"_s.arg(codPed).arg(
                                codLote_),
                            u"N"_s))
        return;
    // On an error the list is not reloaded, so the same order stays selected and can be tried
    // again.
    try {
        ExcluiPedidoCompoIII(db_, codLote_, codPed, autor(JanelaCompoIII()));
    } catch (const Error &e) {
        MensagemSistema(u"Ocorreu um erro ao realizar exclusão do pedido do lote!\rMsg. Orig.: "_s +
                            e.message(),
                        u"E"_s);
        return;
    }
    atualizaLista(0);
    MensagemSistema(u"Exclusão realizada com sucesso!"_s, u"I"_s);
}

void TfrmCompoAuto3::btnAdicPedClick()
{
    if (!temLista() || !gravaLinhaPendente())
        return;
    if (abreAdicionar)
        abreAdicionar();
}

// Runs from the button and from the shortcut. The use is logged before the report opens, and no
// batch is required: codLote_ may be 0, which the default callback passes on as "no batch".
void TfrmCompoAuto3::actMercCarregExecute()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::GravaAuditoriaRotina(db_, user.name, u"Mercadorias para Carregamento"_s);
    if (abreMercCarreg)
        abreMercCarreg(codLote_);
}

// Saves a typed row first, then reads the selected order, because the save reloads the list.
void TfrmCompoAuto3::wwdbgrdCompoIIIDblClick()
{
    if (!temLista() || !gravaLinhaPendente())
        return;
    const int codPed = pedidoSelecionado();
    if (codPed != 0 && abrePedido)
        abrePedido(codPed);
}

// Writes the row noted in linhaAlterada_. Returns true when it was saved or nothing was pending,
// and false when a typed value was refused; callers then stop, so they never act on a list the
// user still has to correct.
bool TfrmCompoAuto3::gravaLinhaPendente()
{
    const int r = linhaAlterada_;
    if (r < 0 || r >= lista_.size() || codLote_ == 0)
        return true;
    // Cleared before any message or reload: either can bring events that call this method again,
    // and the second call must find nothing to save.
    linhaAlterada_ = -1;
    const int codPed = lista_.value(r, u"COD_PED"_s).toInt();
    const QString seqTexto = wwdbgrdCompoIII->item(r, colSeq)->text().trimmed();
    const QString dataTexto = wwdbgrdCompoIII->item(r, colEntrega)->text().trimmed();
    bool ok = true;
    // An empty cell becomes null, not 0, and leaves ok true. "12" gives 12, while "12x" sets ok to
    // false and is refused below.
    const QVariant seq = seqTexto.isEmpty() ? QVariant() : QVariant(seqTexto.toInt(&ok));
    // Common way out for a bad value: tells the user, reloads the row from the database, which
    // discards the typed text, and reports failure.
    const auto restaura = [&](const QString &mensagem) {
        MensagemSistema(mensagem, u"I"_s);
        mostraLista(codPed);
        return false;
    };
    // A null sequence reads as 0 and passes, as does a typed 0; "-1" is refused.
    if (!ok || seq.toInt() < 0)
        return restaura(u"Sequência de entrega inválida: %1"_s.arg(seqTexto));
    // Stays null when the date cell was emptied, so clearing the cell clears the delivery date.
    QVariant entrega;
    if (!dataTexto.isEmpty()) {
        const std::optional<QDate> d = lerDataBR(dataTexto);
        if (!d)
            return restaura(u"Data de entrega inválida: %1"_s.arg(dataTexto));
        // The order keeps its delivery time of day.
        const QVariant antes = lista_.value(r, u"DT_ENTREGA"_s);
        // A row at 05/03 14:30 retyped as 10/03 is saved as 10/03 14:30; one without a date before
        // starts at midnight.
        const QTime hora = antes.isNull() ? QTime(0, 0) : antes.toDateTime().time();
        entrega = QDateTime(*d, hora);
    }
    GravaLinhaCompoIII(db_, codLote_, codPed, seq, entrega);
    // When the save comes from a click on another row, the grid already points at that row, and
    // reselecting its order keeps the user where they clicked. The saved order is the fallback.
    const int selecionado = pedidoSelecionado();
    mostraLista(selecionado == 0 ? codPed : selecionado);
    return true;
}

// Sends the listed orders to the map rule, shows the messages it returns and then updates the
// caption.
void TfrmCompoAuto3::btnGeraMapaClick()
{
    if (!temLista())
        return;
    QList<PedidoMapaCompo3> pedidos = PontosMapaDaLista(lista_, true);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const QString tipoExibicao =
        db_.scalar(u"SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                   {db::currentCompany(), user.userCode})
            .toString()
            .trimmed();
    const MapaCompo3 mapa = DemonstraMapaCompo3(
        db_, db::currentCompany(), pedidos, tipoExibicao, dbeItn->text().trimmed(),
        abreNavegador ? abreNavegador : AbreNavegador(&QDesktopServices::openUrl));
    for (const MensagemMapaCompo3 &m : mapa.mensagens)
        MensagemSistema(m.texto, m.tipo);
    const int selecionado = pedidoSelecionado();
    // Reloads the list when the rule reports geocoding records written. This must come before the
    // caption is set, because mostraLista() clears lblDescMapa.
    if (mapa.geocodificacao.gravados > 0)
        mostraLista(selecionado);
    if (mapa.desenhado)
        lblDescMapa->setText(mapa.legenda);
}

void TfrmCompoAuto3::limpaMapa()
{
    lblDescMapa->clear();
}

void TfrmCompoAuto3::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        AbreAjudaAntiga(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Saves a row still being typed while codLote_ and lista_ are valid, since the save needs both;
// they are reset afterwards, so the closed window holds no batch.
void TfrmCompoAuto3::closeEvent(QCloseEvent *event)
{
    ui::guarded([this] { gravaLinhaPendente(); });
    codLote_ = 0;
    cabecalho_ = {};
    lista_ = {};
    QWidget::closeEvent(event);
}

// The batch number is copied, so the dialog adds to the batch it was opened for. adicionou is
// called after each order added and may be empty; db must outlive the dialog.
TfrmAdicPedCompoAutoIII::TfrmAdicPedCompoAutoIII(db::Database &db, int codLote,
                                                 std::function<void()> adicionou, QWidget *parent)
    : QDialog(parent), db_(db), codLote_(codLote), adicionou_(std::move(adicionou))
{
    setObjectName(u"frmAdicPedCompoAutoIII"_s);
    setWindowTitle(u":: Composição Automática III ::"_s);
    auto *layout = new QVBoxLayout(this);
    auto *grpFiltros = new QGroupBox(u"Filtros"_s, this);
    auto *f = new QGridLayout(grpFiltros);
    rbDtEnt = new QRadioButton(u"Data Entrega"_s, grpFiltros);
    rbDtEnt->setObjectName(u"rbDtEnt"_s);
    rbDtEnt->setChecked(true);
    rbDtEmi = new QRadioButton(u"Data Emissão"_s, grpFiltros);
    rbDtEmi->setObjectName(u"rbDtEmi"_s);
    const QDate hoje = db_.serverDateTime().date();
    dtpckDtIni = novaData(grpFiltros, u"dtpckDtIni"_s, hoje);
    dtpckDtFim = novaData(grpFiltros, u"dtpckDtFim"_s, hoje);
    cboxVend = new QComboBox(grpFiltros);
    cboxVend->setObjectName(u"cboxVend"_s);
    cbbCidade = new QComboBox(grpFiltros);
    cbbCidade->setObjectName(u"cbbCidade"_s);
    cboxItin = new QComboBox(grpFiltros);
    cboxItin->setObjectName(u"cboxItin"_s);
    const int company = db::currentCompany();
    // Each of the three queries returns the code first and the name second, as preencheNomes()
    // expects, and is limited to the current company.
    preencheNomes(cboxVend, db_,
                  u"SELECT COD_VEND, NOME FROM VD_VENDEDOR WHERE COD_EMP = ? ORDER BY NOME"_s,
                  {company});
    preencheNomes(cbbCidade, db_,
                  u"SELECT COD_CID, DESCRICAO FROM TCIDADES WHERE COD_EMP = ?"
                  " ORDER BY DESCRICAO"_s,
                  {company});
    preencheNomes(cboxItin, db_,
                  u"SELECT ITNCOD, ITNDES FROM LG_ITINERARIO WHERE COD_EMP = ? ORDER BY ITNDES"_s,
                  {company});
    for (QComboBox *c : {cboxVend, cbbCidade, cboxItin})
        c->setMinimumWidth(150);
    ckbPedFin = new QCheckBox(u"Ped.Finalizados (Faturados)"_s, grpFiltros);
    ckbPedFin->setObjectName(u"ckbPedFin"_s);
    btnPesqPedAberto = novoBotao(grpFiltros, u"btnPesqPedAberto"_s, u"Pesquisar"_s);
    f->addWidget(rbDtEnt, 0, 0);
    f->addWidget(rbDtEmi, 0, 1);
    f->addWidget(new QLabel(u"de"_s, grpFiltros), 0, 2);
    f->addWidget(dtpckDtIni, 0, 3);
    f->addWidget(new QLabel(u"até"_s, grpFiltros), 0, 4);
    f->addWidget(dtpckDtFim, 0, 5);
    f->addWidget(ckbPedFin, 0, 6);
    f->addWidget(new QLabel(u"Vendedor"_s, grpFiltros), 1, 0);
    f->addWidget(cboxVend, 1, 1, 1, 2);
    f->addWidget(new QLabel(u"Cidade"_s, grpFiltros), 1, 3);
    f->addWidget(cbbCidade, 1, 4, 1, 2);
    f->addWidget(new QLabel(u"Itinerário"_s, grpFiltros), 1, 6);
    f->addWidget(cboxItin, 1, 7);
    f->addWidget(btnPesqPedAberto, 1, 8);
    layout->addWidget(grpFiltros);
    grdPedidos = novaGrade(this, u"grdPedidos"_s, colunasAdic);
    grdPedidos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grdPedidos, 1);
    auto *botoes = new QHBoxLayout;
    btnAdd = novoBotao(this, u"btnAdd"_s, u"&Adicionar"_s);
    btnAjuda = novoBotao(this, u"btnAjuda"_s, u"Ajuda"_s);
    btnFechar = novoBotao(this, u"btnFechar"_s, u"Fechar"_s);
    botoes->addStretch(1);
    botoes->addWidget(btnAdd);
    botoes->addWidget(btnAjuda);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    resize(1000, 520);
    connect(btnPesqPedAberto, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqPedAbertoClick(); }); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnAddClick(); }); });
    connect(btnAjuda, &QPushButton::clicked, this, [this] { AbreAjudaAntiga(this); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs the search and refills the grid. False means only that the period was refused, in which
// case resultado_ and the grid keep the previous search; an empty result still returns true.
bool TfrmAdicPedCompoAutoIII::pesquisa(bool avisaVazio)
{
    if (!periodoValido(dtpckDtIni, dtpckDtFim))
        return false;
    FiltroAdicCompoIII filtro;
    filtro.finalizados = ckbPedFin->isChecked();
    filtro.porEntrega = rbDtEnt->isChecked();
    filtro.de = dtpckDtIni->date();
    filtro.ate = dtpckDtFim->date();
    filtro.codVend = codigoEscolhido(cboxVend);
    // Carries the city's code from the item data, not the name shown.
    filtro.cidade = codigoEscolhido(cbbCidade);
    filtro.itnCod = codigoEscolhido(cboxItin);
    resultado_ = ConsultaPedidosAdicCompoIII(db_, filtro);
    preencheGrade(grdPedidos, resultado_, colunasAdic);
    if (resultado_.isEmpty() && avisaVazio)
        MensagemSistema(u"Não existem pedidos nas condições especificadas !"_s, u"I"_s);
    return true;
}

void TfrmAdicPedCompoAutoIII::btnPesqPedAbertoClick()
{
    // Both tests are needed, because pesquisa() also returns true when nothing was found.
    if (pesquisa(true) && !resultado_.isEmpty())
        grdPedidos->selectRow(0);
}

// Adds the selected order to the batch, searches again and tells the owner to refresh. It does
// nothing when no order is selected or the dialog has no batch.
void TfrmAdicPedCompoAutoIII::btnAddClick()
{
    const int linha = grdPedidos->currentRow();
    const int codPed = resultado_.value(linha, u"COD_PED"_s).toInt();
    if (codPed == 0 || codLote_ == 0)
        return;
    AdicionaPedidoCompoIII(db_, codLote_, codPed, autor(JanelaCompoIIIAdicionadoMao()));
    // Searches again without the "no orders" message, which would be noise after a successful
    // addition.
    pesquisa(false);
    if (adicionou_)
        adicionou_();
    // Keeps the place in the list: if row 1 was added and has left the list, row 1 is now the next
    // order. If it was the last of five, row 4, the index is held to 3. With nothing left there is
    // no row to select.
    if (!resultado_.isEmpty())
        grdPedidos->selectRow(int(qMin<qsizetype>(linha, resultado_.size() - 1)));
}

// F1 opens the help here as well, since the dialog receives its own key events; other keys go on
// to QDialog, which closes on Escape.
void TfrmAdicPedCompoAutoIII::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        AbreAjudaAntiga(this);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tarvo::logistics
