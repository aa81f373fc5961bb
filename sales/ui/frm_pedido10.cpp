/*
 * Adds a batch editor to the variant 4 order window and lets the item, the save and the closing
 * through only when their batch checks pass. The batches sit in dm_.tbLoteMed, which belongs to
 * the data module and not to the window; a stored order's rows are read into it once and later
 * edits stay in memory. The edit boxes are not bound to the dataset: mostraLote copies the current
 * row out to them and btnSalvarLoteClick copies them back and posts. The batch buttons need the
 * order item itself in edit or insert. The overridden handlers run their batch checks first and
 * call the variant 4 handler only if these pass.
 */
#include "sales/ui/frm_pedido10.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/tarvo_application.h"
#include "sales/gravacao_pedido.h"
#include "sales/item_pedido.h"
#include "sales/lista_pedidos.h"
#include "sales/lotes_medicamento_pedido.h"
#include "sales/tdm_venda.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// Insert counts as editing too, so a batch or item not yet posted for the first time is handled
// like one being changed.
bool emEdicao(const db::Dataset &d)
{
    return d.State() == db::DatasetState::Edit || d.State() == db::DatasetState::Insert;
}

QString formatoNumero(double valor)
{
    return formatFloat(valor, 3);
}

} // namespace

Tfrm_pedido10::Tfrm_pedido10(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent)
    : Tfrm_pedido4(dm, lista, parent)
{
    setObjectName(u"Tfrm_pedido10"_s);

    auto *grupo = new QGroupBox(u"Lotes"_s, this);
    grupo->setObjectName(u"grbLotes"_s);
    auto *linha = new QHBoxLayout(grupo);
    linha->setContentsMargins(6, 2, 6, 4);
    auto *campos = new QGridLayout;
    campos->setVerticalSpacing(2);
    edtLote = new QLineEdit(grupo);
    edtLote->setObjectName(u"edtLote"_s);
    edtLote->setMaxLength(20);
    edtQtdLote = new QLineEdit(grupo);
    edtQtdLote->setObjectName(u"edtQtdLote"_s);
    edtQtdLote->setAlignment(Qt::AlignRight);
    // Accepts digits and dots in no fixed arrangement, then an optional comma with up to three
    // decimals: "1.250,500" and "12,5" pass, "12,5000" does not. An empty box passes as well, so
    // btnSalvarLoteClick still has to cope with text that gives no number.
    edtQtdLote->setValidator(new QRegularExpressionValidator(
        QRegularExpression(u"[0-9.]*(,[0-9]{0,3})?"_s), edtQtdLote));
    const auto data = [grupo](const char *nome) {
        auto *d = new QDateEdit(grupo);
        d->setObjectName(QString::fromLatin1(nome));
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
        return d;
    };
    dtpFabricacao = data("dtpFabricacao");
    dtpValidade = data("dtpValidade");
    const auto rotulo = [grupo](const QString &texto, QWidget *campo) {
        auto *l = new QLabel(texto, grupo);
        l->setBuddy(campo);
        return l;
    };
    campos->addWidget(rotulo(u"Lote"_s, edtLote), 0, 0);
    campos->addWidget(rotulo(u"Quantidade"_s, edtQtdLote), 0, 1);
    campos->addWidget(rotulo(u"Dt. Fabricação"_s, dtpFabricacao), 0, 2);
    campos->addWidget(rotulo(u"Dt. Validade"_s, dtpValidade), 0, 3);
    campos->addWidget(edtLote, 1, 0);
    campos->addWidget(edtQtdLote, 1, 1);
    campos->addWidget(dtpFabricacao, 1, 2);
    campos->addWidget(dtpValidade, 1, 3);
    auto *botoes = new QHBoxLayout;
    const auto botao = [grupo, botoes](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, grupo);
        b->setObjectName(QString::fromLatin1(nome));
        // Without this a QPushButton in a dialog is an auto-default button, and Enter in one of
        // the boxes could press it.
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    btnNovoLote = botao("btnNovoLote", u"Novo"_s);
    btnAlterarLote = botao("btnAlterarLote", u"Alterar"_s);
    btnSalvarLote = botao("btnSalvarLote", u"Salvar"_s);
    btnExcluirLote = botao("btnExcluirLote", u"Excluir"_s);
    botoes->addStretch();
    campos->addLayout(botoes, 2, 0, 1, 4);
    campos->setRowStretch(3, 1);
    linha->addLayout(campos);
    grdLotes = new QTableView(grupo);
    grdLotes->setObjectName(u"grdLotes"_s);
    // A few lots at a time: the window must fit a 1280×720 screen under its header.
    grdLotes->setMinimumHeight(48);
    grdLotes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLotes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLotes->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLotes->verticalHeader()->setVisible(false);
    grdLotes->verticalHeader()->setDefaultSectionSize(20);
    grdLotes->setMaximumHeight(100);
    grdLotes->horizontalHeader()->setStretchLastSection(true);
    // The model starts with no dataset; preparaGradeLotes attaches tbLoteMed once it is open and
    // its fields are set up.
    lotesModel_ = new db::DatasetModel(nullptr, this);
    grdLotes->setModel(lotesModel_);
    linha->addWidget(grdLotes, 1);
    // Below the product area, beside the item being keyed.
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, grupo);

    connect(btnNovoLote, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnNovoLoteClick(); }); });
    connect(btnAlterarLote, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAlterarLoteClick(); }); });
    connect(btnSalvarLote, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnSalvarLoteClick(); }); });
    connect(btnExcluirLote, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnExcluirLoteClick(); }); });
    // The dataset's cursor follows the click only in Browse. While a batch is being inserted or
    // changed, a click on another row must not move the dataset away from the record the edit
    // boxes belong to.
    connect(grdLotes, &QTableView::clicked, this, [this](const QModelIndex &index) {
        ui::guarded([this, index] {
            if (dm_.tbLoteMed.State() == db::DatasetState::Browse)
                lotesModel_->setCurrentRow(index.row());
        });
    });
    // Batches left from an order keyed before are not this order's: they are read again.
    if (dm.tbLoteMed.Active())
        dm.tbLoteMed.Close();
    // AbreLotesPedido returns at once when the dataset is open, so the close just before is what
    // makes it read this order's batches.
    AbreLotesPedido();
}

