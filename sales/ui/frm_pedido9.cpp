/*
 * Records an item's weight as a list of boxes: a weight typed in cedtPesoCX, or a set produced by
 * GeraCaixasPadrao, becomes rows of tbVolumes2, and posting a row adds its weight to the item's
 * QTD. Adding the first box, generating a set and deleting a box therefore start again from a
 * zeroed QTD, and QTD_VOLUMES_IT follows the row count. The item and box datasets live in the
 * shared data module, so the window detaches its grid when destroyed and empties the boxes after a
 * save. eventFilter steers the focus between the box field, the item fields and the save button,
 * and finalising first passes through ValidaCaixasPedido.
 */
#include "sales/ui/frm_pedido9.h"

#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "sales/abertura_pedido.h"
#include "sales/caixas_peso_pedido.h"
#include "sales/gravacao_pedido.h"
#include "sales/lista_pedidos.h"
#include "sales/parametros_venda.h"
#include "sales/regras_pedido.h"
#include "sales/tdm_venda.h"
#include "sales/ui/dialogos_variantes_pedido.h"
#include "sales/ui/frm_peso_por_volume.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// True for a changed record as well as a new one. Most handlers here test it first, because the
// item's fields are written only while its record is open.
bool emEdicao(const db::Dataset &d)
{
    return d.State() == db::DatasetState::Edit || d.State() == db::DatasetState::Insert;
}

} // namespace

Tfrm_pedido9::Tfrm_pedido9(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent)
    : Tfrm_pedido4(dm, lista, parent)
{
    setObjectName(u"Tfrm_pedido9"_s);

    // The quantity is the boxes' total weight.
    for (QLabel *l : grbProdutos->findChildren<QLabel *>())
        if (l->buddy() == DBEdit5)
            l->setText(u"Total KG"_s);

    auto *caixas = new QGroupBox(u"Caixas"_s, this);
    caixas->setObjectName(u"grbCaixas"_s);
    auto *linha = new QHBoxLayout(caixas);
    linha->setContentsMargins(6, 2, 6, 4);
    auto *campos = new QGridLayout;
    campos->setVerticalSpacing(2);
    cedtPesoCX = new QLineEdit(caixas);
    cedtPesoCX->setObjectName(u"cedtPesoCX"_s);
    cedtPesoCX->setAlignment(Qt::AlignRight);
    cedtPesoCX->setMaximumWidth(100);
    // Accepts digits and dots, then optionally a comma with up to three decimals, so "1.234,567"
    // can be typed and "1,2345" cannot. Empty text and stray dots also pass, which is why the
    // handlers still catch a failed conversion.
    cedtPesoCX->setValidator(new QRegularExpressionValidator(
        QRegularExpression(u"[0-9.]*(,[0-9]{0,3})?"_s), cedtPesoCX));
    btnConfCaixa = new QPushButton(u"Kilos"_s, caixas);
    btnConfCaixa->setObjectName(u"btnConfCaixa"_s);
    btnConfCaixa->setAutoDefault(false);
    btnConfCaixa->setToolTip(u"Incluir uma caixa com o peso informado"_s);
    DBEdit17 = new QLineEdit(caixas);
    DBEdit17->setObjectName(u"DBEdit17"_s);
    DBEdit17->setReadOnly(true);
    DBEdit17->setAlignment(Qt::AlignRight);
    DBEdit17->setMaximumWidth(100);
    btnCxPadrao = new QPushButton(u"Caixa Padrão"_s, caixas);
    btnCxPadrao->setObjectName(u"btnCxPadrao"_s);
    btnCxPadrao->setAutoDefault(false);
    auto *lblQuantidade = new QLabel(u"Quantidade"_s, caixas);
    lblQuantidade->setBuddy(cedtPesoCX);
    auto *lblPecas = new QLabel(u"Peças"_s, caixas);
    lblPecas->setBuddy(DBEdit17);
    campos->addWidget(lblQuantidade, 0, 0);
    campos->addWidget(lblPecas, 0, 2);
    campos->addWidget(cedtPesoCX, 1, 0);
    campos->addWidget(btnConfCaixa, 1, 1);
    campos->addWidget(DBEdit17, 1, 2);
    campos->addWidget(btnCxPadrao, 1, 3);
    campos->setRowStretch(2, 1);
    linha->addLayout(campos);
    DBGrid2 = new QTableView(caixas);
    DBGrid2->setObjectName(u"DBGrid2"_s);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid2->verticalHeader()->setVisible(false);
    DBGrid2->verticalHeader()->setDefaultSectionSize(20);
    DBGrid2->setMaximumHeight(96);
    DBGrid2->setMinimumWidth(300);
    DBGrid2->setMaximumWidth(360);
    // The model starts without a dataset; preparaGradeCaixas attaches the boxes once they are open
    // and their columns are set up.
    caixasModel_ = new db::DatasetModel(nullptr, this);
    DBGrid2->setModel(caixasModel_);
    linha->addWidget(DBGrid2);
    linha->addStretch();
    // Below the product area, where the clerk weighs the item's boxes.
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, caixas);

    // Shows the item's box count in the read-only field. It follows QTD_VOLUMES_IT, so the
    // handlers update the field's value and not the widget.
    auto *item = new ui::DatasetEditorBinder(dm.tbPed_item, this);
    item->bindDisplay(DBEdit17, u"QTD_VOLUMES_IT"_s);
    item->load();

    db::Dataset &volumes = dm.tbVolumes2;
    // Boxes left from an order keyed before are not this order's: they are read again.
    if (volumes.Active())
        volumes.Close();
    // The handler stays on the shared dataset after this window closes, so it captures nothing
    // from the window. The test for an existing handler avoids installing it again when the next
    // window opens.
    if (!volumes.OnCalcFields)
        volumes.OnCalcFields = [](db::Dataset &d) {
            d.FieldByName(u"EXCLUI_CX"_s).SetValue(u"..."_s);
        };

    connect(btnConfCaixa, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnConfCaixaClick(); }); });
    connect(btnCxPadrao, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnCxPadraoClick(); }); });
    // The clicked row is made current first, because the deletion works on the dataset's current
    // box. A click outside the EXCLUI_CX column just selects the box.
    connect(DBGrid2, &QTableView::clicked, this, [this](const QModelIndex &index) {
        ui::guarded([this, index] {
            caixasModel_->setCurrentRow(index.row());
            if (index.column() == caixasModel_->columnOf(u"EXCLUI_CX"_s))
                DBGrid2EditButtonClick();
        });
    });
    // These are the widgets whose keys or focus changes eventFilter handles below; a new rule
    // there for another widget needs that widget watched too.
    for (QWidget *w : {static_cast<QWidget *>(cedtPesoCX), static_cast<QWidget *>(BitBtn1),
                       static_cast<QWidget *>(lcbunid), static_cast<QWidget *>(DBEdit6),
                       static_cast<QWidget *>(DBEdit14), static_cast<QWidget *>(DBRadioGroup1),
                       static_cast<QWidget *>(rbCanceladoSim),
                       static_cast<QWidget *>(rbCanceladoNao), static_cast<QWidget *>(dblcboxCpg)})
        w->installEventFilter(this);
}

