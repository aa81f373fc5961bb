/*
 * Prepares a receiving lot in one of two ways: composing a new one from purchase orders and loose
 * documents, or picking one that is still open. Both paths end by emitting avancou with the lot
 * and its branch. For a new lot the branch is confirmed first, then the supplier when orders are
 * to be searched; found orders move into grdComposicao, and Avancar turns that grid into a list
 * and saves it. The composition lives in the grid itself, partly in hidden item data, until it is
 * saved. A filial_ of 0 means no branch is confirmed, and the steps that add new documents refuse
 * to run then.
 */
#include "barcode/ui/frm_codebar_lote.h"

#include "barcode/ui/frm_codebar_pesq_lote.h"
#include "barcode/ui/grade_codebar.h"
#include "framework/app/lookup_lists.h"
#include "framework/app/step_log.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/child_signals.h"
#include "stock/ui/f_cons_forn.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

using T = ColunaGrade::Tipo;

// Built once and shared by reference. The names must match the columns of the row set that
// PedidosCompraParaLote returns, which this list is used to show.
const QList<ColunaGrade> &colunasPedidos()
{
    static const QList<ColunaGrade> c{{u"COD_PED"_s, u"Pedido"_s, T::Inteiro},
                                      {u"QTD_ITENS"_s, u"Qtd.Itens"_s, T::Inteiro},
                                      {u"PESO_BRUTO"_s, u"Peso Bruto"_s, T::Quantidade},
                                      {u"DATA"_s, u"Data Emissão"_s, T::Data},
                                      {u"PREV_ENTREGA"_s, u"Previsão de Entrega"_s, T::Data},
                                      {u"OBS"_s, u"Obs."_s, T::Texto}};
    return c;
}

const QList<ColunaGrade> &colunasRecebimentos()
{
    static const QList<ColunaGrade> c{{u"COD_DIV"_s, u"Filial"_s, T::Inteiro},
                                      {u"PED_COMPRA"_s, u"Ped.Compra"_s, T::Inteiro},
                                      {u"COD_FORN"_s, u"Cód.Forn"_s, T::Inteiro},
                                      {u"FANTASIA"_s, u"Fornecedor"_s, T::Texto},
                                      {u"NF"_s, u"Nota"_s, T::Inteiro},
                                      {u"SERIE"_s, u"Série"_s, T::Texto},
                                      {u"USUARIO_CAD"_s, u"Usuário Cad."_s, T::Texto},
                                      {u"DATA_CAD"_s, u"Dt.Hr.Cad."_s, T::DataHora}};
    return c;
}

// The composition's columns: the first three come from the order, the last three are typed.
enum ColunaComposicao { cPedido, cItens, cPeso, cFornecedor, cDocumento, cSerie, cLoteForn, cCondNf };

// Makes a cell the user cannot edit, for values that come from the order or the supplier choice.
// The caller must hand it to a table, which then owns it.
QTableWidgetItem *fixo(const QString &texto, bool direita = false)
{
    auto *i = new QTableWidgetItem(texto);
    i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    if (direita)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

} // namespace

QString TfrmCodeBarLote::Caption()
{
    return u":: Lote - ZodeZev i|||ii|||i||i||| ::"_s;
}