Tfrm_pedido10::~Tfrm_pedido10()
{
    // The dataset lives in the data module and the model is a child of this window, so the link is
    // cut here, before the model is destroyed with the other children.
    lotesModel_->setDataset(nullptr);
}

// Sets the titles, visibility and formats of the batch columns. The model is detached while the
// fields change and attached again afterwards, so the grid picks up the finished setup. With the
// dataset closed, the grid is left without one.
void Tfrm_pedido10::preparaGradeLotes()
{
    db::Dataset &lotes = dm_.tbLoteMed;
    lotesModel_->setDataset(nullptr);
    if (!lotes.Active())
        return;
    static const QMap<QString, QString> titulos = {
        {u"LOTE"_s, u"Lote"_s},
        {u"QTD"_s, u"Quantidade"_s},
        {u"DT_FABRIC"_s, u"Dt. Fabricação"_s},
        {u"DT_VALIDADE"_s, u"Dt. Validade"_s},
        {u"VR_PMC"_s, u"Valor PMC"_s},
    };
    for (int i = 0; i < lotes.FieldCount(); ++i) {
        db::Field &f = lotes.Fields(i);
        const QString nome = f.FieldName().toUpper();
        // Fields missing from the title map, such as COD_EMP, ITEM and SEQ, are hidden but stay in
        // the dataset, where they tie the batch to its order and item.
        f.SetVisible(titulos.contains(nome));
        if (titulos.contains(nome))
            f.SetDisplayLabel(titulos.value(nome));
    }
    lotes.FieldByName(u"QTD"_s).SetDisplayFormat(u"0.000"_s);
    lotes.FieldByName(u"VR_PMC"_s).SetDisplayFormat(u"0.00"_s);
    lotes.FieldByName(u"DT_FABRIC"_s).SetDisplayFormat(u"dd/mm/yyyy"_s);
    lotes.FieldByName(u"DT_VALIDADE"_s).SetDisplayFormat(u"dd/mm/yyyy"_s);
    lotesModel_->setDataset(&lotes);
    for (int c = 0; c < 4; ++c)
        grdLotes->setColumnWidth(c, 110);
}

// Opens the batch dataset if it is closed and, for a stored order, fills it from the database.
// Calling it again is cheap and keeps unsaved batches, because an open dataset is left alone. A
// new order, or one without a number, starts with an empty list.
void Tfrm_pedido10::AbreLotesPedido()
{
    db::Dataset &lotes = dm_.tbLoteMed;
    if (lotes.Active())
        return;
    lotes.CreateDataSet();
    const db::Dataset &pedido = dm_.tbPedido;
    const int numero = pedido.Active() ? pedido.FieldByName(u"COD_PED"_s).AsInteger() : 0;
    if (numero > 0 && !lista_.NovoPedido()) {
        // The stored batches were checked when they were keyed.
        const db::Dataset::Handler verifica = lotes.BeforePost;
        lotes.BeforePost = nullptr;
        lotes.DisableControls();
        // The guard puts the BeforePost check and the control updates back even if the query or a
        // Post throws. Otherwise batches keyed later would be posted unchecked.
        const auto restaura = qScopeGuard([&] {
            lotes.BeforePost = verifica;
            lotes.EnableControls();
        });
        QSqlQuery q = dm_.Connection().exec(
            u"SELECT COD_EMP, COD_PED, ITEM, SEQ, COD_PROD, LOTE, QTD, DT_FABRIC, DT_VALIDADE,"
            " VR_PMC FROM PV_PED_ITEM_LOTE_MED WHERE COD_EMP = ? AND COD_PED = ?"
            " ORDER BY ITEM, SEQ"_s,
            {db::currentCompany(), numero});
        while (q.next()) {
            lotes.Append();
            for (const char *nome : {"COD_EMP", "COD_PED", "ITEM", "SEQ", "COD_PROD", "LOTE", "QTD",
                                     "DT_FABRIC", "DT_VALIDADE", "VR_PMC"})
                lotes.FieldByName(QString::fromLatin1(nome))
                    .SetValue(q.value(QString::fromLatin1(nome)));
            lotes.Post();
        }
    }
    preparaGradeLotes();
}

