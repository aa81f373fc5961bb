// Variants 3 and 4 of the order entry window: the boxes and packs of each item, the customer's
// price per box, keying by boxes within the product's tolerance, the order's vehicle and release
// type, and the returns the customer may set against the order.

#include "sales/ui/variantes_pedido.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "sales/devolucoes_vinculadas.h"
#include "sales/gravacao_pedido.h"
#include "sales/lista_pedidos.h"
#include "sales/parametros_venda.h"
#include "sales/tdm_venda.h"
#include "sales/ui/frm_escolha_opc_auto_por_vb.h"
#include "sales/ui/frm_ped_descto.h"
#include "sales/vinculo_devolucoes_pedido.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// Finds the caption of a field through the buddy link, looking only at labels that share the
// field's parent. A null field, a field without a parent or one whose caption has no buddy gives
// nullptr, so callers test the result before hiding or renaming the label.
QLabel *rotuloDe(QWidget *campo)
{
    if (!campo || !campo->parentWidget())
        return nullptr;
    for (QLabel *l : campo->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (l->buddy() == campo)
            return l;
    return nullptr;
}

// True for a key press of either Enter key, main or keypad. The event type is tested first because
// the cast to QKeyEvent is valid only for key events.
bool enter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The units of the company, code and description, keyed by code.
void preencheUnidades(db::Database &db, QComboBox *combo)
{
    combo->clear();
    QSqlQuery q = db.exec(
        u"SELECT COD_UNID, DESCRICAO FROM CE_UNIDADES WHERE COD_EMP = ? ORDER BY COD_UNID"_s,
        {db::currentCompany()});
    while (q.next()) {
        const QString codigo = q.value(0).toString().trimmed();
        const QString descricao = q.value(1).toString().trimmed();
        // The item's data is the code alone, whatever the text shows: code CX with description
        // Caixa reads "CX - Caixa" and carries "CX", while a blank description leaves just "CX".
        combo->addItem(descricao.isEmpty() ? codigo : codigo + u" - "_s + descricao, codigo);
    }
}

// The returns button's two pictures: a return arrow on a light and on a warning background.
QIcon iconeDevolucao(const QColor &fundo)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fundo);
    p.setPen(QColor(90, 90, 90));
    p.drawRoundedRect(QRectF(1, 1, 18, 18), 4, 4);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    // Qt measures arcs in sixteenths of a degree, with negative spans running clockwise. The
    // stroke starts at the top, sweeps 240 degrees through the right and the bottom, and ends at
    // the lower left, by the arrowhead drawn next.
    p.drawArc(QRectF(5, 5, 10, 9), 90 * 16, -240 * 16);
    p.drawLine(QPointF(5, 9), QPointF(8, 6));
    p.drawLine(QPointF(5, 9), QPointF(8, 12));
    return QIcon(pixmap);
}

} // namespace

// ---------------------------------------------------------------- variant 3