// Both panels are built before aplicaProcesso runs, because it shows, hides and clears their
// widgets.
TfrmCodeBarLote::TfrmCodeBarLote(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db), fornecedores_(db)
{
    setObjectName(u"TfrmCodeBarLote"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);

    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(u"Filial"_s, this));
    cbFilial = new QComboBox(this);
    cbFilial->setObjectName(u"cbFilial"_s);
    cbFilial->setMinimumWidth(220);
    // The user code is read in place by a lambda called at once, as the scope decides which
    // branches the combo offers.
    const app::LookupScope escopo = app::lookupScope(db_, db::currentCompany(), [] {
        db::TRyApplicationContextUserData u;
        db::TRyApplicationContext::GetUserData(u);
        return u.userCode;
    }());
    // The code travels as item data behind the text; ConfirmaFilial reads it from there.
    for (const app::LookupItem &i : app::ComboFiliais(db_, escopo, false))
        cbFilial->addItem(i.text, i.code);
    topo->addWidget(cbFilial);
    btnConfirmaFilial = new QPushButton(u"Confirma Filial"_s, this);
    btnAlteraFilial = new QPushButton(u"Altera Filial"_s, this);
    topo->addWidget(btnConfirmaFilial);
    topo->addWidget(btnAlteraFilial);
    topo->addSpacing(20);
    topo->addWidget(new QLabel(u"Processo"_s, this));
    rbNovoLote = new QRadioButton(u"Novo Lote"_s, this);
    rbLoteAberto = new QRadioButton(u"Lote em Aberto"_s, this);
    rbNovoLote->setChecked(true);
    // The group makes the two buttons exclusive, so one toggled signal from rbNovoLote covers a
    // change in either direction.
    auto *processo = new QButtonGroup(this);
    processo->addButton(rbNovoLote);
    processo->addButton(rbLoteAberto);
    topo->addWidget(rbNovoLote);
    topo->addWidget(rbLoteAberto);
    topo->addStretch();
    layout->addLayout(topo);
    layout->addWidget(montaFornecedor(), 1);
    layout->addWidget(montaLoteAberto(), 1);

    connect(btnConfirmaFilial, &QPushButton::clicked, this, &TfrmCodeBarLote::ConfirmaFilial);
    connect(btnAlteraFilial, &QPushButton::clicked, this, &TfrmCodeBarLote::AlteraFilial);
    connect(rbNovoLote, &QRadioButton::toggled, this, [this] { aplicaProcesso(); });
    // rbNovoLote was checked before the signal was connected, so the first layout of the panels
    // has to be applied by hand.
    aplicaProcesso();
    cbFilial->setFocus();
}

