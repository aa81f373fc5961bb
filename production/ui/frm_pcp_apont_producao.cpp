/*
 * Runs the window that records production and losses against a production plan, a work post and,
 * when linked, an order. The dataset dados_ supplies the list and the browse, insert or edit
 * state, while the record shown or edited lives in ap_. The grids are redrawn from ap_ and typed
 * quantities are written back to it at once, but header fields reach it only through leCabecalho,
 * which has to run before a redraw or a save. Records are written by separate functions working on
 * ap_; the dataset edit is then cancelled and the list reread.
 */
#include "production/ui/frm_pcp_apont_producao.h"

#include "barcode/ui/frm_codebar_receb.h"
#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/value_slices.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "production/movimento_apontamento.h"
#include "production/etiquetas_apontamento.h"
#include "production/lote_codebar_apontamento.h"
#include "production/ui/frm_pcp_correcao_apontamento.h"
#include "production/ui/frm_pesquisas_pcp.h"
#include "production/ui/pcp_janela.h"
#include "production/ui/rpt_rel_pcp_ordem_prod_x_apont.h"
#include "sales/ui/impressoes_lista_pedidos.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolBar>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

// Editable columns of the grids.
constexpr int kColProduzida = 2;
constexpr int kColPerda = 3;
// The same index as kColPerda, but in the other grid: this constant and the next count columns of
// grdInsumos, the two before them those of grdItens.
constexpr int kColInsumoQtd = 3;
constexpr int kColInsumoPerda = 4;

QString quantidade(double v)
{
    return formatFloat(u"#,0.000;-#,0.000"_s, v);
}

// Column 1 takes the spare width, so titulos needs at least two entries. The table belongs to pai.
QTableWidget *gradeApont(QWidget *pai, const QString &nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to follow the call for all columns, which would otherwise put this one back to fitting
    // its contents.
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    return g;
}

// Keeps dado under Qt::UserRole as the link from cell to data. It differs by grid: the product
// code in grdItens, the index into ap_.insumos in grdInsumos. The change handlers depend on that
// difference.
void celulaApont(QTableWidget *g, int linha, int coluna, const QString &texto, int dado,
                 bool editavel = false, bool numero = false)
{
    auto *item = new QTableWidgetItem(texto);
    item->setData(Qt::UserRole, dado);
    if (numero)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A new table item is editable by default, so read-only cells must have the flag taken away.
    if (!editavel)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    g->setItem(linha, coluna, item);
}

// A QDateEdit can't be empty, so the minimum date, 01/01/1900, stands for "no date" and is drawn
// as a blank. Code that clears the field sets it to minimumDate(), and lida turns that back into a
// null date.
QDateEdit *dataApont(QWidget *pai, const QString &nome)
{
    auto *d = new QDateEdit(pai);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    // One space rather than an empty text, because an empty special value text switches the
    // feature off and 01/01/1900 would be displayed.
    d->setSpecialValueText(u" "_s);
    d->setMinimumDate(QDate(1900, 1, 1));
    d->setDate(d->minimumDate());
    return d;
}

// Gives a null QDate for the minimum date and the chosen date otherwise: 01/01/1900 reads as no
// date, 02/01/1900 as a real one.
QDate lida(const QDateEdit *d)
{
    return d->date() == d->minimumDate() ? QDate() : d->date();
}

QPushButton *botao(QWidget *pai, const QString &texto, const QString &nome)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

} // namespace

// The order matters: the search and detail widgets must exist before the scroll handler is set and
// the list opened, because loading a record writes to both its header fields and its grids.
TfrmPCPApontProducao::TfrmPCPApontProducao(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmPCPApontProducao"_s);
    setWindowTitle(Caption());
    // Closing the window deletes it, so it has to be created on the heap and pointers to it are
    // invalid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(SistemaPcp(), kMenuApontamento, kItemApontamento);
    setDataset(&dados_);
    montaPesquisa();
    montaDetalhe();
    // Moving through the list reloads ap_ from the database; during an insert or edit
    // carregaApontamento returns at once, so a scroll can't replace what is being typed.
    dados_.AfterScroll = [this](db::Dataset &) { carregaApontamento(); };
    abreLista();
    rebindAction(actNovo, &TfrmPCPApontProducao::actNovoExecute);
    rebindAction(actAlterar, &TfrmPCPApontProducao::actAlterarExecute);
    rebindAction(actSalvar, &TfrmPCPApontProducao::actSalvarExecute);
    rebindAction(actCancelar, &TfrmPCPApontProducao::actCancelarExecute);
    rebindAction(actExcluir, &TfrmPCPApontProducao::actExcluirExecute);
    actImprimirApXOp = new QAction(u"Imprimir AP x OP"_s, this);
    actImprimirApXOp->setObjectName(u"actImprimirApXOp"_s);
    tlbPrincipal->addAction(actImprimirApXOp);
    connect(actImprimirApXOp, &QAction::triggered, this,
            [this] { ui::guarded([this] { actImprimirApXOpExecute(); }); });
    destinosEtiqueta = sales::DestinosEtiquetaPadrao();
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
    actLoteCodeBar = new QAction(u"Lote ZodeZev"_s, this);
    actLoteCodeBar->setObjectName(u"actLoteCodeBar"_s);
    tlbPrincipal->addAction(actLoteCodeBar);
    connect(actLoteCodeBar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actLoteCodeBarExecute(); }); });
    // abreLista has already updated the controls, but before the two toolbar actions were created;
    // this call gives them their first enabled state.
    atualizaControles();
}

TfrmPCPApontProducao::~TfrmPCPApontProducao()
{
    // dados_ is destroyed after this body and before the base class. The handler is dropped so
    // that it can't reach a half-destroyed window, and the base is told to let go of the dataset
    // while it still exists.
    dados_.AfterScroll = nullptr;
    setDataset(nullptr);
}

QString TfrmPCPApontProducao::Caption()
{
    return u":: PCP - Apontamento de Produção e Perdas ::"_s;
}

void TfrmPCPApontProducao::montaPesquisa()
{
    rdbOpc1->setText(u"Plano Produção"_s);
    rdbOpc2->setText(u"Posto de Trabalho"_s);
    rdbOpc3->setText(u"Período Apontamento"_s);
    rdbOpc1->setChecked(true);
    // The period starts as the server's day on both ends, so a wrong clock on the workstation
    // doesn't shift the search.
    const QDate hoje = db::DataHoraServidor(*dados_.database()).date();
    dtpPesqIni = new QDateEdit(hoje, pnlPesquisa);
    dtpPesqIni->setObjectName(u"dtpPesqIni"_s);
    dtpPesqFim = new QDateEdit(hoje, pnlPesquisa);
    dtpPesqFim->setObjectName(u"dtpPesqFim"_s);
    for (QDateEdit *d : {dtpPesqIni, dtpPesqFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    btnPesquisar = botao(pnlPesquisa, u"Pesquisar"_s, u"btnPesquisar"_s);
    // With any other kind of layout the three widgets still belong to the panel but aren't placed
    // in its layout.
    if (auto *busca = qobject_cast<QBoxLayout *>(pnlPesquisa->layout())) {
        // The new widgets go right after the search text: with the text at index 4 they land at 5,
        // 6 and 7. Were the text not in this layout, indexOf would give -1 and they would start at
        // 0.
        int onde = busca->indexOf(edtTxtPesquisa) + 1;
        for (QWidget *w : std::initializer_list<QWidget *>{dtpPesqIni, dtpPesqFim, btnPesquisar})
            busca->insertWidget(onde++, w);
    }
    // The text box and the two dates exclude each other: only the period option shows the dates.
    const auto opcao = [this] {
        const bool periodo = rdbOpc3->isChecked();
        edtTxtPesquisa->setVisible(!periodo);
        dtpPesqIni->setVisible(periodo);
        dtpPesqFim->setVisible(periodo);
    };
    // toggled fires for the button switched off as well as for the one switched on; opcao reads
    // the current state, so the repeated run does no harm.
    for (QRadioButton *r : {rdbOpc1, rdbOpc2, rdbOpc3})
        connect(r, &QRadioButton::toggled, this, opcao);
    // Needed once by hand, since rdbOpc1 was checked before the signals were connected.
    opcao();
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { Pesquisar(); }); });
    // clicked comes only from the user, so the setChecked calls that keep the two boxes opposite
    // don't set off each other's handler. Ticking or clearing this box also searches at once; the
    // other one waits for the button.
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this](bool todos) {
        ckbPorSemelhanca->setChecked(!todos);
        ui::guarded([this] { Pesquisar(); });
    });
    connect(ckbPorSemelhanca, &QCheckBox::clicked, this,
            [this](bool semelhanca) { ckbTodosRegistros->setChecked(!semelhanca); });
}