Tfrm_pedido3::Tfrm_pedido3(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent)
    : Tfrm_pedido2(dm, lista, parent)
{
    setObjectName(u"Tfrm_pedido3"_s);
    // The cast yields null when the group's layout is not a grid. The new fields are still created
    // and bound in that case, since later code uses them unconditionally; only their placement is
    // skipped.
    auto *grid = qobject_cast<QGridLayout *>(grbProdutos->layout());
    const auto numero = [this](const char *nome) {
        auto *e = new QLineEdit(grbProdutos);
        e->setObjectName(QString::fromLatin1(nome));
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(80);
        e->setMaximumWidth(100);
        // The window filters the field's events so that eventFilter can turn Enter into a move to
        // the next field.
        e->installEventFilter(this);
        return e;
    };
    lcbfatorund = new QComboBox(grbProdutos);
    lcbfatorund->setObjectName(u"lcbfatorund"_s);
    lcbpeund = new QComboBox(grbProdutos);
    lcbpeund->setObjectName(u"lcbpeund"_s);
    for (QComboBox *c : {lcbfatorund, lcbpeund}) {
        preencheUnidades(dm.Connection(), c);
        // A unit is a short code: the row of item fields must fit a 1280-pixel screen.
        c->setMinimumWidth(80);
        c->installEventFilter(this);
    }
    dbeFATOR_QTD = numero("dbeFATOR_QTD");
    dbePEQTD = numero("dbePEQTD");
    dbedtVrCli = numero("dbedtVrCli");
    lblVrCli = new QLabel(u"Vr.Cliente"_s, grbProdutos);
    lblVrCli->setObjectName(u"lblVrCli"_s);
    lblVrCli->setBuddy(dbedtVrCli);
    auto *fator = new QLabel(u"------Fator-----|"_s, grbProdutos);
    fator->setObjectName(u"lblFator"_s);
    fator->setBuddy(lcbfatorund);
    auto *encaixe = new QLabel(u"---Encaix.----"_s, grbProdutos);
    encaixe->setObjectName(u"lblEncaixe"_s);
    encaixe->setBuddy(lcbpeund);
    if (grid) {
        auto *caixas = new QHBoxLayout;
        caixas->addWidget(lcbfatorund, 1);
        caixas->addWidget(dbeFATOR_QTD);
        auto *pacotes = new QHBoxLayout;
        pacotes->addWidget(lcbpeund, 1);
        pacotes->addWidget(dbePEQTD);
        grid->addWidget(fator, 4, 0, 1, 2);
        grid->addLayout(caixas, 5, 0, 1, 2);
        grid->addWidget(encaixe, 4, 2);
        grid->addLayout(pacotes, 5, 2);
        grid->addWidget(lblVrCli, 4, 4);
        grid->addWidget(dbedtVrCli, 5, 4);
        // The item save takes the place of the ICMS, which is not keyed here.
        grid->removeWidget(BitBtn1);
        grid->addWidget(BitBtn1, 1, 9);
    }
    // Each call places its second widget right after its first, so the chain has to be built in
    // this sequence: quantity, box unit, box count, pack unit, pack count, then DBEdit6.
    setTabOrder(DBEdit5, lcbfatorund);
    setTabOrder(lcbfatorund, dbeFATOR_QTD);
    setTabOrder(dbeFATOR_QTD, lcbpeund);
    setTabOrder(lcbpeund, dbePEQTD);
    setTabOrder(dbePEQTD, DBEdit6);
    // Hidden until FormShow has read the parameter that decides whether the customer's price is
    // offered.
    lblVrCli->setVisible(false);
    dbedtVrCli->setVisible(false);

    dbeedtObsInt = new QLineEdit(DBEdit8->parentWidget());
    dbeedtObsInt->setObjectName(u"dbeedtObsInt"_s);
    dbeedtObsInt->setVisible(false);

    // The ICMS of variant 2 and the stock sector are not keyed here.
    dbeIcms->setVisible(false);
    if (QLabel *l = rotuloDe(dbeIcms))
        l->setVisible(false);
    dblckFilEst->setVisible(false);
    lblSetorEstoque->setVisible(false);
    if (QLabel *l = rotuloDe(DBEdit12))
        l->setText(u"Estoq Atual"_s);
    if (QLabel *l = rotuloDe(dbeLstPrc))
        l->setText(u"Lst.Prc."_s);

    // Kept as a member because mostraItem reloads it after code writes to the item's fields; the
    // editors would otherwise go on showing the earlier values.
    embalagem_ = new ui::DatasetEditorBinder(dm.tbPed_item, this);
    embalagem_->bindCombo(lcbfatorund, u"FATOR_UND"_s);
    embalagem_->bindNumber(dbeFATOR_QTD, u"FATOR_QTD"_s, 2);
    embalagem_->bindCombo(lcbpeund, u"PE_UND"_s);
    embalagem_->bindNumber(dbePEQTD, u"PE_QTD"_s, 2);
    embalagem_->bindNumber(dbedtVrCli, u"VR_UNIT_REF_CONV"_s, 2);
    embalagem_->load();
    embalagem_->updateEditable();
    auto *cabecalho = new ui::DatasetEditorBinder(dm.tbPedido, this);
    cabecalho->bindText(dbeedtObsInt, u"OBS_INTERNA"_s, true);
    cabecalho->load();
    lcbunid->installEventFilter(this);

    // A base constructor cannot reach this class's ColunasItens, so an item dataset that is
    // already open has its columns configured from here.
    if (dm.tbPed_item.Active())
        configureItemColumns();
    orderItemColumns();
}

QList<TF_pedido::ColunaItem> Tfrm_pedido3::ColunasItens() const
{
    // FATOR_QTD, FATOR_UND, PE_QTD and PE_UND are the same fields the constructor binds to the box
    // and pack editors. COD_PROD, shown last, is the numeric code produtoEmbalagem looks products
    // up by; COD_PROD_EXIBE is a separate field.
    return {{"ITEM", "Item", 5},
            {"COD_PROD_EXIBE", "Código", 12},
            {"DESCRICAO", "Descrição", 40},
            {"MARGEM_LUCRO", "Margem Lucro (%)", 8},
            {"QTD", "Qtd", 10},
            {"VR_UNIT", "Vlr.Unit.", 12},
            {"VR_TOTAL", "Vlr.Total", 12},
            {"FATOR_QTD", "Fator", 8},
            {"FATOR_UND", "Und. Fator", 5},
            {"PE_QTD", "P.E.", 8},
            {"PE_UND", "Und. P.E.", 5},
            {"TIPO_OPER", "Tipo Op.", 5},
            {"COD_PROD", "Cód. Interno", 10}};
}