TfrmCodeBarLote::~TfrmCodeBarLote()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// Builds the new-lot panel: supplier, order search, found orders and composition. It also holds
// the small handlers for choosing and changing the supplier, which share fornecedorConfirmado_
// with the rest of the form.
QWidget *TfrmCodeBarLote::montaFornecedor()
{
    pnlFornecedor = new QGroupBox(u"Novo Lote"_s, this);
    auto *v = new QVBoxLayout(pnlFornecedor);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(u"Fornecedor"_s, pnlFornecedor));
    edtFornecedor = new QLineEdit(pnlFornecedor);
    edtFornecedor->setObjectName(u"edtFornecedor"_s);
    edtFornecedor->setMaximumWidth(80);
    linha->addWidget(edtFornecedor);
    btnPesqFornecedor = new QPushButton(u"..."_s, pnlFornecedor);
    btnPesqFornecedor->setMaximumWidth(32);
    linha->addWidget(btnPesqFornecedor);
    lblFornecedor = new QLabel(pnlFornecedor);
    lblFornecedor->setMinimumWidth(200);
    linha->addWidget(lblFornecedor, 1);
    btnConfirmaFornecedor = new QPushButton(u"Confirma Fornecedor"_s, pnlFornecedor);
    btnAlteraFornecedor = new QPushButton(u"Altera Fornecedor"_s, pnlFornecedor);
    linha->addWidget(btnConfirmaFornecedor);
    linha->addWidget(btnAlteraFornecedor);
    v->addLayout(linha);

    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(u"Pedido"_s, pnlFornecedor));
    edtPedido = new QLineEdit(pnlFornecedor);
    edtPedido->setMaximumWidth(90);
    busca->addWidget(edtPedido);
    busca->addWidget(new QLabel(u"Emissão de"_s, pnlFornecedor));
    // The period starts from the server's date, not the workstation's, so a wrong local clock does
    // not shift it. With the server on the 15th, the fields open as the 8th to the 15th.
    const QDate hoje = db::DataServidor(db_).date();
    dtInicial = new QDateEdit(hoje.addDays(-7), pnlFornecedor);
    dtFinal = new QDateEdit(hoje, pnlFornecedor);
    for (QDateEdit *d : {dtInicial, dtFinal}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    busca->addWidget(dtInicial);
    busca->addWidget(new QLabel(u"até"_s, pnlFornecedor));
    busca->addWidget(dtFinal);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, pnlFornecedor);
    busca->addWidget(btnPesquisar);
    busca->addStretch();
    v->addLayout(busca);
    grdPedidos = NovaGradeCodeBar(pnlFornecedor, u"grdPedidos"_s, colunasPedidos());
    v->addWidget(grdPedidos, 1);

    auto *botoes = new QHBoxLayout;
    btnAdiciona = new QPushButton(u"Adicionar ↓"_s, pnlFornecedor);
    btnRemove = new QPushButton(u"Remover ↑"_s, pnlFornecedor);
    btnCopia = new QPushButton(u"Cópia"_s, pnlFornecedor);
    btnSemPedido = new QPushButton(u"Documento sem Pedido"_s, pnlFornecedor);
    for (QPushButton *b : {btnAdiciona, btnRemove, btnCopia, btnSemPedido})
        botoes->addWidget(b);
    botoes->addStretch();
    btnAvancar = new QPushButton(u"Avançar"_s, pnlFornecedor);
    btnAvancar->setObjectName(u"btnAvancar"_s);
    botoes->addWidget(btnAvancar);
    v->addLayout(botoes);

    // The seven headers follow the order of ColunaComposicao from cPedido to cLoteForn; the code
    // addresses cells by those constants, so a new column has to be added in both places.
    grdComposicao = new QTableWidget(0, 7, pnlFornecedor);
    grdComposicao->setObjectName(u"grdComposicao"_s);
    grdComposicao->setHorizontalHeaderLabels({u"Pedido"_s, u"Qtd.Itens"_s, u"Peso Bruto"_s, u"Fornecedor"_s,
                                              u"Documento"_s, u"Série"_s, u"Lote Fornecedor"_s});
    grdComposicao->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdComposicao->verticalHeader()->hide();
    v->addWidget(grdComposicao, 1);

    connect(btnPesqFornecedor, &QPushButton::clicked, this, [this] {
        // A confirmed supplier is locked, and the lookup must respect that just as the read-only
        // field does.
        if (fornecedorConfirmado_)
            return;
        app::PreparaListaFornecedores(fornecedores_, db::currentCompany());
        stock::TF_consForn consulta(fornecedores_, this);
        consulta.exec();
        // The choice comes back through fornecedores_, the data set shared with the dialog, read
        // at its current record. An inactive or empty set leaves the fields alone.
        if (fornecedores_.Active() && !fornecedores_.IsEmpty()) {
            edtFornecedor->setText(fornecedores_.FieldByName(u"COD_FORN"_s).AsString());
            // Filled here because setText does not raise editingFinished, the signal that looks
            // the name up for a typed code.
            lblFornecedor->setText(fornecedores_.FieldByName(u"FANTASIA"_s).AsString());
        }
    });
    connect(edtFornecedor, &QLineEdit::editingFinished, this, [this] {
        const std::optional<QString> nome =
            app::FantasiaFornecedor(db_, db::currentCompany(), edtFornecedor->text().toInt());
        // An unknown code blanks the label, so a name from an earlier code does not stay beside
        // it.
        lblFornecedor->setText(nome.value_or(QString()).trimmed());
    });
    connect(btnConfirmaFornecedor, &QPushButton::clicked, this, &TfrmCodeBarLote::ConfirmaFornecedor);
    connect(btnAlteraFornecedor, &QPushButton::clicked, this, [this] {
        if (fornecedorConfirmado_ && grdComposicao->rowCount() > 0 &&
            !ConfirmacaoSistema(u"Se prosseguir perderá a composição realizada para o lote. Deseja continuar ?"_s,
                                u"N"_s))
            return;
        // Found orders and composition both belong to the supplier being given up, so the two
        // grids are emptied before the field is unlocked.
        grdComposicao->setRowCount(0);
        grdPedidos->setRowCount(0);
        fornecedorConfirmado_ = false;
        edtFornecedor->setReadOnly(false);
        edtFornecedor->setFocus();
    });
    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmCodeBarLote::PesquisaPedidos);
    connect(btnAdiciona, &QPushButton::clicked, this, &TfrmCodeBarLote::AdicionaPedido);
    connect(btnRemove, &QPushButton::clicked, this, &TfrmCodeBarLote::RemovePedido);
    connect(btnCopia, &QPushButton::clicked, this, &TfrmCodeBarLote::CopiaPedido);
    connect(btnSemPedido, &QPushButton::clicked, this, &TfrmCodeBarLote::DocumentoSemPedido);
    connect(btnAvancar, &QPushButton::clicked, this, &TfrmCodeBarLote::Avancar);
    return pnlFornecedor;
}