// Builds the entry row for one product and returns its group box, which tbsDetalhe owns. The
// fields here are only a draft: a product joins ap_ when AdicionaProduto runs.
QWidget *TfrmPCPApontProducao::montaProduto()
{
    auto *g = new QGroupBox(u"Produto"_s, tbsDetalhe);
    auto *l = new QGridLayout(g);
    edtCodProd = CampoPcp(g, u"edtCodProd"_s);
    // At most nine digits, so the largest entry, 999999999, still fits an int when the text is
    // converted.
    edtCodProd->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), edtCodProd));
    edtDescricao = CampoPcp(g, u"edtDescricao"_s, true);
    edtUnidade = CampoPcp(g, u"edtUnidade"_s, true);
    edtUnidade->setMaximumWidth(70);
    edtLote = CampoPcp(g, u"edtLote"_s);
    edtLote->setMaxLength(50);
    dtpFabricacao = dataApont(g, u"dtpFabricacao"_s);
    dtpValidade = dataApont(g, u"dtpValidade"_s);
    btnAdicionar = botao(g, u"Adicionar"_s, u"btnAdicionar"_s);
    btnRemover = botao(g, u"Remover"_s, u"btnRemover"_s);
    btnMovimentaEstoque = botao(g, u"Movimenta\nEstoque"_s, u"btnMovimentaEstoque"_s);
    const QStringList titulos{u"Cód Produto"_s, u"Descrição"_s,  u"Unidade"_s,
                              u"Lote"_s,        u"Fabricação"_s, u"Validade"_s};
    // The code field and its search button share one cell, so the list of fields below keeps one
    // entry per title.
    auto *codigo = new QWidget(g);
    auto *lc = new QHBoxLayout(codigo);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->setSpacing(2);
    btnPesqProd = botao(codigo, u"..."_s, u"btnPesqProd"_s);
    btnPesqProd->setMaximumWidth(28);
    lc->addWidget(edtCodProd);
    lc->addWidget(btnPesqProd);
    codigo->setMaximumWidth(120);
    // Must keep the order and length of titulos: entry k is placed under title k.
    const QList<QWidget *> campos{codigo,  edtDescricao,  edtUnidade,
                                  edtLote, dtpFabricacao, dtpValidade};
    for (int k = 0; k < campos.size(); ++k) {
        l->addWidget(new QLabel(titulos.at(k), g), 0, k);
        l->addWidget(campos.at(k), 1, k);
    }
    l->setColumnStretch(1, 4);
    l->setColumnStretch(2, 0);
    l->setColumnStretch(3, 1);
    l->addWidget(btnAdicionar, 1, 6);
    l->addWidget(btnRemover, 1, 7);
    // The text of this button is also its state: actEditarExecute compares it with "Salvar" to
    // decide whether to start or finish the edit, so changing the captions means changing that
    // test.
    btnEditar = botao(g, u"Editar"_s, u"btnEditar"_s);
    l->addWidget(btnEditar, 1, 9);
    l->addWidget(btnMovimentaEstoque, 0, 8, 2, 1);
    btnCorrecaoK270 = botao(g, u"Correção de Apontamento - K270"_s, u"btnCorrecaoK270"_s);
    l->addWidget(btnCorrecaoK270, 0, 6, 1, 2);
    btnImprimir = botao(g, u"Imprimir"_s, u"btnImprimir"_s);
    l->addWidget(btnImprimir, 0, 9);
    return g;
}