// Gate for the handlers that write item fields: they do nothing of their own to a record that is
// only being browsed.
bool Tfrm_pedido3::itemEditando() const
{
    const db::DatasetState s = Dados().tbPed_item.State();
    return s == db::DatasetState::Edit || s == db::DatasetState::Insert;
}

// Packing data of the current item's product, returned as a copy so that callers hold no pointer
// into the data module's store. An empty result means there is no current item, no usable code or
// no known product, and callers then leave the box and pack fields alone.
std::optional<ProdutoEmbalagem> Tfrm_pedido3::produtoEmbalagem() const
{
    db::Dataset &item = Dados().tbPed_item;
    // While the first item is being inserted the dataset may still count as empty although there
    // is a record to read, hence the exception for Insert.
    if (!item.Active() || (item.IsEmpty() && item.State() != db::DatasetState::Insert))
        return std::nullopt;
    // Blank or non-numeric text converts to 0, which the next test rejects together with negative
    // codes.
    const int codigo = item.FieldByName(u"COD_PROD"_s).AsString().trimmed().toInt();
    if (codigo <= 0)
        return std::nullopt;
    // The order's products are read together and kept by the data module.
    if (const ProdutoEmbalagem *p = Dados().ProdutoItem(codigo))
        return *p;
    return std::nullopt;
}

// Takes a snapshot of the four packing fields. Callers change the copy and hand it to
// escreveEmbalagem; nothing reaches the dataset until then.
EmbalagemItem Tfrm_pedido3::leEmbalagem() const
{
    db::Dataset &item = Dados().tbPed_item;
    EmbalagemItem e;
    e.FATOR_QTD = item.FieldByName(u"FATOR_QTD"_s).AsFloat();
    e.FATOR_UND = item.FieldByName(u"FATOR_UND"_s).AsString().trimmed();
    e.PE_QTD = item.FieldByName(u"PE_QTD"_s).AsFloat();
    e.PE_UND = item.FieldByName(u"PE_UND"_s).AsString().trimmed();
    return e;
}

// Writes the four packing fields back and refreshes the editors. Zero quantities and empty units
// are stored as null: a FATOR_QTD of 0 clears the field, while 2.5 is stored as 2.5. Callers make
// sure beforehand that the item is being edited.
void Tfrm_pedido3::escreveEmbalagem(const EmbalagemItem &e)
{
    db::Dataset &item = Dados().tbPed_item;
    const auto poe = [&item](const QString &campo, const QVariant &valor) {
        db::Field &f = item.FieldByName(campo);
        // A field that already holds the value is not set again, so recalculating an unchanged
        // item causes no needless field writes.
        if (f.Value() != valor)
            f.SetValue(valor);
    };
    poe(u"FATOR_QTD"_s, e.FATOR_QTD == 0 ? QVariant() : QVariant(e.FATOR_QTD));
    poe(u"FATOR_UND"_s, e.FATOR_UND.isEmpty() ? QVariant() : QVariant(e.FATOR_UND));
    poe(u"PE_QTD"_s, e.PE_QTD == 0 ? QVariant() : QVariant(e.PE_QTD));
    poe(u"PE_UND"_s, e.PE_UND.isEmpty() ? QVariant() : QVariant(e.PE_UND));
    mostraItem();
}

void Tfrm_pedido3::mostraItem()
{
    embalagem_->load();
    embalagem_->updateEditable();
}

void Tfrm_pedido3::FormShow()
{
    // The customer's price per box belongs to variant 3 itself, not to its descendants.
    precoClienteVisivel_ =
        metaObject() == &Tfrm_pedido3::staticMetaObject &&
        ParametrosVenda::le(Dados().Connection()).DEFINE_VR_NEG_CLI_FATOR_CONV == u"S"_s;
    // The flag does more than show the field: aplicaPrecoCliente also tests it, so no customer
    // price is looked up while the field is hidden. It is settled before the base FormShow runs,
    // so handlers triggered from there already see the right value.
    lblVrCli->setVisible(precoClienteVisivel_);
    dbedtVrCli->setVisible(precoClienteVisivel_);
    Tfrm_pedido2::FormShow();
    mostraItem();
}

bool Tfrm_pedido3::eventFilter(QObject *watched, QEvent *event)
{
    // The filters are installed inside the constructors, so events can arrive before the window is
    // complete. Until Criado() is true they go straight to the base filter.
    if (Criado()) {
        if (event->type() == QEvent::FocusIn && watched == lcbunid)
            ui::guarded([this] { lcbunidEnter(); });
        if (enter(event)) {
            QWidget *proximo = nullptr;
            // Enter walks from box unit to box count, pack unit and pack count, then to DBEdit6,
            // or to the item save button when DBEdit6 is disabled. The customer's price field
            // leads to the same end. Returning true consumes the key, so neither the field nor the
            // base filter acts on it a second time.
            if (watched == lcbfatorund)
                proximo = dbeFATOR_QTD;
            else if (watched == dbeFATOR_QTD)
                proximo = lcbpeund;
            else if (watched == lcbpeund)
                proximo = dbePEQTD;
            else if (watched == dbePEQTD || watched == dbedtVrCli)
                proximo = DBEdit6->isEnabled() ? static_cast<QWidget *>(DBEdit6) : BitBtn1;
            if (proximo) {
                proximo->setFocus();
                return true;
            }
        }
    }
    return Tfrm_pedido2::eventFilter(watched, event);
}