// Builds the open-lot panel. The lot number is read-only because it must come from the search,
// which brings the branch along with it.
QWidget *TfrmCodeBarLote::montaLoteAberto()
{
    pnlLoteAberto = new QGroupBox(u"Lote em Aberto"_s, this);
    auto *v = new QVBoxLayout(pnlLoteAberto);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(u"Lote"_s, pnlLoteAberto));
    edtLote = new QLineEdit(pnlLoteAberto);
    edtLote->setReadOnly(true);
    edtLote->setMaximumWidth(120);
    linha->addWidget(edtLote);
    btnPesqLote = new QPushButton(u"Pesquisar Lote (Ctrl+L)"_s, pnlLoteAberto);
    linha->addWidget(btnPesqLote);
    linha->addStretch();
    btnContinuar = new QPushButton(u"Continuar Recebimento"_s, pnlLoteAberto);
    linha->addWidget(btnContinuar);
    v->addLayout(linha);
    grdRecebimentos = NovaGradeCodeBar(pnlLoteAberto, u"grdRecebimentos"_s, colunasRecebimentos());
    v->addWidget(grdRecebimentos, 1);
    connect(btnPesqLote, &QPushButton::clicked, this, &TfrmCodeBarLote::PesquisaLote);
    connect(new QShortcut(QKeySequence(u"Ctrl+L"_s), this), &QShortcut::activated, this,
            &TfrmCodeBarLote::PesquisaLote);
    connect(btnContinuar, &QPushButton::clicked, this, &TfrmCodeBarLote::ContinuarRecebimento);
    return pnlLoteAberto;
}

// Shows the panel of the chosen process. Moving to the open-lot side also confirms the branch in
// the combo and clears the composition, lot number and receipts, so that side starts empty.
void TfrmCodeBarLote::aplicaProcesso()
{
    const bool novo = rbNovoLote->isChecked();
    pnlFornecedor->setVisible(novo);
    pnlLoteAberto->setVisible(!novo);
    if (!novo) {
        ConfirmaFilial();
        grdComposicao->setRowCount(0);
        lote_.clear();
        edtLote->clear();
        grdRecebimentos->setRowCount(0);
    }
}

// Stores the chosen branch and locks the combo, so the branch shown cannot drift from filial_
// while orders are being composed. An item without data gives 0, which counts as unconfirmed.
void TfrmCodeBarLote::ConfirmaFilial()
{
    filial_ = cbFilial->currentData().toInt();
    cbFilial->setEnabled(false);
}

// Releases the branch for another choice. The composition is emptied with it, so rows composed
// under one branch are not saved under the next.
void TfrmCodeBarLote::AlteraFilial()
{
    // Composed orders are not flagged yet: dropping the composition frees them as they are.
    if (grdComposicao->rowCount() > 0 &&
        !ConfirmacaoSistema(u"Se prosseguir perderá os pedidos já compostos para o lote. Deseja continuar ?"_s,
                            u"N"_s))
        return;
    grdComposicao->setRowCount(0);
    grdPedidos->setRowCount(0);
    filial_ = 0;
    cbFilial->setEnabled(true);
}