// The dataset belongs to the data module, so the model lets go of it before the window's children
// are destroyed.
Tfrm_pedido9::~Tfrm_pedido9()
{
    caixasModel_->setDataset(nullptr);
}

bool Tfrm_pedido9::itemCancelado() const
{
    const db::Dataset &items = dm_.tbPed_item;
    return items.Active() && !items.IsEmpty() &&
           items.FieldByName(u"CANCELADO"_s).AsString().trimmed() == u"S"_s;
}

// Does nothing unless the item is open for editing, and expects the boxes to be those of the
// current item.
void Tfrm_pedido9::atualizaQtdVolumes()
{
    db::Dataset &items = dm_.tbPed_item;
    if (emEdicao(items))
        items.FieldByName(u"QTD_VOLUMES_IT"_s).SetValue(dm_.tbVolumes2.RecordCount());
}

// Detaches the model while visibility, labels and format change, then attaches it again so the
// grid picks up the finished set of columns. With the boxes closed, the grid is simply left empty.
void Tfrm_pedido9::preparaGradeCaixas()
{
    db::Dataset &volumes = dm_.tbVolumes2;
    caixasModel_->setDataset(nullptr);
    if (!volumes.Active())
        return;
    for (int i = 0; i < volumes.FieldCount(); ++i) {
        db::Field &f = volumes.Fields(i);
        const QString nome = f.FieldName().toUpper();
        f.SetVisible(nome == u"NUM_CAIXA"_s || nome == u"PESO_CX"_s || nome == u"EXCLUI_CX"_s);
    }
    volumes.FieldByName(u"NUM_CAIXA"_s).SetDisplayLabel(u"Caixa"_s);
    db::Field &peso = volumes.FieldByName(u"PESO_CX"_s);
    peso.SetDisplayLabel(u"Kilos"_s);
    peso.SetDisplayFormat(u"0.000"_s);
    volumes.FieldByName(u"EXCLUI_CX"_s).SetDisplayLabel(u"Excluir"_s);
    caixasModel_->setDataset(&volumes);
    DBGrid2->setColumnWidth(0, 70);
    DBGrid2->setColumnWidth(1, 110);
    DBGrid2->horizontalHeader()->setStretchLastSection(true);
}