void Tfrm_pedido3::aplicaPrecoCliente()
{
    if (!precoClienteVisivel_ || !itemEditando())
        return;
    db::Dataset &item = Dados().tbPed_item;
    const double preco = RetornaPrecoCliente(
        Dados().Connection(), Dados().tbPedido.FieldByName(u"COD_CLI"_s).AsInteger(),
        item.FieldByName(u"COD_PROD"_s).AsString().trimmed().toInt());
    // Only a positive price is taken; otherwise whatever VR_UNIT_REF_CONV already holds stays as
    // it is.
    if (preco > 0) {
        item.FieldByName(u"VR_UNIT_REF_CONV"_s).SetValue(preco);
        mostraItem();
    }
}

void Tfrm_pedido3::DBEdit4Enter()
{
    Tfrm_pedido2::DBEdit4Enter();
    aplicaPrecoCliente();
}

void Tfrm_pedido3::lcbunidEnter()
{
    aplicaPrecoCliente();
}

// Derives the boxes and packs from the quantity just keyed. The base handler goes first, and its
// verdict is returned unchanged: the recalculation neither blocks nor allows leaving the field.
bool Tfrm_pedido3::DBEdit5Exit(QWidget *destino)
{
    const bool ok = Tfrm_pedido2::DBEdit5Exit(destino);
    // Tested after the base handler, because what matters is the state the writes below will meet.
    if (!itemEditando())
        return ok;
    if (const auto produto = produtoEmbalagem()) {
        EmbalagemItem e = leEmbalagem();
        CalculaEmbalagensQuantidade(
            e, Dados().tbPed_item.FieldByName(u"QTD"_s).AsFloat(), *produto,
            ParametrosVenda::le(Dados().Connection()).CALCULA_PE_FATOR_PED_VENDA,
            Dados().Parametros());
        escreveEmbalagem(e);
    }
    return ok;
}

// Turns the customer's price per box into the item's unit price before the base handler saves, so
// the save works with the converted price. Variant 4 reaches this code too, through its own
// handler.
void Tfrm_pedido3::BitBtn1Click()
{
    if (itemEditando()) {
        db::Dataset &item = Dados().tbPed_item;
        const auto produto = produtoEmbalagem();
        PrecoCaixaItem p;
        p.VR_UNIT = item.FieldByName(u"VR_UNIT"_s).AsFloat();
        p.DESCONTO = item.FieldByName(u"DESCONTO"_s).AsFloat();
        p.VR_UNIT_REF_CONV = item.FieldByName(u"VR_UNIT_REF_CONV"_s).AsFloat();
        // An unknown product passes a factor of 0. The result's VR_UNIT_REF_CONV tells whether a
        // box price applies: above zero, the unit price is written, and the discount only if it
        // changed.
        const PrecoCaixaItem r = AplicaPrecoCaixaCliente(p, produto ? produto->FATOR : 0);
        if (r.VR_UNIT_REF_CONV > 0) {
            item.FieldByName(u"VR_UNIT"_s).SetValue(r.VR_UNIT);
            if (r.DESCONTO != p.DESCONTO)
                item.FieldByName(u"DESCONTO"_s).SetValue(r.DESCONTO);
        } else if (!item.FieldByName(u"VR_UNIT_REF_CONV"_s).IsNull()) {
            // No box price applies, yet the field holds something: it is set to 0. A null field
            // stays null.
            item.FieldByName(u"VR_UNIT_REF_CONV"_s).SetValue(0);
        }
    }
    Tfrm_pedido2::BitBtn1Click();
    mostraItem();
}

// ---------------------------------------------------------------- variant 4