// Lays out the detail tab in an eight-column grid: three header rows, the product entry, the grid
// of items, the grid of inputs of the selected item and the user and date stamps. Signals are
// connected last, when all the widgets they need exist.
void TfrmPCPApontProducao::montaDetalhe()
{
    auto *l = new QGridLayout(tbsDetalhe);
    dbeCodPlano = CampoPcp(tbsDetalhe, u"dbeCodPlano"_s, true);
    btnPesqPlano = botao(tbsDetalhe, u"..."_s, u"btnPesqPlano"_s);
    dbeDescPlano = CampoPcp(tbsDetalhe, u"dbeDescPlano"_s, true);
    cbxBlocoK = new QComboBox(tbsDetalhe);
    cbxBlocoK->setObjectName(u"cbxBlocoK"_s);
    // The item data is what leCabecalho stores in regBlocoK. mostraCabecalho selects by position
    // instead, so K230 must stay first and K250 second.
    cbxBlocoK->addItem(u"K230 - Itens Produzidos"_s, u"K230"_s);
    // The long K250 text must not widen the header's row.
    cbxBlocoK->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbxBlocoK->setMinimumContentsLength(12);
    cbxBlocoK->addItem(u"K250 - Industrialização Efetuada por Terceiros - Itens Produzidos"_s,
                       u"K250"_s);
    dbeCodApont = CampoPcp(tbsDetalhe, u"dbeCodApont"_s, true);
    dbeFilial = CampoPcp(tbsDetalhe, u"dbeFilial"_s, true);
    dbeCodPosto = CampoPcp(tbsDetalhe, u"dbeCodPosto"_s, true);
    btnPesqPosto = botao(tbsDetalhe, u"..."_s, u"btnPesqPosto"_s);
    dbeDescPosto = CampoPcp(tbsDetalhe, u"dbeDescPosto"_s, true);
    dbeCodOp = CampoPcp(tbsDetalhe, u"dbeCodOp"_s, true);
    dbeDescOp = CampoPcp(tbsDetalhe, u"dbeDescOp"_s, true);
    dtpData = dataApont(tbsDetalhe, u"dtpData"_s);
    dbeDocumento = CampoPcp(tbsDetalhe, u"dbeDocumento"_s);
    dbeDocumento->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), dbeDocumento));
    cbxTipoLanc = new QComboBox(tbsDetalhe);
    cbxTipoLanc->setObjectName(u"cbxTipoLanc"_s);
    cbxTipoLanc->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbxTipoLanc->setMinimumContentsLength(12);
    // The position gives the stored type: index + 1 is tipoLanc, so index 2, "3 - Somente Perdas",
    // is saved as 3. Reordering the entries would change the meaning of saved records.
    cbxTipoLanc->addItems({u"1 - Produção Líquida e Perdas"_s, u"2 - Somente Produção Líquida"_s,
                           u"3 - Somente Perdas"_s});
    for (QPushButton *b : {btnPesqPlano, btnPesqPosto})
        b->setFixedWidth(30);
    for (QLineEdit *e : {dbeCodPlano, dbeCodPosto, dbeCodOp})
        e->setMaximumWidth(80);
    for (QLineEdit *e : {dbeDescPlano, dbeDescPosto, dbeDescOp})
        e->setMinimumWidth(180);
    const auto rotulo = [this](const QString &t) { return new QLabel(t, tbsDetalhe); };
    l->addWidget(rotulo(u"Plano de Produção"_s), 0, 0);
    l->addWidget(dbeCodPlano, 0, 1);
    l->addWidget(btnPesqPlano, 0, 2);
    l->addWidget(dbeDescPlano, 0, 3);
    l->addWidget(rotulo(u"Bloco K"_s), 0, 4);
    l->addWidget(cbxBlocoK, 0, 5);
    l->addWidget(rotulo(u"Tipo do Lançamento"_s), 0, 6);
    l->addWidget(cbxTipoLanc, 0, 7);
    l->addWidget(rotulo(u"Posto de Trabalho"_s), 1, 0);
    l->addWidget(dbeCodPosto, 1, 1);
    l->addWidget(btnPesqPosto, 1, 2);
    l->addWidget(dbeDescPosto, 1, 3);
    l->addWidget(rotulo(u"Código Apontamento"_s), 1, 4);
    l->addWidget(dbeCodApont, 1, 5);
    l->addWidget(rotulo(u"Filial"_s), 1, 6);
    l->addWidget(dbeFilial, 1, 7);
    l->addWidget(rotulo(u"Ordem de Produção"_s), 2, 0);
    l->addWidget(dbeCodOp, 2, 1, 1, 2);
    btnVincularOp = botao(tbsDetalhe, u"Vincular OP"_s, u"btnVincularOp"_s);
    // The button takes part of the order's description, so the column stays as wide as the rest.
    dbeDescOp->setMinimumWidth(80);
    auto *op = new QHBoxLayout;
    op->addWidget(dbeDescOp, 1);
    op->addWidget(btnVincularOp);
    l->addLayout(op, 2, 3);
    l->addWidget(rotulo(u"Data"_s), 2, 4);
    l->addWidget(dtpData, 2, 5);
    l->addWidget(rotulo(u"Número do Documento"_s), 2, 6);
    l->addWidget(dbeDocumento, 2, 7);
    l->addWidget(montaProduto(), 4, 0, 1, 8);
    grdItens =
        gradeApont(tbsDetalhe, u"grdItens"_s,
                   {u"Código"_s, u"Descrição"_s, u"Qtd Produzida"_s, u"Qtd Perda"_s,
                    u"Qtd Fórmulas"_s, u"Lote"_s, u"Data de Fabricação"_s, u"Data de Validade"_s});
    grdInsumos = gradeApont(tbsDetalhe, u"grdInsumos"_s,
                            {u"Código"_s, u"Descrição"_s, u"Unid"_s, u"Quantidade"_s, u"Perda"_s});
    l->addWidget(grdItens, 5, 0, 1, 8);
    l->addWidget(grdInsumos, 6, 0, 1, 8);
    auto *carimbos = new QHBoxLayout;
    // Holds the addresses of the member pointers, so the loop can create each pair of fields and
    // store it in the right members for mostraCabecalho to fill.
    const struct {
        const char16_t *titulo;
        QLineEdit **usuario;
        QLineEdit **data;
    } grupos[] = {{u"Cadastro", &usuarioCad_, &dataCad_},
                  {u"Alteração", &usuarioAlt_, &dataAlt_},
                  {u"Movimentação de estoque", &usuarioEst_, &dataEst_}};
    for (const auto &g : grupos) {
        *g.usuario = CampoPcp(tbsDetalhe, QString(), true);
        *g.data = CampoPcp(tbsDetalhe, QString(), true);
        carimbos->addWidget(
            GrupoCarimboPcp(tbsDetalhe, QString::fromUtf16(g.titulo), *g.usuario, *g.data));
    }
    l->addLayout(carimbos, 7, 0, 1, 8);
    l->setRowStretch(5, 2);
    l->setRowStretch(6, 1);
    l->setColumnStretch(3, 1);
    // Has to come after the buttons and both grids are created, since it connects to their
    // signals.
    ligaGrades();
}

void TfrmPCPApontProducao::ligaGrades()
{
    // Turns a member function into a slot that runs inside ui::guarded. The inner lambda copies
    // the function pointer and this, so it stays valid after ligaGrades returns.
    const auto guardado = [this](void (TfrmPCPApontProducao::*f)()) {
        return [this, f] { ui::guarded([this, f] { (this->*f)(); }); };
    };
    connect(btnPesqPlano, &QPushButton::clicked, this,
            guardado(&TfrmPCPApontProducao::EscolhePlano));
    connect(btnPesqPosto, &QPushButton::clicked, this,
            guardado(&TfrmPCPApontProducao::EscolhePosto));
    connect(btnAdicionar, &QPushButton::clicked, this,
            guardado(&TfrmPCPApontProducao::AdicionaProduto));
    connect(btnRemover, &QPushButton::clicked, this,
            guardado(&TfrmPCPApontProducao::RemoveProduto));
    connect(btnMovimentaEstoque, &QPushButton::clicked, this,
            guardado(&TfrmPCPApontProducao::actMovimentaEstoqueExecute));
    connect(btnCorrecaoK270, &QPushButton::clicked, this,
            guardado(&TfrmPCPApontProducao::actCorrecaoApontamentoExecute));
    connect(btnVincularOp, &QPushButton::clicked, this,
            guardado(&TfrmPCPApontProducao::actVincularOpExecute));
    // editingFinished comes both on Enter and when the field loses focus, so ProcuraProduto can
    // run without the user asking for a search and has to put up with an empty field.
    connect(edtCodProd, &QLineEdit::editingFinished, this,
            guardado(&TfrmPCPApontProducao::ProcuraProduto));
    connect(btnPesqProd, &QPushButton::clicked, this,
            guardado(&TfrmPCPApontProducao::PesquisaProduto));
    connect(btnEditar, &QPushButton::clicked, this,
            guardado(&TfrmPCPApontProducao::actEditarExecute));
    // While mostraItens rebuilds the grid its selection changes are ignored; it draws the inputs
    // itself at the end.
    connect(grdItens, &QTableWidget::currentCellChanged, this, [this] {
        if (!mostrando_)
            mostraInsumos();
    });
    // Reacts only to the two quantity columns and only to the user: mostrando_ is true while code
    // fills the cells, which would otherwise count as typing.
    connect(grdItens, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (mostrando_ || (item->column() != kColProduzida && item->column() != kColPerda))
            return;
        const int produto = item->data(Qt::UserRole).toInt();
        const std::optional<double> v = ValorDigitado(item->text());
        // Text that is no number, or a negative number, changes nothing in ap_; the redraw below
        // then puts the former value back in the cell.
        if (v && *v >= 0) {
            // A loss changes only ap_. A produced quantity also needs the database and the plan's
            // flag for inputs equal to the order's.
            if (item->column() == kColPerda)
                MudaPerdaApontamento(ap_, produto, *v);
            else
                MudaQtdProduzidaApontamento(*dados_.database(), db::currentCompany(), ap_, produto,
                                            *v, insumosIguaisOp_);
        }
        // Rebuilding the grid deletes the item that was passed in, so it must not be used after
        // this call; the product code was read beforehand for the same reason.
        mostraItens();
    });
    connect(grdInsumos, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (mostrando_ || (item->column() != kColInsumoQtd && item->column() != kColInsumoPerda))
            return;
        // Here the cell data is a position in ap_.insumos, not a product code, so it is checked
        // against the list before use.
        const int k = item->data(Qt::UserRole).toInt();
        const std::optional<double> v = ValorDigitado(item->text());
        if (k < 0 || k >= ap_.insumos.size() || !v || *v < 0) {
            mostraInsumos();
            return;
        }
        // The change is made on a copy, so a refusal further down leaves ap_ as it was and
        // mostraInsumos restores the old figure.
        InsumoApontamento novo = ap_.insumos.at(k);
        (item->column() == kColInsumoQtd ? novo.qtd : novo.perda) = *v;
        // Applies only when the plan asks for inputs equal to the order's and an order is linked.
        // The check receives the order's quantity for this input and which of the two columns was
        // typed.
        if (insumosIguaisOp_ && ap_.codOp > 0) {
            const double op = QuantidadeInsumoNaOp(*dados_.database(), db::currentCompany(),
                                                   ap_.codOp, novo.codApontProd, novo.produto);
            if (const RecusaPcp r = AjustaInsumoPelaOp(op, novo, item->column() == kColInsumoQtd);
                !r.aceita()) {
                MensagemSistema(r.mensagem, u"I"_s);
                mostraInsumos();
                return;
            }
        }
        ap_.insumos[k] = novo;
        mostraInsumos();
    });
}