// Safe to call repeatedly: once the boxes are open it returns at once, so rows already keyed are
// not reloaded or lost. A saved order reads its boxes from the database, while a new one, or one
// without a number, starts with an empty set.
void Tfrm_pedido9::AbreVolumesPedido()
{
    db::Dataset &volumes = dm_.tbVolumes2;
    if (volumes.Active())
        return;
    const db::Dataset &pedido = dm_.tbPedido;
    const int numero = pedido.Active() ? pedido.FieldByName(u"COD_PED"_s).AsInteger() : 0;
    // The sales:: qualifier is needed, since the plain name would find this member function and
    // hide the free one that reads the boxes.
    if (numero > 0 && !lista_.NovoPedido())
        sales::AbreVolumesPedido(dm_, db::currentCompany(), numero);
    else
        volumes.CreateDataSet();
    preparaGradeCaixas();
}

// Turns the typed weight into one more box of the open item. With no boxes yet, confirming 10,5
// and then 9,25 gives boxes 1 and 2, a QTD of 19.75 and a QTD_VOLUMES_IT of 2. A cancelled item
// takes no boxes.
void Tfrm_pedido9::btnConfCaixaClick()
{
    if (itemCancelado())
        return;
    double peso = 0;
    try {
        peso = TextoParaValor(cedtPesoCX->text().trimmed());
    } catch (const std::exception &) {
        MensagemSistema(u"Quantidade inválida!"_s, u"I"_s);
        cedtPesoCX->setFocus();
        return;
    }
    // Confirming zero is how the clerk says there are no more boxes: nothing is added and the
    // focus goes to the item's save.
    if (peso <= 0) {
        BitBtn1->setFocus();
        return;
    }
    AbreVolumesPedido();
    db::Dataset &items = dm_.tbPed_item;
    if (!emEdicao(items))
        return;
    db::Dataset &volumes = dm_.tbVolumes2;
    const int n = volumes.RecordCount();
    // Before the first box, any quantity already on the item is cleared; otherwise the box's
    // weight would be added on top of it.
    if (n == 0)
        items.FieldByName(u"QTD"_s).SetValue(0);
    volumes.Append();
    volumes.FieldByName(u"COD_PROD"_s).SetValue(items.FieldByName(u"COD_PROD"_s).Value());
    // Numbering by count works because ExcluiCaixaAtual renumbers the remaining boxes from 1
    // without gaps.
    volumes.FieldByName(u"NUM_CAIXA"_s).SetValue(n + 1);
    volumes.FieldByName(u"PESO_CX"_s).SetValue(peso);
    volumes.Post();
    cedtPesoCX->setText(u"0"_s);
    cedtPesoCX->setFocus();
    cedtPesoCX->selectAll();
    atualizaQtdVolumes();
}

// Uses the typed weight directly as the item's quantity, with no box row, when the parameter is
// "N" and the product is billed in multiples. In other cases the weight has to be confirmed as a
// box. Text that cannot be read is ignored here without a message, since btnConfCaixaClick reports
// it.
void Tfrm_pedido9::cedtPesoCXExit()
{
    db::Dataset &items = dm_.tbPed_item;
    if (!emEdicao(items))
        return;
    const QString parametro = ParametrosVenda::le(dm_.Connection()).VALIDA_VOLUME_PESO_PADRAO;
    if (parametro != u"N"_s ||
        !VerificaFatMultiplosProduto(items.FieldByName(u"COD_PROD"_s).AsInteger()))
        return;
    double peso = 0;
    try {
        peso = TextoParaValor(cedtPesoCX->text().trimmed());
    } catch (const std::exception &) {
        return;
    }
    items.FieldByName(u"QTD"_s).SetValue(peso);
    BitBtn1->setFocus();
}