Tfrm_pedido4::Tfrm_pedido4(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent)
    : Tfrm_pedido3(dm, lista, parent), adoqryConsPedDescto(dm.Connection()),
      cdsPedDesctoTemp(nullptr, db::Dataset::Kind::Client)
{
    setObjectName(u"Tfrm_pedido4"_s);
    adoqryConsPedDescto.setName(u"adoqryConsPedDescto"_s);
    // Built as a client dataset without a connection: it holds in memory the returns listed for
    // the order, and its rows are what the order save later writes as links.
    cdsPedDesctoTemp.setName(u"cdsPedDesctoTemp"_s);
    QWidget *cabecalho = DBEdit8->parentWidget();
    dblckVeiculo = new QComboBox(cabecalho);
    dblckVeiculo->setObjectName(u"dblckVeiculo"_s);
    dblckVeiculo->setMinimumWidth(120);
    auto *rotuloVeiculo = new QLabel(u"Veiculo"_s, cabecalho);
    rotuloVeiculo->setBuddy(dblckVeiculo);
    wwcbbTipoLiberacao = new QComboBox(cabecalho);
    wwcbbTipoLiberacao->setObjectName(u"wwcbbTipoLiberacao"_s);
    // Text and data are the same string, and index 0 is TiposLiberacaoPedido().first(). The
    // default set on insert and the one in reiniciaTipoLiberacao rely on that match.
    for (const QString &t : TiposLiberacaoPedido())
        wwcbbTipoLiberacao->addItem(t, t);
    lblTipoLiberacao = new QLabel(u"Tipo Lib."_s, cabecalho);
    lblTipoLiberacao->setBuddy(wwcbbTipoLiberacao);
    btnVincPedDesc = new QPushButton(cabecalho);
    btnVincPedDesc->setObjectName(u"btnVincPedDesc"_s);
    btnVincPedDesc->setToolTip(u"Vincular Devolução"_s);
    btnVincPedDesc->setText(u"Devolução"_s);
    btnVincPedDesc->setEnabled(false);
    // In a QDialog, an auto-default button may be pressed by Enter keyed in another field; here
    // Enter moves between fields.
    btnVincPedDesc->setAutoDefault(false);
    // Positions matter: 0 is the resting picture and 1 the warning one, and Timer1Timer and
    // ReiniciaAlertaDevolucao pick them by index.
    imagensDevolucao_ = {iconeDevolucao(QColor(235, 235, 235)),
                         iconeDevolucao(QColor(255, 196, 0))};
    btnVincPedDesc->setIcon(imagensDevolucao_.at(0));
    if (auto *grid = qobject_cast<QGridLayout *>(cabecalho->layout())) {
        // Read before anything is added, so the new controls go on a row below the existing ones.
        const int linha = grid->rowCount();
        auto *caixa = new QHBoxLayout;
        caixa->addWidget(dblckVeiculo, 1);
        caixa->addSpacing(12);
        caixa->addWidget(lblTipoLiberacao);
        caixa->addWidget(wwcbbTipoLiberacao);
        caixa->addSpacing(12);
        caixa->addWidget(btnVincPedDesc);
        grid->addWidget(rotuloVeiculo, linha, 6);
        grid->addLayout(caixa, linha, 7, 1, 4);
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    // Runs once a second for as long as the window exists; ticks without a pending alert return at
    // once.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
    connect(btnVincPedDesc, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnVincPedDescClick(); }); });

    // The unit follows the boxes: it may be entered, not changed.
    lcbunid->setToolTip(u"Unid."_s);
    grbLotDig->setVisible(true);
    // Some of these fields already got this filter from variant 3. Installing it again only moves
    // it to the front of the object's filter list, so no event is handled twice.
    for (QWidget *w : {static_cast<QWidget *>(dbeFATOR_QTD), static_cast<QWidget *>(dbePEQTD),
                       static_cast<QWidget *>(lcbunid), static_cast<QWidget *>(lcbpeund),
                       static_cast<QWidget *>(lcbfatorund), static_cast<QWidget *>(DBEdit5),
                       static_cast<QWidget *>(DBEdit3)})
        w->installEventFilter(this);

    cabecalho4_ = new ui::DatasetEditorBinder(dm.tbPedido, this);
    cabecalho4_->bindCombo(dblckVeiculo, u"COD_VEI"_s);
    cabecalho4_->bindCombo(wwcbbTipoLiberacao, u"TIPO_LIBERACAO"_s);
    const bool tipoLiberacao =
        ParametrosVenda::le(Dados().Connection()).HABDESAB_TIPO_LIBERACAO == u"S"_s;
    DBEdit8->setMaximumWidth(tipoLiberacao ? 414 : 473);
    lblTipoLiberacao->setVisible(tipoLiberacao);
    wwcbbTipoLiberacao->setVisible(tipoLiberacao);
    // A new order starts with the first release type. It is written to the field before
    // cabecalho4_ loads, so the combo shows it from the start.
    if (tipoLiberacao && dm.tbPedido.State() == db::DatasetState::Insert)
        dm.tbPedido.FieldByName(u"TIPO_LIBERACAO"_s).SetValue(TiposLiberacaoPedido().first());
    carregaVeiculos();
    cabecalho4_->load();
    cabecalho4_->updateEditable();
}