int TfrmCodeBarLote::fornecedor() const
{
    return edtFornecedor->text().trimmed().toInt();
}

// Lets one document of the lot have a supplier other than the default. Declining the question, or
// coming back with an empty or inactive list, returns padrao unchanged. AdicionaPedido and
// DocumentoSemPedido pass the supplier in the field as the default; CopiaPedido passes the one on
// the copied row.
int TfrmCodeBarLote::fornecedorDaLinha(int padrao)
{
    if (!ConfirmacaoSistema(u"Deseja alterar o fornecedor ?"_s, u"N"_s))
        return padrao;
    app::PreparaListaFornecedores(fornecedores_, db::currentCompany());
    stock::TF_consForn consulta(fornecedores_, this);
    consulta.exec();
    if (fornecedores_.Active() && !fornecedores_.IsEmpty())
        return fornecedores_.FieldByName(u"COD_FORN"_s).AsInteger();
    return padrao;
}

// Confirming locks the field, so the code that fornecedor() reads stays the confirmed one. A blank
// field is ignored.
void TfrmCodeBarLote::ConfirmaFornecedor()
{
    if (edtFornecedor->text().trimmed().isEmpty())
        return;
    fornecedorConfirmado_ = true;
    edtFornecedor->setReadOnly(true);
}

// Searches the supplier's purchase orders, checking branch, supplier and confirmation in that
// order so the user gets one message at a time.
void TfrmCodeBarLote::PesquisaPedidos()
{
    if (filial_ == 0)
        return MensagemSistema(u"Confirme a Filial"_s, u"I"_s);
    if (edtFornecedor->text().trimmed().isEmpty())
        return MensagemSistema(u"Informe o Fornecedor!"_s, u"I"_s);
    if (!fornecedorConfirmado_)
        return MensagemSistema(u"Confirme o Fornecedor!"_s, u"I"_s);
    // Gathers the orders already in the composition to pass to the search. Rows for documents
    // without an order hold 0 and are skipped; an order that was copied appears once per row.
    QList<int> compostos;
    for (int r = 0; r < grdComposicao->rowCount(); ++r)
        if (const int p = grdComposicao->item(r, cPedido)->data(Qt::UserRole).toInt(); p > 0)
            compostos << p;
    const QString pedido = edtPedido->text().trimmed();
    try {
        // A blank order field is passed as no number at all, which differs from 0, the value a
        // text that is not a number would give.
        pedidos_ = PedidosCompraParaLote(db_, db::currentCompany(), fornecedor(),
                                         pedido.isEmpty() ? std::nullopt : std::optional(pedido.toInt()),
                                         dtInicial->date(), dtFinal->date(), compostos);
    } catch (const std::exception &e) {
        return MensagemSistema(u"Erro na pesquisa de pedidos de compra. Msg Org: "_s + errorMessage(e), u"E"_s);
    }
    // The grid is filled from pedidos_ in the same step that follows the search, since
    // AdicionaPedido uses the grid row as an index into it.
    PreencheGradeCodeBar(grdPedidos, colunasPedidos(), pedidos_);
}