void Tfrm_pedido9::btnCxPadraoClick()
{
    if (!emEdicao(dm_.tbPed_item))
        return;
    ExibeDialogoVariantePedido(new TfrmPesoPorVolume(*this, this));
}

// Replaces the item's boxes with a generated set. The caller must have the item open for editing,
// as the fields are written without a test; btnCxPadraoClick checks this before showing the
// dialog.
void Tfrm_pedido9::GeraCaixasPadrao(int quantidade, double peso)
{
    db::Dataset &items = dm_.tbPed_item;
    db::Dataset &volumes = dm_.tbVolumes2;
    AbreVolumesPedido();
    items.FieldByName(u"QTD"_s).SetValue(0);
    items.FieldByName(u"QTD_VOLUMES_IT"_s).SetValue(0);
    // Keeps the grid from redrawing for each row deleted or added; the guard turns the controls
    // back on even if a post throws.
    volumes.DisableControls();
    const auto mostra = qScopeGuard([&] { volumes.EnableControls(); });
    while (!volumes.IsEmpty()) {
        volumes.First();
        volumes.Delete();
    }
    for (const CaixaItemPedido &c : CaixasPadrao(quantidade, peso)) {
        volumes.Append();
        volumes.FieldByName(u"COD_PROD"_s).SetValue(items.FieldByName(u"COD_PROD"_s).Value());
        volumes.FieldByName(u"NUM_CAIXA"_s).SetValue(c.NUM_CAIXA);
        volumes.FieldByName(u"PESO_CX"_s).SetValue(c.PESO_CX);
        volumes.Post();
    }
    atualizaQtdVolumes();
}

// The save button's state matters too: after Escape on BitBtn1 has disabled it, clicks in the
// delete column remove nothing.
void Tfrm_pedido9::DBGrid2EditButtonClick()
{
    if (emEdicao(dm_.tbPed_item) && BitBtn1->isEnabled())
        ExcluiCaixaAtual();
}

// Deletes the current box, then rebuilds number, weight and count from those left. With boxes of
// 10, 12 and 8 kg, removing the second leaves boxes 1 and 2, a QTD of 18 and a count of 2.
void Tfrm_pedido9::ExcluiCaixaAtual()
{
    db::Dataset &items = dm_.tbPed_item;
    db::Dataset &volumes = dm_.tbVolumes2;
    if (!emEdicao(items) || !volumes.Active() || volumes.IsEmpty())
        return;
    volumes.Delete();
    // Zeroed after the deletion and before the loop, so the total comes purely from the boxes
    // posted again.
    items.FieldByName(u"QTD"_s).SetValue(0);
    // Posting each box again adds its weight back into QTD.
    int numero = 0;
    for (volumes.First(); !volumes.Eof(); volumes.Next()) {
        volumes.Edit();
        volumes.FieldByName(u"NUM_CAIXA"_s).SetValue(++numero);
        volumes.Post();
    }
    // numero ends as the number of boxes left, and is 0 when the last one was deleted.
    items.FieldByName(u"QTD_VOLUMES_IT"_s).SetValue(numero);
}

// Clears the boxes but leaves QTD and QTD_VOLUMES_IT alone; the caller sets the count itself.
void Tfrm_pedido9::ExcluiCaixasItem()
{
    db::Dataset &volumes = dm_.tbVolumes2;
    if (!volumes.Active())
        return;
    while (!volumes.IsEmpty()) {
        volumes.First();
        volumes.Delete();
    }
}

bool Tfrm_pedido9::VerificaFatMultiplosProduto(int produto)
{
    return ProdutoFaturaMultiploUnidAux(dm_.Connection(), produto);
}