// Copies the current batch into the edit boxes. With no batch, or with one just being inserted,
// the text boxes are blank and both dates show the database server's current date; a null date in
// a stored batch shows that date too.
void Tfrm_pedido10::mostraLote()
{
    db::Dataset &lotes = dm_.tbLoteMed;
    const QDate hoje = db::DataServidor(dm_.Connection()).date();
    const bool vazio =
        !lotes.Active() || lotes.IsEmpty() || lotes.State() == db::DatasetState::Insert;
    edtLote->setText(vazio ? QString() : lotes.FieldByName(u"LOTE"_s).AsString().trimmed());
    edtQtdLote->setText(vazio ? QString() : formatoNumero(lotes.FieldByName(u"QTD"_s).AsFloat()));
    const auto data = [&](const char *campo) {
        const db::Field &f = lotes.FieldByName(QString::fromLatin1(campo));
        return vazio || f.IsNull() ? hoje : f.AsDateTime().date();
    };
    dtpFabricacao->setDate(data("DT_FABRIC"));
    dtpValidade->setDate(data("DT_VALIDADE"));
}

// Starts a batch for the item being edited. VerificaNovoLote may refuse with a message, and then
// the dataset is not touched.
void Tfrm_pedido10::btnNovoLoteClick()
{
    if (!itemEmEdicao())
        return;
    const ItemPedido item = itemAtual();
    const QString recusa = VerificaNovoLote(item);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return;
    }
    AbreLotesPedido();
    db::Dataset &lotes = dm_.tbLoteMed;
    lotes.CheckBrowseMode();
    // The record count is taken before Append, so it covers the batches already there and not the
    // new one.
    const NovoLoteMedicamento novo =
        NovoLoteItem(item, dm_.tbPedido.FieldByName(u"COD_PED"_s).AsInteger(), lotes.RecordCount());
    lotes.Append();
    // Only the keys, the sequence and the consumer price are filled in here. LOTE, QTD and the two
    // dates reach the record when btnSalvarLoteClick copies the boxes.
    lotes.FieldByName(u"COD_EMP"_s).SetValue(novo.COD_EMP);
    lotes.FieldByName(u"COD_PED"_s).SetValue(novo.COD_PED);
    lotes.FieldByName(u"ITEM"_s).SetValue(novo.ITEM);
    lotes.FieldByName(u"COD_PROD"_s).SetValue(novo.COD_PROD);
    lotes.FieldByName(u"SEQ"_s).SetValue(novo.SEQ);
    lotes.FieldByName(u"VR_PMC"_s).SetValue(novo.VR_PMC);
    mostraLote();
    edtLote->setFocus();
}

// Works only from Browse, so a batch already being inserted or changed is not started over and
// what was typed in the boxes is kept.
void Tfrm_pedido10::btnAlterarLoteClick()
{
    db::Dataset &lotes = dm_.tbLoteMed;
    if (!itemEmEdicao() || !lotes.Active() || lotes.IsEmpty() ||
        lotes.State() != db::DatasetState::Browse)
        return;
    lotes.Edit();
    mostraLote();
    edtLote->setFocus();
}