void Tfrm_pedido4::carregaVeiculos()
{
    // Stays in force to the end of the method. Clearing and refilling change the current index,
    // and without the block the combo's listeners would take that for a choice by the user.
    const QSignalBlocker quieto(dblckVeiculo);
    dblckVeiculo->clear();
    // The company's vehicles only: every company numbers its own.
    QSqlQuery q = Dados().Connection().exec(
        u"SELECT COD_VEI, MODELO FROM LG_VEICULO WHERE COD_EMP = ? ORDER BY MODELO"_s +
            db::textCollationClause(Dados().Connection().engine()),
        {db::currentCompany()});
    while (q.next())
        dblckVeiculo->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    // Clearing dropped the selection, so the order's own vehicle is loaded again from COD_VEI. The
    // pointer is tested because the binder exists only from partway through the constructor.
    if (cabecalho4_)
        cabecalho4_->load();
}

void Tfrm_pedido4::FormShow()
{
    Tfrm_pedido3::FormShow();
    reiniciaVinculoDevolucao();
    btnVincPedDesc->setEnabled(false);
}

void Tfrm_pedido4::FormActivate()
{
    Tfrm_pedido3::FormActivate();
    // Read again on each activation, so vehicles registered while another window was in front
    // become selectable.
    carregaVeiculos();
}

// Runs ahead of variant 3's filter, and a consumed event never gets there. Focus events are not
// consumed: after the work done here they continue to the base filter, which is where entering
// lcbunid is noticed.
bool Tfrm_pedido4::eventFilter(QObject *watched, QEvent *event)
{
    if (Criado()) {
        if (watched == lcbunid) {
            // Read-only: the key and wheel that would change it are dropped.
            if (event->type() == QEvent::Wheel || event->type() == QEvent::MouseButtonPress)
                return true;
            // Enter is let through because the chain below uses it to move on; Tab, Backtab and
            // Escape must still work, or the keyboard would be stuck in the field.
            if (event->type() == QEvent::KeyPress && !enter(event)) {
                const int key = static_cast<QKeyEvent *>(event)->key();
                if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape)
                    return true;
            }
        }
        if (event->type() == QEvent::FocusIn && watched == dbePEQTD)
            ui::guarded([this] { dbePEQTDEnter(); });
        if (event->type() == QEvent::FocusOut && watched == dbeFATOR_QTD)
            ui::guarded([this] { dbeFATOR_QTDExit(); });
        if (enter(event)) {
            // Two paths replace variant 3's order. From the quantity: unit, pack count, pack unit,
            // then DBEdit6 or the save button. From the box count: box unit, then back to the
            // quantity. Thus Enter on dbePEQTD goes to lcbpeund here, where variant 3 would go to
            // DBEdit6. Only dbedtVrCli keeps the inherited step.
            QWidget *proximo = nullptr;
            if (watched == DBEdit5)
                proximo = lcbunid;
            else if (watched == lcbunid)
                proximo = dbePEQTD;
            else if (watched == dbeFATOR_QTD)
                proximo = lcbfatorund;
            else if (watched == lcbfatorund)
                proximo = DBEdit5;
            else if (watched == dbePEQTD)
                proximo = lcbpeund;
            else if (watched == lcbpeund)
                proximo = DBEdit6->isEnabled() ? static_cast<QWidget *>(DBEdit6) : BitBtn1;
            if (proximo) {
                proximo->setFocus();
                return true;
            }
        }
    }
    return Tfrm_pedido3::eventFilter(watched, event);
}

// Decides whether the item is keyed by boxes. With no quantity yet, a product that has a box unit
// sends the focus to the box count, and one without it back to the quantity. Once a quantity
// exists the focus stays put and only the box unit is filled in.
void Tfrm_pedido4::lcbunidEnter()
{
    Tfrm_pedido3::lcbunidEnter();
    if (!itemEditando())
        return;
    const auto produto = produtoEmbalagem();
    if (!produto)
        return;
    // Null means not keyed yet; a quantity of 0 counts as present and does not move the focus.
    const bool semQuantidade = Dados().tbPed_item.FieldByName(u"QTD"_s).IsNull();
    if (!produto->FATORUN.isEmpty()) {
        EmbalagemItem e = leEmbalagem();
        e.FATOR_UND = produto->FATORUN;
        escreveEmbalagem(e);
        if (semQuantidade)
            dbeFATOR_QTD->setFocus();
    } else if (semQuantidade) {
        DBEdit5->setFocus();
    }
}

void Tfrm_pedido4::dbeFATOR_QTDExit()
{
    if (!itemEditando())
        return;
    const auto produto = produtoEmbalagem();
    if (!produto)
        return;
    // An empty result leaves the quantity untouched. Otherwise the field and the editor's text are
    // both set, the text with three decimals, so the screen agrees with the record at once.
    if (const auto qtd = QuantidadeDasCaixas(leEmbalagem().FATOR_QTD, produto->FATOR)) {
        Dados().tbPed_item.FieldByName(u"QTD"_s).SetValue(*qtd);
        DBEdit5->setText(formatFloat(*qtd, 3));
    }
}