// The dataset's state is the one edit flag of the window: it governs the enabled controls, the
// editable cells, and whether a scroll may reload ap_.
bool TfrmPCPApontProducao::editando() const
{
    return dados_.State() == db::DatasetState::Insert || dados_.State() == db::DatasetState::Edit;
}

// Builds the query from the search panel, reopens dados_ with it and reloads the record. It is
// used for the first load, for searches and after a save, a stock movement or a deletion.
void TfrmPCPApontProducao::abreLista()
{
    FiltroApontamentos f;
    f.empresa = db::currentCompany();
    f.busca = rdbOpc2->isChecked()   ? BuscaApontamento::Posto
              : rdbOpc3->isChecked() ? BuscaApontamento::Periodo
                                     : BuscaApontamento::Plano;
    f.texto = edtTxtPesquisa->text();
    f.semelhanca = ckbPorSemelhanca->isChecked();
    // Until the window is visible the filter is ignored, so the load made by the constructor lists
    // everything whatever the panel holds.
    f.todos = ckbTodosRegistros->isChecked() || !isVisible();
    f.de = dtpPesqIni->date();
    f.ate = dtpPesqFim->date();
    const ConsultaPcp c = ConsultaApontamentos(f);
    dados_.Close();
    dados_.setSql(c.sql);
    dados_.setParams(c.params);
    // If the query fails, the message is shown and the method stops, because the titles below can
    // only be given to the fields of an open dataset.
    try {
        dados_.Open();
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    const struct {
        const char16_t *campo;
        const char16_t *titulo;
    } titulos[] = {{u"COD_DIV", u"Filial"},
                   {u"COD_APONT", u"Cód.Apont"},
                   {u"DESC_PLANO_PROD", u"Plano Produção"},
                   {u"DESC_POSTO", u"Posto de Trabalho"},
                   {u"DT_HR_APONT", u"Dt.Apont"},
                   {u"DOCUMENTO", u"Documento"},
                   {u"TIPO_LANC", u"Tipo Lanc."},
                   {u"USUARIO_CAD", u"Usuário Cad."},
                   {u"DATAHORA_CAD", u"Data Cad."},
                   {u"USUARIO_ALT", u"Usuário Alt."},
                   {u"DATAHORA_ALT", u"Data Alt."},
                   {u"USUARIO_EST", u"Usuário Est."},
                   {u"DATAHORA_EST", u"Data Est."},
                   {u"CONSIDERA_EST", u"Estoque Alterado"}};
    for (const auto &t : titulos)
        dados_.FieldByName(QString::fromUtf16(t.campo))
            .SetDisplayLabel(QString::fromUtf16(t.titulo));
    // Called directly so that an empty result also replaces the record on show with a blank one.
    carregaApontamento();
}

void TfrmPCPApontProducao::carregaApontamento()
{
    if (editando())
        return;
    // Starts from a blank record, so an empty list, or a record no longer found in the database,
    // doesn't leave the previous one on screen.
    ap_ = ApontamentoProducao();
    if (dados_.Active() && !dados_.IsEmpty())
        if (const std::optional<ApontamentoProducao> a =
                LeApontamento(*dados_.database(), db::currentCompany(),
                              dados_.FieldByName(u"COD_APONT"_s).AsInteger()))
            ap_ = *a;
    // lePlano needs the codes just read into ap_, and mostraCabecalho needs the texts and flags
    // lePlano finds; keep this order.
    lePlano();
    mostraCabecalho();
    mostraItens();
}

// Renews the names and plan flags that go with the codes in ap_. One query starts at the plan and
// joins the post and the order, so without a plan all three names turn blank, even if a post is
// set; a missing post or order blanks only its own name.
void TfrmPCPApontProducao::lePlano()
{
    db::Database &db = *dados_.database();
    const int empresa = db::currentCompany();
    QSqlQuery q = db.exec(u"SELECT P.DESC_PLANO_PROD, P.HAB_MOV_EST, T.DESCRICAO, O.DESC_OP FROM"
                          " PCP_PLANO_PRODUCAO P LEFT JOIN PCP_POSTO_TRAB T ON T.COD_EMP ="
                          " P.COD_EMP AND T.COD_POSTO = ? LEFT JOIN PCP_OP O ON O.COD_EMP ="
                          " P.COD_EMP AND O.COD_OP = ? WHERE P.COD_EMP = ? AND P.COD_PLANO_PROD ="
                          " ?"_s,
                          {ap_.codPosto, ap_.codOp, empresa, ap_.codPlanoProd});
    const bool achou = q.next();
    descPlano_ = achou ? q.value(0).toString() : QString();
    // Only "S", with surrounding spaces ignored, allows stock movement; null, other text or a
    // missing plan counts as no.
    habMovEst_ = achou && q.value(1).toString().trimmed() == u"S"_s;
    descPosto_ = achou ? q.value(2).toString() : QString();
    // Written straight to the field because, unlike the plan and post names, the order's name has
    // no member that mostraCabecalho could show later.
    dbeDescOp->setText(achou ? q.value(3).toString() : QString());
    // Without a plan the flag is false and the database isn't asked.
    insumosIguaisOp_ = ap_.codPlanoProd > 0 && InsumosIguaisOp(db, empresa, ap_.codPlanoProd);
}

// Rewrites the whole header from ap_ and the stored names, so text typed since the last
// leCabecalho is lost. Callers that run during an edit read the header first.
void TfrmPCPApontProducao::mostraCabecalho()
{
    // Codes of zero or less are shown as an empty field, not as 0.
    const auto numero = [](int n) { return n > 0 ? QString::number(n) : QString(); };
    dbeCodPlano->setText(numero(ap_.codPlanoProd));
    dbeDescPlano->setText(descPlano_);
    dbeCodApont->setText(numero(ap_.codApont));
    dbeFilial->setText(numero(ap_.filial));
    dbeCodPosto->setText(numero(ap_.codPosto));
    dbeDescPosto->setText(descPosto_);
    dbeCodOp->setText(numero(ap_.codOp));
    dtpData->setDate(ap_.data.isValid() ? ap_.data : dtpData->minimumDate());
    dbeDocumento->setText(numero(ap_.documento));
    // Keeps the index between 0 and 2: type 3 selects index 2, while a blank record's type 0 would
    // give -1 and is raised to 0.
    cbxTipoLanc->setCurrentIndex(qBound(0, ap_.tipoLanc - 1, 2));
    cbxBlocoK->setCurrentIndex(ap_.regBlocoK.trimmed() == u"K250"_s ? 1 : 0);
    // The stamps come from the current row of the list, so they are shown only while browsing;
    // during an insert or edit they stay blank.
    const bool lista = dados_.Active() && !dados_.IsEmpty() && !editando();
    const auto campo = [&](const QString &nome) {
        return lista ? dados_.FieldByName(nome).AsString() : QString();
    };
    usuarioCad_->setText(campo(u"USUARIO_CAD"_s));
    dataCad_->setText(campo(u"DATAHORA_CAD"_s));
    usuarioAlt_->setText(campo(u"USUARIO_ALT"_s));
    dataAlt_->setText(campo(u"DATAHORA_ALT"_s));
    usuarioEst_->setText(campo(u"USUARIO_EST"_s));
    dataEst_->setText(campo(u"DATAHORA_EST"_s));
    atualizaControles();
}

// Copies the four header fields the user can type or select. The plan, post, order and branch
// codes are absent because their fields are read-only and the codes enter ap_ when chosen. An
// empty document number becomes 0, which mostraCabecalho shows as blank again.
void TfrmPCPApontProducao::leCabecalho()
{
    ap_.data = lida(dtpData);
    ap_.documento = dbeDocumento->text().toInt();
    ap_.tipoLanc = cbxTipoLanc->currentIndex() + 1;
    ap_.regBlocoK = cbxBlocoK->currentData().toString();
}

// Sets what can be used from three things: the edit state, the plan's stock flag and the record in
// ap_. It must run again whenever one of them changes; mostraCabecalho ends with it for that
// reason.
void TfrmPCPApontProducao::atualizaControles()
{
    const bool aberto = editando();
    for (QWidget *w : std::initializer_list<QWidget *>{
             btnPesqPlano, btnPesqPosto, cbxTipoLanc, cbxBlocoK, dtpData, dbeDocumento, edtCodProd,
             edtLote, dtpFabricacao, dtpValidade, btnAdicionar, btnRemover, btnVincularOp,
             btnPesqProd, btnEditar})
        w->setEnabled(aberto);
    btnMovimentaEstoque->setVisible(habMovEst_);
    btnMovimentaEstoque->setEnabled(aberto);
    // Leaving the edit by saving or cancelling also ends an item edit in progress, so the next one
    // starts from "Editar".
    if (!aberto)
        btnEditar->setText(u"Editar"_s);
    btnImprimir->setVisible(habMovEst_);
    // Depends on the stock movement and not on the edit state: labels can be printed only for a
    // record whose stock was moved.
    btnImprimir->setEnabled(ap_.estoqueMovido());
    btnCorrecaoK270->setEnabled(!aberto && ap_.codApont > 0);
    // The two toolbar actions are created after the first calls of this method, hence the tests
    // for null.
    if (actImprimirApXOp)
        actImprimirApXOp->setEnabled(!aberto);
    if (actLoteCodeBar)
        actLoteCodeBar->setEnabled(!aberto);
    // With all triggers on, merely moving to an editable cell opens its editor. The cells' own
    // flags still keep the other columns closed.
    const auto gatilhos =
        aberto ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers;
    grdItens->setEditTriggers(gatilhos);
    grdInsumos->setEditTriggers(gatilhos);
}

// Adds the missing product names to the cache descricoes_. With 7 already known, the list 5, 7, 5
// asks the database only for 5. A code that isn't found stays out of the cache, is shown without a
// name and is asked for again next time.
void TfrmPCPApontProducao::descreve(const QList<int> &produtos)
{
    QList<int> faltam;
    for (int p : produtos)
        if (!descricoes_.contains(p) && !faltam.contains(p))
            faltam << p;
    // The codes go to the database in slices, each with its own markers for the IN list; the
    // company comes first in the values because its marker comes first in the text.
    db::forEachSlice(faltam, [&](const QString &marcas, const QVariantList &codigos) {
        QSqlQuery q = dados_.database()->exec(
            u"SELECT COD_PROD, DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD IN (%1)"_s
                .arg(marcas),
            QVariantList{db::currentCompany()} + codigos);
        while (q.next())
            descricoes_.insert(q.value(0).toInt(), q.value(1).toString());
    });
}

// Gives the product code of the selected row, or 0 when there is no selection or the grid is
// empty; callers treat 0 as no product.
int TfrmPCPApontProducao::itemAtual() const
{
    const QTableWidgetItem *item = grdItens->item(grdItens->currentRow(), 0);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// Rebuilds the grid of items from ap_ and then the inputs of the selected one. Cell flags are
// fixed here from editando(), so it must run again after the edit state changes.
void TfrmPCPApontProducao::mostraItens()
{
    QList<int> produtos;
    for (const ItemApontamento &i : std::as_const(ap_.itens))
        produtos << i.produto;
    for (const InsumoApontamento &i : std::as_const(ap_.insumos))
        produtos << i.produto;
    descreve(produtos);
    // Read before the rows are removed, since it comes from the grid itself. The selection is
    // restored by product and not by row number, and falls back to the first row if that product
    // is gone.
    const int atual = itemAtual();
    mostrando_ = true;
    grdItens->setRowCount(0);
    int linhaAtual = 0;
    const auto dia = [](const QDate &d) {
        return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
    };
    for (const ItemApontamento &i : std::as_const(ap_.itens)) {
        const int r = grdItens->rowCount();
        grdItens->insertRow(r);
        celulaApont(grdItens, r, 0, QString::number(i.produto), i.produto);
        celulaApont(grdItens, r, 1, descricoes_.value(i.produto), i.produto);
        celulaApont(grdItens, r, kColProduzida, quantidade(i.qtdProdLiq), i.produto, editando(),
                    true);
        celulaApont(grdItens, r, kColPerda, quantidade(i.qtdPerda), i.produto, editando(), true);
        celulaApont(grdItens, r, 4, formatFloat(u"#,##0.000"_s, i.qtdFormulas), i.produto, false,
                    true);
        celulaApont(grdItens, r, 5, i.lote, i.produto);
        celulaApont(grdItens, r, 6, dia(i.dataFabricacao), i.produto);
        celulaApont(grdItens, r, 7, dia(i.dataValidade), i.produto);
        if (i.produto == atual)
            linhaAtual = r;
    }
    if (grdItens->rowCount() > 0)
        grdItens->setCurrentCell(linhaAtual, 0);
    // Lowered before mostraInsumos, which raises and lowers the same flag for its own filling.
    mostrando_ = false;
    mostraInsumos();
}

// Shows only the inputs that belong to the selected item. The cells keep k, the position in the
// full list: if positions 1 and 3 match, rows 0 and 1 carry 1 and 3, and an edit reaches the right
// input.
void TfrmPCPApontProducao::mostraInsumos()
{
    const int item = itemAtual();
    mostrando_ = true;
    grdInsumos->setRowCount(0);
    for (int k = 0; k < ap_.insumos.size(); ++k) {
        const InsumoApontamento &i = ap_.insumos.at(k);
        if (i.codApontProd != item)
            continue;
        const int r = grdInsumos->rowCount();
        grdInsumos->insertRow(r);
        celulaApont(grdInsumos, r, 0, QString::number(i.produto), k);
        celulaApont(grdInsumos, r, 1, descricoes_.value(i.produto), k);
        celulaApont(grdInsumos, r, 2, i.unid, k);
        celulaApont(grdInsumos, r, kColInsumoQtd, quantidade(i.qtd), k, editando(), true);
        celulaApont(grdInsumos, r, kColInsumoPerda, quantidade(i.perda), k, editando(), true);
    }
    mostrando_ = false;
}

void TfrmPCPApontProducao::Pesquisar()
{
    // The dates are compared only for the period search; equal dates are accepted and search a
    // single day.
    if (rdbOpc3->isChecked() && dtpPesqIni->date() > dtpPesqFim->date()) {
        MensagemSistema(u"Data inicial maior que a final!"_s, u"I"_s);
        return;
    }
    abreLista();
}

void TfrmPCPApontProducao::FormShow()
{
    ui::TfrmTempManut::FormShow();
    carregaApontamento();
}

void TfrmPCPApontProducao::EscolhePlano()
{
    if (!editando())
        return;
    TfrmPCPPesqPlanoProd busca(*dados_.database(), this);
    busca.exec();
    const QVariantMap escolhido = busca.Escolhido();
    // Closing the search without a choice clears the plan, and with it the post if a plan was set.
    if (escolhido.isEmpty()) {
        UsaPlano(0, 0, QString());
        return;
    }
    UsaPlano(escolhido.value(u"COD_DIV"_s).toInt(), escolhido.value(u"COD_PLANO_PROD"_s).toInt(),
             escolhido.value(u"DESC_PLANO_PROD"_s).toString());
}

// Puts a plan into ap_. The header is read first because mostraCabecalho rewrites it at the end. A
// different plan drops the post; choosing the same one again keeps it.
void TfrmPCPApontProducao::UsaPlano(int filial, int codPlanoProd, const QString &descricao)
{
    leCabecalho();
    if (codPlanoProd != ap_.codPlanoProd) {
        ap_.codPosto = 0;
        descPosto_.clear();
    }
    ap_.filial = filial;
    ap_.codPlanoProd = codPlanoProd;
    lePlano();
    // Has to follow lePlano, which sets the name from its own query; the name given by the caller
    // wins.
    descPlano_ = descricao;
    mostraCabecalho();
}

void TfrmPCPApontProducao::EscolhePosto()
{
    if (!editando())
        return;
    if (ap_.codPlanoProd <= 0) {
        MensagemSistema(u"Por favor, selecione um Plano de Produção antes de buscar por um Posto"
                        " de Trabalho."_s,
                        u"I"_s);
        return;
    }
    TfrmPCPPesqPT busca(*dados_.database(), this);
    busca.CodPlanoFiltro = ap_.codPlanoProd;
    busca.exec();
    const QVariantMap escolhido = busca.Escolhido();
    // Unlike the plan search, leaving this one without a choice keeps the present post.
    if (!escolhido.isEmpty())
        UsaPosto(escolhido.value(u"COD_POSTO"_s).toInt(),
                 escolhido.value(u"DESCRICAO"_s).toString());
}

// Choosing a post empties the items and inputs, even when it is the same post again; the linked
// order is dropped only when the post really changes.
void TfrmPCPApontProducao::UsaPosto(int codPosto, const QString &descricao)
{
    leCabecalho();
    ap_.itens.clear();
    ap_.insumos.clear();
    if (codPosto != ap_.codPosto) {
        ap_.codOp = 0;
        dbeDescOp->clear();
    }
    ap_.codPosto = codPosto;
    descPosto_ = descricao;
    mostraCabecalho();
    mostraItens();
}

void TfrmPCPApontProducao::limpaProduto()
{
    for (QLineEdit *e : {edtCodProd, edtDescricao, edtUnidade, edtLote})
        e->clear();
    for (QDateEdit *d : {dtpFabricacao, dtpValidade})
        d->setDate(d->minimumDate());
}

// Checks the typed code against the post and the plan and fills in description and unit. It adds
// nothing to ap_. When the product isn't found the code is cleared too, so the wrong one isn't
// left in the field.
void TfrmPCPApontProducao::ProcuraProduto()
{
    if (!editando() || edtCodProd->text().isEmpty())
        return;
    if (ap_.codPosto <= 0) {
        MensagemSistema(u"Por favor, selecione um Posto de trabalho antes de buscar por um"
                        " Produto."_s,
                        u"I"_s);
        return;
    }
    const std::optional<ProdutoApontamento> p =
        ProdutoDoPostoNoPlano(*dados_.database(), db::currentCompany(), ap_.codPosto,
                              ap_.codPlanoProd, edtCodProd->text().toInt());
    if (!p) {
        edtCodProd->clear();
        edtDescricao->clear();
        edtUnidade->clear();
        MensagemSistema(u"Produto não encontrado. Não vinculado ao posto de trabalho ou plano de"
                        " produção."_s,
                        u"I"_s);
        return;
    }
    edtDescricao->setText(p->descricao);
    edtUnidade->setText(p->unid);
}

void TfrmPCPApontProducao::AdicionaProduto()
{
    if (!editando())
        return;
    // A linked order fixes the list of products; RemoveProduto refuses under the same condition.
    if (ap_.codOp > 0) {
        MensagemSistema(u"Não é possível adicionar produtos após o vinculo de uma Ordem de"
                        " Produção."_s,
                        u"I"_s);
        return;
    }
    ItemApontamento item;
    item.produto = edtCodProd->text().toInt();
    item.unid = edtUnidade->text();
    item.lote = edtLote->text().trimmed();
    item.dataFabricacao = lida(dtpFabricacao);
    item.dataValidade = lida(dtpValidade);
    RecusaPcp r;
    try {
        r = AdicionaItemApontamento(*dados_.database(), db::currentCompany(), ap_, item,
                                    edtDescricao->text(),
                                    db::DataServidor(*dados_.database()).date());
    } catch (const std::exception &e) {
        MensagemSistema(
            u"Erro ao adicionar o produto ao Apontamento de Produção! Msg.Original: "_s +
                QString::fromUtf8(e.what()),
            u"E"_s);
        return;
    }
    // A refusal, like an error above, leaves the entry fields filled, so the user can correct them
    // and try again.
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"I"_s);
        return;
    }
    // The name is already on screen, so it goes into the cache and mostraItens needn't query it.
    descricoes_.insert(item.produto, edtDescricao->text());
    limpaProduto();
    mostraItens();
    // mostraItens keeps the former selection; this moves it to the last row, which also brings up
    // that item's inputs.
    grdItens->setCurrentCell(grdItens->rowCount() - 1, 0);
    edtCodProd->setFocus();
}