// Copies the boxes into the open batch and posts it. It does nothing unless btnNovoLoteClick or
// btnAlterarLoteClick has put the batch in insert or edit.
void Tfrm_pedido10::btnSalvarLoteClick()
{
    db::Dataset &lotes = dm_.tbLoteMed;
    if (!itemEmEdicao() || !lotes.Active() || !emEdicao(lotes))
        return;
    lotes.FieldByName(u"LOTE"_s).SetValue(edtLote->text().trimmed());
    double qtd = 0;
    try {
        qtd = TextoParaValor(edtQtdLote->text().trimmed());
    } catch (const std::exception &) {
        qtd = 0; // refused by the batch check below
    }
    lotes.FieldByName(u"QTD"_s).SetValue(qtd);
    // The pickers hold only a date, so the time is fixed at midnight.
    lotes.FieldByName(u"DT_FABRIC"_s).SetValue(QDateTime(dtpFabricacao->date(), QTime(0, 0)));
    lotes.FieldByName(u"DT_VALIDADE"_s).SetValue(QDateTime(dtpValidade->date(), QTime(0, 0)));
    // Only AbortError, the refusal raised by the post, is absorbed here; other exceptions leave
    // the method. On a refusal mostraLote is skipped, so the typed values stay in the boxes for
    // correction.
    try {
        lotes.Post();
    } catch (const db::AbortError &) {
        return; // refused with its message: the batch stays in edit
    }
    mostraLote();
}

void Tfrm_pedido10::btnExcluirLoteClick()
{
    db::Dataset &lotes = dm_.tbLoteMed;
    if (!itemEmEdicao() || !lotes.Active() || lotes.IsEmpty() ||
        lotes.FieldByName(u"VR_PMC"_s).IsNull())
        return;
    if (!ConfirmacaoSistema(u"Confirma exclusão do Lote?"_s, u"N"_s))
        return;
    lotes.Delete();
    // The boxes still show the deleted batch, so they are refilled from whatever row is now
    // current, or blanked if none is left.
    mostraLote();
}

// The percentage is copied only for a new item and only when it is above zero. An item already
// stored keeps the PERC_PMC it was saved with, even if the product's has changed since.
void Tfrm_pedido10::DBEdit3Exit(QWidget *destino)
{
    Tfrm_pedido4::DBEdit3Exit(destino);
    // The medicine's consumer price percentage comes with the product.
    if (itemNovo() && produto_ && produto_->PERC_PMC > 0)
        dm_.tbPed_item.FieldByName(u"PERC_PMC"_s).SetValue(produto_->PERC_PMC);
}

// A batch left half keyed is cancelled first, so it does not count towards the item's batches. If
// the check then fails, the variant 4 handler is not called and the focus goes to DBEdit5.
void Tfrm_pedido10::BitBtn1Click()
{
    db::Dataset &lotes = dm_.tbLoteMed;
    if (lotes.Active() && emEdicao(lotes))
        lotes.Cancel();
    if (!ValidaLotesItem(itemAtual(), lotes.Active() ? lotes.RecordCount() : 0)) {
        BitBtn1->setEnabled(false);
        DBEdit5->setFocus();
        return;
    }
    Tfrm_pedido4::BitBtn1Click();
}

// Checks the batches of the whole order before it is saved or closed. Without an open item dataset
// there is nothing to check and the order passes.
bool Tfrm_pedido10::lotesPedidoValidos()
{
    db::Dataset &items = dm_.tbPed_item;
    db::Dataset &lotes = dm_.tbLoteMed;
    if (!items.Active())
        return true;
    // As the save's checks do, an item left open is dropped, never posted unchecked.
    if (emEdicao(items))
        items.Cancel();
    AbreLotesPedido();
    QMap<int, int> porItem;
    const db::Bookmark marca = items.GetBookmark();
    // The batch count is read again on each item row, which relies on tbLoteMed showing just the
    // current item's batches. With two batches on item 1 and none on item 2 the map becomes {1: 2,
    // 2: 0}. The bookmark then returns the cursor to the row the user was on.
    for (items.First(); !items.Eof(); items.Next())
        porItem[items.FieldByName(u"ITEM"_s).AsInteger()] = lotes.RecordCount();
    if (items.BookmarkValid(marca))
        items.GotoBookmark(marca);
    return ValidaLotesPedido(ItensDoPedido(items),
                             [&porItem](int item) { return porItem.value(item); });
}

// The check comes before the inherited save, so a refused order is not written at all.
// bbFinalizaClick follows the same order.
void Tfrm_pedido10::bbSalvarClick()
{
    if (!lotesPedidoValidos())
        return;
    Tfrm_pedido4::bbSalvarClick();
}

void Tfrm_pedido10::bbFinalizaClick()
{
    if (!lotesPedidoValidos())
        return;
    Tfrm_pedido4::bbFinalizaClick();
}

void Tfrm_pedido10::FormShow()
{
    Tfrm_pedido4::FormShow();
    // Does nothing if the batches opened by the constructor are still open; it reads them only if
    // they have been closed in the meantime.
    AbreLotesPedido();
    mostraLote();
}

void Tfrm_pedido10::preparaGravacao(ContextoGravacaoPedido &gravacao)
{
    Tfrm_pedido4::preparaGravacao(gravacao);
    // Set after the variant 4 preparation, so nothing done there can overwrite the flag.
    gravacao.variante10 = true;
}

} // namespace tarvo::sales