// Appends one document to the composition. All seven cells get an item, even the blank ones,
// because composicao, CopiaPedido and PesquisaPedidos use item() without testing for null.
void TfrmCodeBarLote::acrescentaComposicao(const DocumentoLote &d, int itens, double peso)
{
    const int r = grdComposicao->rowCount();
    grdComposicao->insertRow(r);
    auto *pedido = fixo(d.pedCompra > 0 ? QString::number(d.pedCompra) : QString(), true);
    // The cell is blank for a document without an order, so the number is also kept as item data,
    // where 0 can be told apart and read back.
    pedido->setData(Qt::UserRole, d.pedCompra);
    // condNf has no visible column; it rides on the order cell under the next role, where
    // composicao picks it up.
    pedido->setData(Qt::UserRole + 1, d.condNf);
    grdComposicao->setItem(r, cPedido, pedido);
    grdComposicao->setItem(r, cItens, fixo(QString::number(itens), true));
    grdComposicao->setItem(r, cPeso, fixo(TextoQuantidadeCodeBar(peso), true));
    auto *forn = fixo(QString::number(d.codForn), true);
    forn->setData(Qt::UserRole, d.codForn);
    grdComposicao->setItem(r, cFornecedor, forn);
    grdComposicao->setItem(r, cDocumento, new QTableWidgetItem());
    grdComposicao->setItem(r, cSerie, new QTableWidgetItem());
    grdComposicao->setItem(r, cLoteForn, new QTableWidgetItem());
    // Puts the cursor on the document number, the first cell the user has to type.
    grdComposicao->setCurrentCell(r, cDocumento);
}

// Moves the selected order into the composition with its item count and gross weight.
void TfrmCodeBarLote::AdicionaPedido()
{
    if (filial_ == 0)
        return MensagemSistema(u"Confirme a Filial"_s, u"I"_s);
    const int r = grdPedidos->currentRow();
    if (r < 0 || r >= pedidos_.size())
        return;
    DocumentoLote d;
    d.pedCompra = pedidos_.value(r, u"COD_PED"_s).toInt();
    d.codForn = fornecedorDaLinha(fornecedor());
    acrescentaComposicao(d, pedidos_.value(r, u"QTD_ITENS"_s).toInt(), pedidos_.value(r, u"PESO_BRUTO"_s).toDouble());
    // Runs after the row is added, so the new search already receives this order among the
    // composed ones. It also replaces pedidos_, so the order's values have to be read before it.
    PesquisaPedidos();
}

// Takes the selected row out of the composition and searches again, so the list reflects the
// order's release.
void TfrmCodeBarLote::RemovePedido()
{
    const int r = grdComposicao->currentRow();
    if (r < 0)
        return;
    grdComposicao->removeRow(r);
    // Without a confirmed supplier the search would stop with a message, which has no place after
    // a plain removal.
    if (fornecedorConfirmado_)
        PesquisaPedidos();
}

// Adds a second row for the same order, for goods that come under more than one document. The copy
// is marked "C" in condNf, and its document, series and supplier lot start blank.
void TfrmCodeBarLote::CopiaPedido()
{
    const int r = grdComposicao->currentRow();
    if (r < 0)
        return;
    DocumentoLote d;
    d.pedCompra = grdComposicao->item(r, cPedido)->data(Qt::UserRole).toInt();
    d.codForn = fornecedorDaLinha(grdComposicao->item(r, cFornecedor)->data(Qt::UserRole).toInt());
    d.condNf = u"C"_s;
    // The weight is read back from its displayed text: the dots go first, then the comma becomes
    // the decimal point. "1.234,5" turns into "1234,5", then "1234.5". Swapping the two steps
    // would remove the decimal point as well.
    acrescentaComposicao(d, grdComposicao->item(r, cItens)->text().toInt(),
                         grdComposicao->item(r, cPeso)->text().remove(u'.').replace(u',', u'.').toDouble());
}

// Adds a document that has no purchase order. pedCompra is not set here, and item count and weight
// are 0; the supplier is the one in the field unless the user picks another.
void TfrmCodeBarLote::DocumentoSemPedido()
{
    if (filial_ == 0)
        return MensagemSistema(u"Confirme a Filial"_s, u"I"_s);
    DocumentoLote d;
    d.codForn = fornecedorDaLinha(fornecedor());
    acrescentaComposicao(d, 0, 0);
}