void TfrmPCPApontProducao::RemoveProduto()
{
    if (!editando())
        return;
    if (ap_.codOp > 0) {
        MensagemSistema(u"Não é possível exclusão de produtos após o vinculo a uma Ordem de"
                        " Produção."_s,
                        u"I"_s);
        return;
    }
    // The entry fields are cleared before the question, so they end up empty even if the user
    // answers no.
    limpaProduto();
    const int produto = itemAtual();
    if (produto <= 0 ||
        !ConfirmacaoSistema(
            u"Deseja realmente excluir o produto %1 do Apontamento de Produção?"_s.arg(
                descricoes_.value(produto)),
            u"N"_s))
        return;
    // Changes ap_ only; the database isn't touched until the record is saved, and cancelling
    // brings the item back.
    RemoveItemApontamento(ap_, produto);
    mostraItens();
}

void TfrmPCPApontProducao::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // The base class may not have started the insert; without this test a record being viewed
    // would be replaced by a blank one.
    if (dados_.State() != db::DatasetState::Insert)
        return;
    ap_ = ApontamentoProducao();
    ap_.data = db::DataServidor(*dados_.database()).date();
    descPlano_.clear();
    descPosto_.clear();
    // Hides the stock and print buttons until a plan that allows them is chosen.
    habMovEst_ = false;
    limpaProduto();
    mostraCabecalho();
    mostraItens();
    // Goes straight to the plan search. Whether a plan is chosen or not, it ends in UsaPlano,
    // which renews the plan's names and flags.
    EscolhePlano();
}