void Tfrm_pedido4::DBEdit5Enter()
{
    Tfrm_pedido3::DBEdit5Enter();
    // Edit only, not Insert: for a new item the box unit is filled in by lcbunidEnter.
    if (Dados().tbPed_item.State() != db::DatasetState::Edit)
        return;
    const auto produto = produtoEmbalagem();
    if (produto && !produto->FATORUN.isEmpty()) {
        EmbalagemItem e = leEmbalagem();
        e.FATOR_UND = produto->FATORUN;
        escreveEmbalagem(e);
    }
}

// Adds the tolerance check to variant 3's recalculation. The base call has to come first, since it
// may rewrite the box count that is compared here; for the same reason the fields are read afresh
// rather than kept from before.
bool Tfrm_pedido4::DBEdit5Exit(QWidget *destino)
{
    const bool ok = Tfrm_pedido3::DBEdit5Exit(destino);
    if (!itemEditando())
        return ok;
    const auto produto = produtoEmbalagem();
    if (!produto)
        return ok;
    if (QuantidadeForaTolerancia(Dados().tbPed_item.FieldByName(u"QTD"_s).AsFloat(),
                                 leEmbalagem().FATOR_QTD, produto->FATOR,
                                 produto->PERC_TOLERANCIA_FC)) {
        // The focus returns to the quantity unless the user was heading for the box count, where
        // the mismatch can be corrected as well. The result is false in both cases.
        MensagemSistema(QString::fromUtf8(kMsgForaTolerancia), u"E"_s);
        // A warning: the item save runs its own checks.
        if (destino != dbeFATOR_QTD)
            DBEdit5->setFocus();
        return false;
    }
    return ok;
}

// Packs are worked out from the box count each time the field gains focus, so a box count changed
// meanwhile is taken into account.
void Tfrm_pedido4::dbePEQTDEnter()
{
    if (!itemEditando())
        return;
    const auto produto = produtoEmbalagem();
    if (!produto)
        return;
    EmbalagemItem e = leEmbalagem();
    CalculaPacotesDasCaixas(e, *produto, Dados().Parametros());
    escreveEmbalagem(e);
}

void Tfrm_pedido4::BitBtn1Click()
{
    if (!itemEditando())
        return;
    db::Dataset &item = Dados().tbPed_item;
    // The question is settled before the save. Only the choice PrecoAutorizado copies VR_UNIT into
    // VR_VENDA_ORIG; after any other outcome, including closing the dialog, that field is
    // untouched and the item save still goes ahead. The copy takes the price as it stands before
    // variant 3's box price conversion.
    if (PerguntaPrecoAutorizado(
            ParametrosVenda::le(Dados().Connection()).HABPRCAUTORIZADO_PORVBCOMERCIAL,
            DBEdit6->text(), dbeVlrOriginal->text())) {
        TfrmEscolhaOpcAutoPorVb dialogo(this);
        dialogo.exec();
        if (dialogo.Escolhida() == TfrmEscolhaOpcAutoPorVb::Opcao::PrecoAutorizado)
            item.FieldByName(u"VR_VENDA_ORIG"_s).SetValue(item.FieldByName(u"VR_UNIT"_s).Value());
    }
    Tfrm_pedido3::BitBtn1Click();
}

void Tfrm_pedido4::DBEdit3Esc()
{
    Tfrm_pedido3::DBEdit3Esc();
    // Enabled before the order is tested; a click without an open order simply returns. The code
    // below only ever raises the alert, and ReiniciaAlertaDevolucao is what lowers it.
    btnVincPedDesc->setEnabled(true);
    db::Dataset &pedido = Dados().tbPedido;
    if (!pedido.Active() || pedido.IsEmpty())
        return;
    if (AlertaDevolucao(adoqryConsPedDescto, db::currentCompany(),
                        pedido.FieldByName(u"COD_DIV"_s).AsInteger(),
                        pedido.FieldByName(u"COD_CLI"_s).AsInteger(),
                        pedido.FieldByName(u"COD_PED"_s).AsInteger()))
        vAlertaDevolucao = true;
}

void Tfrm_pedido4::Timer1Timer()
{
    if (!vAlertaDevolucao)
        return;
    // vImagemDevolucao tells whether the warning picture is showing. Starting from false, the
    // first tick shows picture 1 and the second picture 0, so the button blinks in a two-second
    // cycle.
    btnVincPedDesc->setIcon(imagensDevolucao_.at(vImagemDevolucao ? 0 : 1));
    vImagemDevolucao = !vImagemDevolucao;
    btnVincPedDesc->update();
}