// Checks the boxes of the whole order in three steps: collect one entry per item, let the rules
// judge them together, then write the boxes the rules generated. True lets the finalisation go on,
// and an order whose items are not open passes without a check.
bool Tfrm_pedido9::ValidaCaixasPedido()
{
    db::Dataset &items = dm_.tbPed_item;
    db::Dataset &volumes = dm_.tbVolumes2;
    if (!items.Active())
        return true;
    // As the save's checks do, an item left open is dropped, never posted unchecked.
    if (emEdicao(items))
        items.Cancel();
    // Clears the mark of 15 that an earlier refusal leaves on the items.
    items.SetTag(0);
    AbreVolumesPedido();
    const QString parametro = ParametrosVenda::le(dm_.Connection()).VALIDA_VOLUME_PESO_PADRAO;
    QList<ItemCaixasPedido> itens;
    for (items.First(); !items.Eof(); items.Next()) {
        ItemCaixasPedido i;
        i.ITEM = items.FieldByName(u"ITEM"_s).AsInteger();
        i.COD_PROD = items.FieldByName(u"COD_PROD"_s).AsInteger();
        i.cancelado = items.FieldByName(u"CANCELADO"_s).AsString().trimmed() == u"S"_s;
        // The count is read as each item becomes current, which relies on tbVolumes2 following the
        // current item.
        i.caixas = volumes.RecordCount();
        i.PE_QTD = items.FieldByName(u"PE_QTD"_s).AsFloat();
        itens << i;
    }
    const ValidacaoCaixasPedido r =
        sales::ValidaCaixasPedido(itens, parametro, [this](int produto) {
            ProdutoCaixasPedido p = LeProdutoCaixasPedido(dm_.Connection(), produto);
            return p;
        });
    // Generated boxes are written before the result is tested, so they stay on their items even
    // when another item causes a refusal. Locate makes the item current first, so that the
    // deletions and additions reach its own boxes.
    for (const CaixasGeradasItem &g : r.geradas) {
        if (!items.Locate(u"ITEM"_s, g.ITEM))
            continue;
        while (!volumes.IsEmpty()) {
            volumes.First();
            volumes.Delete();
        }
        for (const CaixaItemPedido &c : g.caixas) {
            volumes.Append();
            volumes.FieldByName(u"COD_PROD"_s).SetValue(items.FieldByName(u"COD_PROD"_s).Value());
            volumes.FieldByName(u"NUM_CAIXA"_s).SetValue(c.NUM_CAIXA);
            volumes.FieldByName(u"PESO_CX"_s).SetValue(c.PESO_CX);
            volumes.Post();
        }
        items.Edit();
        items.FieldByName(u"QTD_VOLUMES_IT"_s).SetValue(volumes.RecordCount());
        items.Post();
    }
    items.First();
    // The rules supply the message; the tag of 15 marks the items as refused until the next check
    // clears it.
    if (!r.ok) {
        MensagemSistema(r.mensagem, u"I"_s);
        items.SetTag(15);
        return false;
    }
    return true;
}

// A new item starts with no weight and no boxes, while one reopened for editing keeps its quantity
// and count. In both cases the weight field goes back to zero.
void Tfrm_pedido9::DBEdit4Enter()
{
    Tfrm_pedido4::DBEdit4Enter();
    db::Dataset &items = dm_.tbPed_item;
    if (items.State() == db::DatasetState::Insert) {
        items.FieldByName(u"QTD"_s).SetValue(0);
        items.FieldByName(u"QTD_VOLUMES_IT"_s).SetValue(0);
    }
    if (emEdicao(items))
        cedtPesoCX->setText(u"0"_s);
}

bool Tfrm_pedido9::DBEdit5Exit(QWidget *destino)
{
    // Moving the focus to BitBtn1 below raises a FocusIn that eventFilter would answer by calling
    // this method again; the flag stops that.
    const QScopedValueRollback saindo(saindoQuantidade_, true);
    if (!Tfrm_pedido4::DBEdit5Exit(destino)) {
        // Remembers the refusal, so that the focus handling of BitBtn1 can send the clerk back to
        // the weight field.
        PesoMarcado = true;
        return false;
    }
    if (emEdicao(dm_.tbPed_item))
        BitBtn1->setFocus();
    return true;
}

// Boxes of a cancelled item are removed before the parent's save, while the item is still open and
// its count can be set to zero.
void Tfrm_pedido9::BitBtn1Click()
{
    db::Dataset &items = dm_.tbPed_item;
    // A cancelled item keeps no boxes.
    if (emEdicao(items) && itemCancelado()) {
        items.FieldByName(u"QTD_VOLUMES_IT"_s).SetValue(0);
        ExcluiCaixasItem();
    }
    Tfrm_pedido4::BitBtn1Click();
    cedtPesoCX->clear();
}

void Tfrm_pedido9::bbFinalizaClick()
{
    // A refused check stops here, before the parent finalises anything and with the boxes kept for
    // correction.
    if (!ValidaCaixasPedido())
        return;
    Tfrm_pedido4::bbFinalizaClick();
    descartaCaixasGravadas();
}