void TfrmPCPApontProducao::actAlterarExecute()
{
    if (dados_.IsEmpty())
        return;
    // Rereads the record before the test below, so a stock movement made since the list was loaded
    // is noticed.
    carregaApontamento();
    if (ap_.estoqueMovido()) {
        MensagemSistema(u"Foi realizado movimentação de estoque relacionado a este apontamento."
                        " Impossível alterá-lo."_s,
                        u"I"_s);
        return;
    }
    ui::TfrmTempManut::actAlterarExecute();
    // Redrawn after the base has started the edit, because cells become editable only when they
    // are built with editando() true.
    mostraCabecalho();
    mostraItens();
}

void TfrmPCPApontProducao::actCancelarExecute()
{
    // The base must end the edit first; otherwise carregaApontamento would return at once and the
    // typed values would stay on screen.
    ui::TfrmTempManut::actCancelarExecute();
    limpaProduto();
    carregaApontamento();
}

// Returns to the list after the record was written outside the dataset, so the dataset's own edit
// is cancelled instead of posted. codApont is passed by value because abreLista replaces ap_,
// where the callers take it from.
void TfrmPCPApontProducao::voltaParaLista(int codApont, const QString &status)
{
    ui::TfrmTempManut::actCancelarExecute();
    setStatus(status);
    abreLista();
    // Reopening the list leaves it on its own current row; this goes back to the record just
    // handled, and the reload after it shows that record.
    dados_.Locate(u"COD_APONT"_s, codApont);
    carregaApontamento();
}