// Reads the grid back into documents, in row order. Order, supplier and condNf come from item
// data, the typed fields from the cell text. A document number that is blank or not a whole number
// becomes 0, so "12A" is read as 0.
QList<DocumentoLote> TfrmCodeBarLote::composicao() const
{
    QList<DocumentoLote> lista;
    for (int r = 0; r < grdComposicao->rowCount(); ++r) {
        DocumentoLote d;
        d.pedCompra = grdComposicao->item(r, cPedido)->data(Qt::UserRole).toInt();
        d.condNf = grdComposicao->item(r, cPedido)->data(Qt::UserRole + 1).toString();
        d.codForn = grdComposicao->item(r, cFornecedor)->data(Qt::UserRole).toInt();
        d.nf = grdComposicao->item(r, cDocumento)->text().trimmed().toInt();
        d.serie = grdComposicao->item(r, cSerie)->text().trimmed();
        d.loteForn = grdComposicao->item(r, cLoteForn)->text().trimmed();
        lista << d;
    }
    return lista;
}

// Checks, saves and announces the new lot. Every early return leaves the composition in the grid,
// so the user can correct it and try again.
void TfrmCodeBarLote::Avancar()
{
    if (filial_ == 0)
        return MensagemSistema(u"Confirme a Filial"_s, u"I"_s);
    // The supplier may be left blank, for a lot made of loose documents, but a typed one must be
    // confirmed before it counts.
    if (!edtFornecedor->text().trimmed().isEmpty() && !fornecedorConfirmado_)
        return MensagemSistema(u"Confirme o Fornecedor!"_s, u"I"_s);
    GravacaoLote g;
    g.empresa = db::currentCompany();
    g.filial = filial_;
    // With no confirmed supplier the field keeps the default of GravacaoLote.
    if (fornecedorConfirmado_)
        g.fornecedor = fornecedor();
    g.composicao = composicao();
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    g.usuarioNome = u.name;
    // Asked before the save, so a composition that breaks a rule is turned away without a write
    // being tried.
    const QString recusa = RecusaAvancoLote(db_, g);
    if (!recusa.isEmpty())
        return MensagemSistema(recusa, u"I"_s);
    const ResultadoLote r = GravaLoteRecebimento(db_, g);
    // The save can refuse on its own account too, so its answer is read even though the earlier
    // check passed.
    if (!r.recusa.isEmpty())
        return MensagemSistema(r.recusa, u"I"_s);
    if (!r.falha.isEmpty()) {
        // Written after the rollback, so the file tells what the database refused.
        app::GravaLogCodeBar(r.falha, r.loteTentado, u.name);
        return;
    }
    // Reached after a successful save, so listeners of avancou receive a lot that exists.
    lote_ = r.codLote;
    Q_EMIT avancou(lote_, filial_);
}

// Lets the user pick a lot in a modal search and shows its receipts. Leaving without a choice
// clears the earlier lot, so ContinuarRecebimento cannot go on with one no longer shown.
void TfrmCodeBarLote::PesquisaLote()
{
    TfrmCodeBarPesqLote pesquisa(db_, false, this);
    pesquisa.exec();
    const std::optional<TfrmCodeBarPesqLote::Escolha> escolha = pesquisa.LoteSelecionado();
    if (!escolha) {
        lote_.clear();
        edtLote->clear();
        grdRecebimentos->setRowCount(0);
        return;
    }
    lote_ = escolha->codLote;
    // The lot's own branch replaces the confirmed one, because the receipts are looked up by
    // company, branch and lot, and avancou passes the same pair on.
    filial_ = escolha->filial;
    edtLote->setText(lote_);
    PreencheGradeCodeBar(grdRecebimentos, colunasRecebimentos(),
                         RecebimentosDoLote(db_, db::currentCompany(), filial_, lote_));
}

// Goes on with the lot picked in PesquisaLote. Nothing is written here; the signal carries the lot
// and branch to whoever listens.
void TfrmCodeBarLote::ContinuarRecebimento()
{
    if (lote_.isEmpty()) {
        MensagemSistema(u"Lote não informado!"_s, u"I"_s);
        btnPesqLote->setFocus();
        return;
    }
    Q_EMIT avancou(lote_, filial_);
}

} // namespace tarvo::barcode