void Tfrm_pedido9::bbSalvarClick()
{
    Tfrm_pedido4::bbSalvarClick();
    descartaCaixasGravadas();
}

// The save wrote the boxes; a new order keyed next starts its items without them.
void Tfrm_pedido9::descartaCaixasGravadas()
{
    // An empty or closed item set is taken as the sign that the save went through. If items
    // remain, for example after a refused save, their boxes are kept.
    const db::Dataset &items = dm_.tbPed_item;
    db::Dataset &volumes = dm_.tbVolumes2;
    if (volumes.Active() && (!items.Active() || items.IsEmpty()))
        volumes.EmptyDataSet();
}

// Hides the parent's fields by object name, together with the labels whose buddy they are; a name
// that is not found is skipped. The boxes are opened last, so the grid is ready before the first
// item is keyed.
void Tfrm_pedido9::FormShow()
{
    Tfrm_pedido4::FormShow();
    // The box factor and pack of the parent variants do not apply to weighed goods.
    for (const char *nome : {"lcbfatorund", "dbeFATOR_QTD", "lcbpeund", "dbePEQTD"}) {
        auto *w = findChild<QWidget *>(QString::fromLatin1(nome));
        if (!w)
            continue;
        w->setVisible(false);
        for (QLabel *l : findChildren<QLabel *>())
            if (l->buddy() == w)
                l->setVisible(false);
    }
    AbreVolumesPedido();
}

// Decides where the focus goes next. Returning true swallows a key the parent must not also act
// on, and anything else reaches the parent's filter at the end.
bool Tfrm_pedido9::eventFilter(QObject *watched, QEvent *event)
{
    // Until criado_ is set, and while tratandoItem_ holds, events go straight to the parent, so
    // focus changes made by code at those times do not trigger the rules below.
    if (!tratandoItem_ && criado_) {
        const bool edicao = emEdicao(dm_.tbPed_item);
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
            // Enter moves to the confirm button, so a second Enter can add the box. For a
            // cancelled item, which takes no boxes, it moves to the save button.
            if (watched == cedtPesoCX && enter) {
                (itemCancelado() ? static_cast<QWidget *>(BitBtn1) : btnConfCaixa)->setFocus();
                return true;
            }
            if (watched == BitBtn1 && key == Qt::Key_Escape) {
                BitBtn1->setEnabled(false);
                cedtPesoCX->setFocus();
                return true;
            }
            if (watched == lcbunid && edicao) {
                DBEdit6->setFocus();
                return true;
            }
            if (watched == DBEdit6 && enter && edicao) {
                cedtPesoCX->setFocus();
                return true;
            }
            if (watched == DBEdit14 && enter && dm_.tbPed_item.State() == db::DatasetState::Edit) {
                cedtPesoCX->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn && watched == BitBtn1 && edicao &&
                   !saindoQuantidade_) {
            // Reaching the save button runs the quantity's exit first. If that refuses,
            // PesoMarcado is set, then cleared here, and the focus returns to the weight field
            // unless the item is cancelled.
            DBEdit5Exit(nullptr);
            if (PesoMarcado) {
                PesoMarcado = false;
                if (!itemCancelado())
                    cedtPesoCX->setFocus();
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Qt has already switched focusWidget to the new holder when FocusOut arrives, so
            // destino is where the focus is going. It is null when no widget of the application
            // takes it.
            QWidget *destino = QApplication::focusWidget();
            if (watched == cedtPesoCX)
                cedtPesoCXExit();
            else if (watched == DBEdit14 && destino != cedtPesoCX)
                dbeLstPrc->setFocus();
            else if ((watched == rbCanceladoSim || watched == rbCanceladoNao) &&
                     destino != rbCanceladoSim && destino != rbCanceladoNao)
                DBEdit14->setFocus();
            else if (watched == dblcboxCpg)
                DBEdit3->setFocus();
        }
    }
    return Tfrm_pedido4::eventFilter(watched, event);
}

void Tfrm_pedido9::preparaGravacao(ContextoGravacaoPedido &gravacao)
{
    Tfrm_pedido4::preparaGravacao(gravacao);
    // Set after the parent has filled the context, so this variant's mark is the last one written.
    gravacao.variante9 = true;
}

} // namespace tarvo::sales