void TfrmPCPApontProducao::actSalvarExecute()
{
    if (!editando())
        return;
    leCabecalho();
    RecusaPcp r;
    try {
        r = GravaApontamento(*dados_.database(), ap_, UsuarioAtualPcp());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao salvar Apontamento de Produção! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    // On a refusal or an error the window stays in edit mode with ap_ intact, so nothing typed is
    // lost.
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"I"_s);
        return;
    }
    // Uses the code found in ap_ after the save, which for a new record means the one
    // GravaApontamento leaves there.
    voltaParaLista(ap_.codApont, u"Gravado"_s);
}

void TfrmPCPApontProducao::actExcluirExecute()
{
    if (editando() || dados_.IsEmpty())
        return;
    // As with altering, the record is reread so that the stock test uses its present state.
    carregaApontamento();
    if (ap_.estoqueMovido()) {
        MensagemSistema(u"Foi realizado movimentação de estoque relacionado a este apontamento."
                        " Impossível excluí-lo."_s,
                        u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s)) {
        setStatus(u"Cancelado"_s);
        return;
    }
    RecusaPcp r;
    try {
        r = ExcluiApontamento(*dados_.database(), ap_.codApont, UsuarioAtualPcp());
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"I"_s);
        return;
    }
    setStatus(u"Excluido"_s);
    abreLista();
}

// Moves the stock of the record being edited. The check comes before the questions, so the user
// isn't asked to confirm something already refused. Every early exit leaves the edit open.
void TfrmPCPApontProducao::actMovimentaEstoqueExecute()
{
    if (!editando())
        return;
    leCabecalho();
    db::Database &db = *dados_.database();
    const UsuarioPcp quem = UsuarioAtualPcp();
    if (const RecusaPcp r = ConfereMovimentoApontamento(db, ap_, quem); !r.aceita()) {
        // The icon is chosen by the wording: a message containing "FECHADO" in capitals is shown
        // as an error, any other as information. Rewording those messages can change the icon.
        MensagemSistema(r.mensagem, r.mensagem.contains(u"FECHADO"_s) ? u"E"_s : u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Tem certeza que deseja realizar a movimentação de estoque?"_s,
                            u"S"_s))
        return;
    // The second question appears only when the branch's label quantity key is on, since the &&
    // skips it otherwise.
    if (LeChavesCodeBarPcp(db, quem.empresa, ap_.filial).qtdPorEtiqueta &&
        !ConfirmacaoSistema(u"Após movimentação de estoque, não será permitido a impressão de"
                            " etiquetas no recebimento ZodeZev.\nTem certeza que deseja"
                            " continuar?"_s,
                            u"S"_s))
        return;
    ResultadoMovimentoApontamento r;
    try {
        r = MovimentaEstoqueApontamento(db, ap_, quem);
    } catch (const ErroLoteValidadeApontamento &e) {
        // This type is caught ahead of the general handler, so its text is shown as it is, without
        // the prefix for stock errors.
        MensagemSistema(e.message(), u"E"_s);
        return;
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao atualizar estoque do(s) item(ns) Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    if (!r.recusa.aceita()) {
        MensagemSistema(r.recusa.mensagem, u"I"_s);
        return;
    }
    MensagemSistema(r.aviso, u"I"_s);
    // The labels are printed from ap_ before voltaParaLista replaces it. actImprimirExecute prints
    // nothing unless ap_ already counts as moved.
    if (ConfirmacaoSistema(u"Deseja imprimir as etiquetas correspondentes?"_s, u"S"_s))
        actImprimirExecute();
    voltaParaLista(ap_.codApont, u"Estoque Atualizado com Sucesso"_s);
}

void TfrmPCPApontProducao::actCorrecaoApontamentoExecute()
{
    if (editando() || ap_.codApont <= 0)
        return;
    TfrmPCPCorrecaoApontamento correcao(*dados_.database(), ap_, this);
    correcao.exec();
}

// Opens the report while browsing a non-empty list, with the linked order filled in if there is
// one.
void TfrmPCPApontProducao::actImprimirApXOpExecute()
{
    db::Dataset *d = dataset();
    if (!d || !d->Active() || d->IsEmpty() || editando())
        return;
    auto *relatorio = new TrptrelPCPOrdemProdXApont(this);
    // The window flag makes the child a window of its own; show() returns at once, so application
    // modality is what blocks the other windows. Being on the heap, the report outlives this
    // method.
    relatorio->setWindowFlags(Qt::Dialog);
    relatorio->setWindowModality(Qt::ApplicationModal);
    if (ap_.codOp > 0)
        relatorio->UsaOrdem(ap_.codOp, dbeDescOp->text());
    relatorio->show();
}

void TfrmPCPApontProducao::actVincularOpExecute()
{
    if (!editando())
        return;
    leCabecalho();
    // Checked after leCabecalho, so that the test sees the header as it stands on screen.
    if (const RecusaPcp r = ConfereVinculoOp(ap_); !r.aceita()) {
        MensagemSistema(r.mensagem, u"I"_s);
        return;
    }
    db::Database &db = *dados_.database();
    const bool porEtiqueta = LeChavesCodeBarPcp(db, db::currentCompany(), ap_.filial).qtdPorEtiqueta;
    TfrmPCPPesqOP busca(db, this);
    busca.CodPosto = ap_.codPosto;
    // The search takes its two options as "S" or "N" text, not as booleans.
    busca.MovestQtdPcp = porEtiqueta ? u"S"_s : u"N"_s;
    busca.QtdInsumosIgualOp = insumosIguaisOp_ ? u"S"_s : u"N"_s;
    busca.exec();
    const QVariantMap escolhido = busca.Escolhido();
    // No choice means no change: an order already linked stays linked.
    if (escolhido.isEmpty())
        return;
    VinculaOp(escolhido.value(u"COD_OP"_s).toInt());
}

// Links the order through VinculaOrdemApontamento and redraws the window. The last argument is
// true if either the branch's label quantity key or the plan's flag for equal inputs is on.
void TfrmPCPApontProducao::VinculaOp(int codOp)
{
    leCabecalho();
    VinculaOrdemApontamento(*dados_.database(), db::currentCompany(), ap_, codOp,
                            LeChavesCodeBarPcp(*dados_.database(), db::currentCompany(), ap_.filial)
                                    .qtdPorEtiqueta ||
                                insumosIguaisOp_);
    QList<int> produtos;
    for (const ItemApontamento &i : std::as_const(ap_.itens))
        produtos << i.produto;
    for (const InsumoApontamento &i : std::as_const(ap_.insumos))
        produtos << i.produto;
    descreve(produtos);
    // Rereads the names because the order's description comes from this query, using the code now
    // in ap_.
    lePlano();
    mostraCabecalho();
    mostraItens();
}

// Creates a label lot for the selected record. An existing lot is looked for before the question,
// so the user is told its number instead of being asked to confirm.
void TfrmPCPApontProducao::actLoteCodeBarExecute()
{
    if (editando())
        return;
    db::Dataset *d = dataset();
    if (!d || !d->Active() || d->IsEmpty() || ap_.codApont <= 0) {
        MensagemSistema(u"Selecione um apontamento antes de gerar um lote ZodeZev!"_s, u"I"_s);
        return;
    }
    db::Database &db = *dados_.database();
    const UsuarioPcp quem = UsuarioAtualPcp();
    QString existente;
    try {
        existente = LoteCodeBarDoApontamento(db, quem.empresa, ap_.filial, ap_.codApont);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao realizar validação de lote! Msg.Original: "_s + errorMessage(e),
                        u"E"_s);
        return;
    }
    if (!existente.isEmpty()) {
        MensagemSistema(AvisoLoteCodeBarExistente(existente), u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Tem certeza que deseja gerar um lote ZodeZev para o apontamento"
                            " selecionado?"_s,
                            u"S"_s))
        return;
    const ResultadoLoteCodeBarApontamento r =
        GeraLoteCodeBarApontamento(db, quem.empresa, ap_.codApont, quem.nome);
    MensagemSistema(r.mensagem, r.erro ? u"E"_s : u"I"_s);
    // The receiving window is offered only for a lot created by this call; jaExistia covers a lot
    // that turned up after the first check.
    if (r.erro || r.jaExistia ||
        !ConfirmacaoSistema(u"Deseja abrir o lançamento de Etiquetas Codebar?"_s, u"N"_s))
        return;
    app::GravaAuditoriaRotina(db, quem.nome, u"Operação"_s);
    ui::ModoAbertura modo;
    modo.instancia = ui::ModoAbertura::Instancia::Unica;
    modo.top = 0;
    modo.left = 0;
    // If the opener gives no window, or one of another type, the cast yields null and the label
    // step is skipped.
    if (auto *receb = qobject_cast<barcode::TfrmCodeBarReceb *>(
            ui::windowOpener().open(u"TfrmCodeBarReceb"_s, modo)))
        receb->actEtiquetaExecute();
}