// Puts the resting picture back explicitly: once the flag is down the timer no longer touches the
// icon, and the button could be left on the warning one.
void Tfrm_pedido4::ReiniciaAlertaDevolucao()
{
    vAlertaDevolucao = false;
    vImagemDevolucao = false;
    btnVincPedDesc->setIcon(imagensDevolucao_.at(0));
    btnVincPedDesc->update();
}

// Forgets the returns of the order just handled. The list has to be emptied, not just the total,
// because the order save writes links from its rows and leftovers would be tied to the next order.
void Tfrm_pedido4::reiniciaVinculoDevolucao()
{
    btnVincPedDesc->setEnabled(false);
    if (cdsPedDesctoTemp.Active())
        cdsPedDesctoTemp.EmptyDataSet();
    vTotalDevolucao = 0;
    ReiniciaAlertaDevolucao();
}

void Tfrm_pedido4::reiniciaTipoLiberacao()
{
    db::Dataset &pedido = Dados().tbPedido;
    const db::DatasetState s = pedido.State();
    if (wwcbbTipoLiberacao->isVisible() &&
        (s == db::DatasetState::Edit || s == db::DatasetState::Insert))
        pedido.FieldByName(u"TIPO_LIBERACAO"_s).SetValue(TiposLiberacaoPedido().first());
    // The combo goes back to the first type even when the field could not be written; the load
    // that follows then shows what the order itself holds.
    wwcbbTipoLiberacao->setCurrentIndex(0);
    cabecalho4_->load();
}

// Queries the returns again and refills the list on every click, then lets the dialog work on that
// same dataset. No link is written here; that happens in the callback set by preparaGravacao.
void Tfrm_pedido4::btnVincPedDescClick()
{
    db::Dataset &pedido = Dados().tbPedido;
    if (!pedido.Active() || pedido.IsEmpty())
        return;
    ConsultaDevolucoesVinculaveis(
        adoqryConsPedDescto, db::currentCompany(), pedido.FieldByName(u"COD_DIV"_s).AsInteger(),
        pedido.FieldByName(u"COD_CLI"_s).AsInteger(), pedido.FieldByName(u"COD_PED"_s).AsInteger());
    vTotalDevolucao = 0;
    CarregaDevolucoesVinculaveis(cdsPedDesctoTemp, adoqryConsPedDescto, vTotalDevolucao);
    TfrmPedDescto dialogo(cdsPedDesctoTemp, vTotalDevolucao,
                          pedido.FieldByName(u"VR_PEDIDO"_s).AsFloat(), this);
    dialogo.exec();
}

void Tfrm_pedido4::bbE_prodClick()
{
    Tfrm_pedido3::bbE_prodClick();
    bbI_prod->setFocus();
}

void Tfrm_pedido4::bbSalvarClick()
{
    Tfrm_pedido3::bbSalvarClick();
    // The base save may call back for the list of returns, so it is cleared only afterwards, and
    // only on success. A failed save keeps the returns and the release type for another try.
    if (!UltimaGravacaoOk())
        return;
    reiniciaVinculoDevolucao();
    reiniciaTipoLiberacao();
}

void Tfrm_pedido4::bbFinalizaClick()
{
    // The vehicle is checked before anything else.
    if (ExigeVeiculoPedido(ParametrosVenda::le(Dados().Connection()).BLOQUEIA_MOTORISTA_PED4,
                           dblckVeiculo->currentIndex() < 0 ? QString()
                                                            : dblckVeiculo->currentText())) {
        // Leaves before the base handler, so nothing of the order is finalised, and puts the focus
        // on the field to fill in.
        MensagemSistema(QString::fromUtf8(kMsgInformeVeiculo), u"I"_s);
        dblckVeiculo->setFocus();
        return;
    }
    Tfrm_pedido3::bbFinalizaClick();
    if (!UltimaGravacaoOk())
        return;
    reiniciaVinculoDevolucao();
    reiniciaTipoLiberacao();
}

void Tfrm_pedido4::preparaGravacao(ContextoGravacaoPedido &gravacao)
{
    Tfrm_pedido3::preparaGravacao(gravacao);
    gravacao.variante4 = true;
    // With nothing selected the first type is used, so the save is never given a missing type.
    gravacao.tipoLiberacaoVariante4 = wwcbbTipoLiberacao->currentIndex() < 0
                                          ? TiposLiberacaoPedido().first()
                                          : wwcbbTipoLiberacao->currentText();
    // Called with the order's number. The lambda captures the window, so it must not outlive it. A
    // list that was never opened, because the returns button was not used, means there is nothing
    // to link.
    gravacao.gravaDevolucoesVinculadas = [this](int pedido) {
        if (!cdsPedDesctoTemp.Active())
            return;
        db::Dataset links(Dados().Connection());
        GravaDevolucoesVinculadasPedido(pedido, cdsPedDesctoTemp, links);
    };
}

} // namespace tarvo::sales