void TfrmPCPApontProducao::actImprimirExecute()
{
    if (!ap_.estoqueMovido())
        return;
    db::Database &db = *dados_.database();
    try {
        // Prints one label at a time with its own layout. An error ends the loop: labels already
        // sent stay sent and the rest aren't tried.
        for (const EtiquetaApontamento &e : EtiquetasDoApontamento(db, db::currentCompany(), ap_))
            logistics::ImprimeEtiquetaApontamento(db, e.filial, e.codApont, e.codLayout, e.produto,
                                                  destinosEtiqueta);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
}

void TfrmPCPApontProducao::PesquisaProduto()
{
    if (!editando())
        return;
    // With a code already typed the button only looks that code up; the search window opens for an
    // empty field.
    if (!edtCodProd->text().isEmpty()) {
        ProcuraProduto();
        return;
    }
    if (ap_.codPosto <= 0) {
        MensagemSistema(u"Por favor, selecione um Posto de trabalho antes de buscar por um"
                        " Produto."_s,
                        u"I"_s);
        dbeCodPosto->setFocus();
        return;
    }
    TfrmPCPPesqProdPlanoVendas busca(*dados_.database(), this);
    busca.DoApontamento = true;
    busca.CodPosto = ap_.codPosto;
    busca.CodPlanoProd = ap_.codPlanoProd;
    busca.move(10, 0);
    if (busca.exec() != QDialog::Accepted)
        return;
    UsaProdutosEscolhidos(busca.Selecionados());
}

// Treats one code and several differently. A single product only fills the entry row, so lot and
// dates can be completed before adding; with two or more, each is added as it comes. Codes not
// tied to the post and plan are skipped without a message.
void TfrmPCPApontProducao::UsaProdutosEscolhidos(const QList<int> &codigos)
{
    if (!editando())
        return;
    for (int codigo : codigos) {
        const std::optional<ProdutoApontamento> p =
            ProdutoDoPostoNoPlano(*dados_.database(), db::currentCompany(), ap_.codPosto,
                                  ap_.codPlanoProd, codigo);
        if (!p)
            continue;
        edtCodProd->setText(QString::number(codigo));
        edtDescricao->setText(p->descricao);
        edtUnidade->setText(p->unid);
        if (codigos.size() > 1)
            AdicionaProduto();
    }
    // AdicionaProduto leaves the fields filled when it refuses a product, so the row is cleared
    // once more at the end.
    if (codigos.size() > 1)
        limpaProduto();
}

// Works as a switch on the button's text: the first press checks the period and opens the produced
// quantity of the selected item, the second closes the cell. "Salvar" here only ends the typing;
// the database is written by actSalvarExecute.
void TfrmPCPApontProducao::actEditarExecute()
{
    if (!editando())
        return;
    const int linha = grdItens->currentRow();
    if (btnEditar->text() == u"Salvar"_s) {
        // Leaving the cell commits what was typed into the item.
        if (linha >= 0)
            grdItens->setCurrentCell(linha, 0);
        btnEditar->setText(u"Editar"_s);
        return;
    }
    // The header is read first so that the period check works with the date now on screen.
    leCabecalho();
    if (const RecusaPcp r = PeriodoFechadoApontamento(*dados_.database(), ap_, UsuarioAtualPcp(),
                                                      u"Operação não permitida."_s);
        !r.aceita()) {
        MensagemSistema(r.mensagem, u"E"_s);
        return;
    }
    // With no item selected the button keeps "Editar", since there is no cell to open.
    if (linha < 0)
        return;
    btnEditar->setText(u"Salvar"_s);
    grdItens->setFocus();
    // Moving onto the cell opens its editor by itself (any trigger edits while altering).
    if (grdItens->currentColumn() != kColProduzida)
        grdItens->setCurrentCell(linha, kColProduzida);
    else
        grdItens->editItem(grdItens->item(linha, kColProduzida));
}

} // namespace tarvo::production
