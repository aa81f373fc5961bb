/*
 * Extends the variant 3 order window with a fixed discount, a bonus percentage and an added
 * service for each item, and a closing panel where payment form and term are chosen. Handlers read
 * the current tbPed_item or tbPedido record, pass the values to calculation functions and write
 * the results back; the combos are not bound to the datasets and are refilled by code. An item
 * runs from DBEdit4Enter, which loads services and discounts, through DBEdit5Exit, which reprices
 * and may offer the bonus, to BitBtn1Click, which fixes the final discount and bonus quantity.
 * DBEdit3Esc then opens the closing panel, and bbI_prodClick hides it and clears the term.
 */
#include "sales/ui/frm_pedido11.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "sales/lista_pedidos.h"
#include "sales/parametros_venda.h"
#include "sales/tdm_venda.h"
#include "sales/totais_pedido.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

bool emEdicao(const db::Dataset &d)
{
    return d.State() == db::DatasetState::Edit || d.State() == db::DatasetState::Insert;
}

// Only the text shown is cut to two decimals; the combos keep the full number as item data, and
// that is what gets written to the record.
QString percentual(double valor)
{
    return formatFloat(valor, 2);
}

// Selects by stored code, not by text. If the value is not in the list, findData returns -1 and
// the combo shows nothing selected, rather than a wrong entry.
void mostraValor(QComboBox *combo, const QVariant &valor)
{
    const int i = combo->findData(valor);
    combo->setCurrentIndex(i);
}

} // namespace

Tfrm_Pedido11::Tfrm_Pedido11(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent)
    : Tfrm_pedido3(dm, lista, parent)
{
    setObjectName(u"Tfrm_Pedido11"_s);
    // The label is found through its buddy, the DBEdit14 field it describes.
    for (QLabel *l : grbProdutos->findChildren<QLabel *>())
        if (l->buddy() == DBEdit14)
            l->setText(u"Motivo Cancel ou Divergêngia"_s);

    const auto combo = [this](const char *nome, int largura) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setMinimumWidth(largura);
        return c;
    };
    dblckDescFixo = combo("dblckDescFixo", 90);
    // Both percentage combos start disabled. DBEdit4Enter enables the discount once there is a
    // product to list discounts for, and DBEdit5Exit enables the bonus when the quantity
    // qualifies.
    dblckDescFixo->setEnabled(false);
    dblckBonific = combo("dblckBonific", 90);
    dblckBonific->setEnabled(false);
    dblckServAgregados = combo("dblckServAgregados", 220);
    btnLimpServAgreg = new QPushButton(this);
    btnLimpServAgreg->setObjectName(u"btnLimpServAgreg"_s);
    btnLimpServAgreg->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    btnLimpServAgreg->setToolTip(u"Limpar Serviços Agregaods"_s);
    btnLimpServAgreg->setAutoDefault(false);
    const auto rotulo = [this](const QString &texto, QWidget *campo) {
        auto *l = new QLabel(texto, this);
        l->setBuddy(campo);
        return l;
    };
    auto *linha = new QHBoxLayout;
    linha->setContentsMargins(6, 0, 6, 0);
    linha->addWidget(rotulo(u"Desc.(%)"_s, dblckDescFixo));
    linha->addWidget(dblckDescFixo);
    linha->addSpacing(12);
    linha->addWidget(rotulo(u"Bonif.(%)"_s, dblckBonific));
    linha->addWidget(dblckBonific);
    linha->addSpacing(12);
    linha->addWidget(rotulo(u"Serviços"_s, dblckServAgregados));
    linha->addWidget(dblckServAgregados);
    linha->addWidget(btnLimpServAgreg);
    linha->addStretch();

    auto *fechamento = new QGroupBox(u"Fechamento do Pedido"_s, this);
    fechamento->setObjectName(u"grbFechamento"_s);
    pnlFecPed = fechamento;
    // Hidden until the user leaves item entry through DBEdit3Esc.
    pnlFecPed->setVisible(false);
    dblckFormaPagto = new QComboBox(fechamento);
    dblckFormaPagto->setObjectName(u"dblckFormaPagto"_s);
    dblckFormaPagto->setMinimumWidth(200);
    dblckCodPagto = new QComboBox(fechamento);
    dblckCodPagto->setObjectName(u"dblckCodPagto"_s);
    dblckCodPagto->setMinimumWidth(200);
    auto *fec = new QHBoxLayout(fechamento);
    fec->setContentsMargins(6, 2, 6, 4);
    fec->addWidget(new QLabel(u"Forma Pagto"_s, fechamento));
    fec->addWidget(dblckFormaPagto);
    fec->addSpacing(12);
    fec->addWidget(new QLabel(u"Cond.Pagto"_s, fechamento));
    fec->addWidget(dblckCodPagto);
    fec->addStretch();
    auto *principal = static_cast<QVBoxLayout *>(layout());
    // Below the product area, with the item's line.
    principal->insertLayout(2, linha);
    principal->insertWidget(3, fechamento);

    // The activated signal comes only from a choice made by the user, not from setCurrentIndex or
    // clear, so refilling the combos in code does not write back to the record. The same holds for
    // the other combos connected below.
    connect(dblckDescFixo, &QComboBox::activated, this, [this](int) {
        ui::guarded([this] {
            if (itemEmEdicao())
                dm_.tbPed_item.FieldByName(u"PERC_DESCONTO_INTDUAL"_s)
                    .SetValue(dblckDescFixo->currentData());
            dblckDescFixoExit();
        });
    });
    connect(dblckBonific, &QComboBox::activated, this, [this](int) {
        ui::guarded([this] {
            if (itemEmEdicao())
                dm_.tbPed_item.FieldByName(u"PERC_BONIFICACAO_INTDUAL"_s)
                    .SetValue(dblckBonific->currentData());
            dblckBonificExit();
        });
    });
    connect(dblckServAgregados, &QComboBox::activated, this,
            [this](int) { ui::guarded([this] { dblckServAgregadosCloseUp(); }); });
    connect(btnLimpServAgreg, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnLimpServAgregClick(); }); });
    // The new form is written first; dblckFormaPagtoExit then clears the term and lists the terms
    // of the form just chosen.
    connect(dblckFormaPagto, &QComboBox::activated, this, [this](int) {
        ui::guarded([this] {
            db::Dataset &pedido = dm_.tbPedido;
            if (pedido.State() == db::DatasetState::Browse)
                pedido.Edit();
            pedido.FieldByName(u"COD_FPG"_s).SetValue(dblckFormaPagto->currentData());
            dblckFormaPagtoExit();
        });
    });
    connect(dblckCodPagto, &QComboBox::activated, this,
            [this](int) { ui::guarded([this] { dblckCodPagtoClick(); }); });
    // These three widgets need focus or key handling of their own, which eventFilter supplies.
    for (QWidget *w : {static_cast<QWidget *>(lcbunid), static_cast<QWidget *>(dblckDescFixo),
                       static_cast<QWidget *>(dblckBonific)})
        w->installEventFilter(this);
}

double Tfrm_Pedido11::campo(const char *nome) const
{
    return dm_.tbPed_item.FieldByName(QString::fromLatin1(nome)).AsFloat();
}

// Gathers what the payment lookups depend on: company, customer, order value and the interval
// setting. It is built anew for each lookup, so a changed customer or total counts from the next
// call.
CondicaoPedidoPda Tfrm_Pedido11::condicao() const
{
    CondicaoPedidoPda c;
    c.company = db::currentCompany();
    c.customer = dm_.tbPedido.FieldByName(u"COD_CLI"_s).AsInteger();
    c.VR_PEDIDO = dm_.tbPedido.FieldByName(u"VR_PEDIDO"_s).AsFloat();
    c.porIntervalo = ParametrosVenda::le(dm_.Connection()).CPG_INTERVALO == u"S"_s;
    return c;
}

// Takes a copy of the item's price fields for the service calculations. VR_TOTAL stays unset when
// the field is null, so that gravaPrecoServico can tell "no total yet" from a total of zero.
PrecoServicoItem Tfrm_Pedido11::precoServico() const
{
    const db::Dataset &items = dm_.tbPed_item;
    PrecoServicoItem p;
    p.COD_SERV = items.FieldByName(u"COD_SERV"_s).AsInteger();
    p.VLR_SERV = campo("VLR_SERV");
    p.VR_UNIT_SEM_SERVICO = campo("VR_UNIT_SEM_SERVICO");
    p.VR_VENDA_ORIG = campo("VR_VENDA_ORIG");
    p.VR_UNIT = campo("VR_UNIT");
    p.QTD = campo("QTD");
    if (!items.FieldByName(u"VR_TOTAL"_s).IsNull())
        p.VR_TOTAL = campo("VR_TOTAL");
    return p;
}

void Tfrm_Pedido11::gravaPrecoServico(const PrecoServicoItem &p)
{
    db::Dataset &items = dm_.tbPed_item;
    items.FieldByName(u"COD_SERV"_s).SetValue(p.COD_SERV);
    items.FieldByName(u"VLR_SERV"_s).SetValue(p.VLR_SERV);
    items.FieldByName(u"VR_UNIT_SEM_SERVICO"_s).SetValue(p.VR_UNIT_SEM_SERVICO);
    items.FieldByName(u"VR_VENDA_ORIG"_s).SetValue(p.VR_VENDA_ORIG);
    items.FieldByName(u"VR_UNIT"_s).SetValue(p.VR_UNIT);
    // An unset total is not written, so an item whose total was null stays null unless the
    // calculation supplied one.
    if (p.VR_TOTAL)
        items.FieldByName(u"VR_TOTAL"_s).SetValue(*p.VR_TOTAL);
}

// Reloads servicos_ and its combo for the current item's product, then selects the item's service.
// AplicaServicoAgregado searches servicos_, so the list has to be loaded for the right product
// before a service is applied.
void Tfrm_Pedido11::CarregaServicosAgregados()
{
    const db::Dataset &items = dm_.tbPed_item;
    // An item being inserted into an empty order is readable although the dataset may still count
    // as empty, hence the extra test. Without an item the product is 0.
    const int produto = items.Active() && (!items.IsEmpty() || emEdicao(items))
                            ? items.FieldByName(u"COD_PROD"_s).AsInteger()
                            : 0;
    servicos_ = sales::CarregaServicosAgregados(dm_.Connection(), db::currentCompany(), produto);
    dblckServAgregados->clear();
    // The blank entry carries code 0, the value of an item without a service, so such an item
    // selects this line.
    dblckServAgregados->addItem(QString(), 0);
    for (const ServicoAgregado &s : servicos_)
        dblckServAgregados->addItem(s.DESCRICAO, s.COD_SERV);
    const int atual = items.Active() && (!items.IsEmpty() || emEdicao(items))
                          ? items.FieldByName(u"COD_SERV"_s).AsInteger()
                          : 0;
    mostraValor(dblckServAgregados, atual);
}

// Applies the item's current service to its prices and writes them back. It changes nothing if the
// item is not in edit, has no service, or has one that is not in servicos_. Callers pass true when
// the user picks a service, as an earlier one may already be in the price, and false when they
// have just reset VR_VENDA_ORIG to the price without service.
void Tfrm_Pedido11::AplicaServicoAgregado(bool retiraAnterior)
{
    if (!itemEmEdicao())
        return;
    PrecoServicoItem p = precoServico();
    if (p.COD_SERV == 0)
        return;
    const auto s =
        std::find_if(servicos_.cbegin(), servicos_.cend(),
                     [&p](const ServicoAgregado &s) { return s.COD_SERV == p.COD_SERV; });
    if (s == servicos_.cend())
        return;
    sales::AplicaServicoAgregado(p, *s, retiraAnterior);
    gravaPrecoServico(p);
}

// Takes the service out of the price fields, stores them and returns the combo to its blank entry.
void Tfrm_Pedido11::limpaServico()
{
    if (!itemEmEdicao())
        return;
    PrecoServicoItem p = precoServico();
    LimpaServicoAgregado(p);
    gravaPrecoServico(p);
    mostraValor(dblckServAgregados, 0);
}

void Tfrm_Pedido11::btnLimpServAgregClick()
{
    limpaServico();
    dblckServAgregados->setFocus();
}

void Tfrm_Pedido11::dblckServAgregadosCloseUp()
{
    if (!itemEmEdicao())
        return;
    const int codigo = dblckServAgregados->currentData().toInt();
    // The blank entry has code 0 and is ignored here; removing a service goes through
    // btnLimpServAgregClick.
    if (codigo <= 0)
        return;
    // The code must be in the record before the next call, because AplicaServicoAgregado reads the
    // chosen service from COD_SERV and not from the combo.
    dm_.tbPed_item.FieldByName(u"COD_SERV"_s).SetValue(codigo);
    AplicaServicoAgregado(true);
}

// Recalculates the service when the focus enters lcbunid. VR_VENDA_ORIG is first put back to the
// price without service, so the calculation starts from the bare price and the service is not
// added on top of itself.
void Tfrm_Pedido11::lcbunidEnter()
{
    const double semServico = campo("VR_UNIT_SEM_SERVICO");
    CarregaServicosAgregados();
    if (semServico > 0 && itemEmEdicao()) {
        dm_.tbPed_item.FieldByName(u"VR_VENDA_ORIG"_s).SetValue(semServico);
        AplicaServicoAgregado(false);
    }
}

// Fills a combo with percentages and selects the current one. With the list {2.5, 5} a current
// value of 5 selects the second entry, while 0 or a value not on the list leaves nothing selected.
void Tfrm_Pedido11::carregaPercentuais(QComboBox *combo, const QList<double> &lista, double atual)
{
    combo->clear();
    for (double p : lista)
        combo->addItem(percentual(p), p);
    combo->setCurrentIndex(atual > 0 ? combo->findData(atual) : -1);
}

// Shows the percentages stored with an item. Each list gets just the stored value, so it can be
// displayed even if the product no longer offers it and without a database lookup.
void Tfrm_Pedido11::carregaPercentuaisDoItem()
{
    const db::Dataset &items = dm_.tbPed_item;
    if (!items.Active() || items.IsEmpty())
        return;
    const double desconto = campo("PERC_DESCONTO_INTDUAL");
    const double bonificacao = campo("PERC_BONIFICACAO_INTDUAL");
    if (desconto > 0)
        carregaPercentuais(dblckDescFixo, {desconto}, desconto);
    if (bonificacao > 0)
        carregaPercentuais(dblckBonific, {bonificacao}, bonificacao);
}

// Decides whether the discount rules out a bonus. When SaidaDescontoFixo returns true, the bonus
// quantity it leaves in d goes to the item and the bonus combo is locked; otherwise the combo is
// open.
void Tfrm_Pedido11::dblckDescFixoExit()
{
    if (!itemEmEdicao())
        return;
    db::Dataset &items = dm_.tbPed_item;
    DescontoBonificacaoItem d{campo("PERC_DESCONTO_INTDUAL"), campo("PERC_BONIFICACAO_INTDUAL"),
                              campo("QTD_BONIFICACAO_INTDUAL")};
    const bool bloqueia = SaidaDescontoFixo(d);
    if (bloqueia)
        items.FieldByName(u"QTD_BONIFICACAO_INTDUAL"_s).SetValue(d.QTD_BONIFICACAO_INTDUAL);
    dblckBonific->setEnabled(!bloqueia);
}

// The reverse of dblckDescFixoExit: a bonus can rule out the discount. Here the discount
// percentage itself is rewritten, so its combo is blanked to match before it is locked.
void Tfrm_Pedido11::dblckBonificExit()
{
    if (!itemEmEdicao())
        return;
    db::Dataset &items = dm_.tbPed_item;
    DescontoBonificacaoItem d{campo("PERC_DESCONTO_INTDUAL"), campo("PERC_BONIFICACAO_INTDUAL"),
                              campo("QTD_BONIFICACAO_INTDUAL")};
    const bool bloqueia = SaidaBonificacao(d);
    if (bloqueia) {
        items.FieldByName(u"PERC_DESCONTO_INTDUAL"_s).SetValue(d.PERC_DESCONTO_INTDUAL);
        dblckDescFixo->setCurrentIndex(-1);
    }
    dblckDescFixo->setEnabled(!bloqueia);
}

// Lists the payment forms open to this order and selects the one that FormaPagamentoFechamento
// settles on from the stored form, the integration code and the list.
void Tfrm_Pedido11::CarregaFormasPagamento()
{
    const QList<FormaPagamentoPda> formas = FormasPagamentoPedido(dm_.Connection(), condicao());
    dblckFormaPagto->clear();
    for (const FormaPagamentoPda &f : formas)
        dblckFormaPagto->addItem(f.DESCRICAO, f.COD_FPG);
    db::Dataset &pedido = dm_.tbPedido;
    const int atual = pedido.FieldByName(u"COD_FPG"_s).AsInteger();
    const QString codigo = pedido.FieldByName(u"CODIGOINTEGRACAORY"_s).AsString().trimmed();
    const int forma = FormaPagamentoFechamento(dm_.Connection(), atual, codigo, formas);
    // The handheld's code names the payment form of an order captured there.
    if (atual <= 0 && !codigo.isEmpty() && forma > 0) {
        // The header is changed only if it had no form, carries an integration code and that code
        // led to a form. In other cases the form is just shown and the record is left as it was.
        if (pedido.State() == db::DatasetState::Browse)
            pedido.Edit();
        pedido.FieldByName(u"COD_FPG"_s).SetValue(forma);
    }
    mostraValor(dblckFormaPagto, forma);
}

// Lists the terms of the form selected in the combo, so the form must be loaded first. With no
// form selected the list stays empty. The entries carry the integration code as a number, and this
// is the value later stored in COD_PAGTO.
void Tfrm_Pedido11::CarregaCondicoesPagamento()
{
    dblckCodPagto->clear();
    const int forma = dblckFormaPagto->currentData().toInt();
    if (dblckFormaPagto->currentIndex() >= 0)
        for (const PrazoPagamentoPda &p : PrazosPagamentoForma(dm_.Connection(), condicao(), forma))
            dblckCodPagto->addItem(p.PRAZOPAGAMENTO, p.COD_PRAZOPAGAMENTO_INTEGRACAO.toInt());
    const int atual = dm_.tbPedido.FieldByName(u"COD_PAGTO"_s).AsInteger();
    dblckCodPagto->setCurrentIndex(atual > 0 ? dblckCodPagto->findData(atual) : -1);
}

void Tfrm_Pedido11::dblckFormaPagtoExit()
{
    if (dblckFormaPagto->currentIndex() < 0)
        return;
    db::Dataset &pedido = dm_.tbPedido;
    if (pedido.State() == db::DatasetState::Browse)
        pedido.Edit();
    // A term belongs to the form it was listed under, so a new form clears it. The reload then
    // finds 0 in COD_PAGTO and leaves the term unselected until the user picks one.
    pedido.FieldByName(u"COD_PAGTO"_s).SetValue(0);
    CarregaCondicoesPagamento();
}

void Tfrm_Pedido11::dblckCodPagtoClick()
{
    if (dblckCodPagto->currentIndex() < 0)
        return;
    db::Dataset &pedido = dm_.tbPedido;
    if (pedido.State() == db::DatasetState::Browse)
        pedido.Edit();
    pedido.FieldByName(u"COD_PAGTO"_s).SetValue(dblckCodPagto->currentData());
}

// Ends item entry and opens the closing panel. The terms are loaded last because they depend on
// both the form selected by CarregaFormasPagamento and the order value that RecalculaValoresPedido
// has just updated.
void Tfrm_Pedido11::DBEdit3Esc()
{
    Tfrm_pedido3::DBEdit3Esc();
    pnlFecPed->setVisible(true);
    CarregaFormasPagamento();
    RecalculaValoresPedido(dm_);
    mostraTotalPedido(dm_.tbPedido.FieldByName(u"VR_PEDIDO"_s).AsFloat());
    CarregaCondicoesPagamento();
    db::Dataset &items = dm_.tbPed_item;
    items.SetTag(15);
    // The cursor goes to the first item only when no item is open, so moving it does not disturb
    // one still being edited or inserted.
    if (items.Active() && !emEdicao(items))
        items.First();
}

void Tfrm_Pedido11::DBEdit4Enter()
{
    // Read before the inherited handler, which may change the item's prices, so the test below
    // tells whether the item had a price without service on entry.
    const double semServico = campo("VR_UNIT_SEM_SERVICO");
    Tfrm_pedido3::DBEdit4Enter();
    CarregaServicosAgregados();
    if (semServico > 0 && itemEmEdicao()) {
        dm_.tbPed_item.FieldByName(u"VR_VENDA_ORIG"_s).SetValue(semServico);
        AplicaServicoAgregado(false);
    }
    dblckDescFixo->setEnabled(true);
    // Lists the discounts offered for the product. If the item's stored percentage is not among
    // them, the combo shows no selection but the record keeps its value.
    carregaPercentuais(dblckDescFixo,
                       DescontosFixosProduto(dm_.Connection(), db::currentCompany(),
                                             dm_.tbPed_item.FieldByName(u"COD_PROD"_s).AsInteger()),
                       campo("PERC_DESCONTO_INTDUAL"));
}

// Completes the inherited quantity handling: it reprices the item and may offer a bonus. The
// inherited result is passed on unchanged. If the item is no longer in edit after that handler,
// the fields are not touched.
bool Tfrm_Pedido11::DBEdit5Exit(QWidget *destino)
{
    const double semServico = campo("VR_UNIT_SEM_SERVICO");
    const bool ok = Tfrm_pedido3::DBEdit5Exit(destino);
    if (!itemEmEdicao())
        return ok;
    db::Dataset &items = dm_.tbPed_item;
    if (semServico > 0) {
        // The value read before the inherited call only chooses the branch. The price is read
        // again here, so a change made by that call is the one the service is applied to.
        items.FieldByName(u"VR_VENDA_ORIG"_s).SetValue(campo("VR_UNIT_SEM_SERVICO"));
        AplicaServicoAgregado(false);
    } else if (!items.FieldByName(u"VR_TOTAL"_s).IsNull()) {
        // Without a service the total follows the quantity directly: 1.333 at 4.10 gives 5.4653,
        // stored as 5.47. A null total is left null.
        items.FieldByName(u"VR_TOTAL"_s)
            .SetValue(ArredondaValor(campo("QTD") * campo("VR_UNIT"), 2));
    }
    const double qtd = campo("QTD");
    // The bonus depends on the quantity just entered, so its list can be loaded only now.
    // OfereceBonificacao also weighs whether the order is new and whether a discount was given.
    if (OfereceBonificacao(lista_.NovoPedido(), qtd, campo("PERC_DESCONTO_INTDUAL"))) {
        dblckBonific->setEnabled(true);
        carregaPercentuais(dblckBonific,
                           BonificacoesProduto(dm_.Connection(), db::currentCompany(),
                                               items.FieldByName(u"COD_PROD"_s).AsInteger(), qtd),
                           campo("PERC_BONIFICACAO_INTDUAL"));
    }
    return ok;
}

void Tfrm_Pedido11::dbeLstPrcExit()
{
    Tfrm_pedido3::dbeLstPrcExit();
    // Runs after the inherited handler, so the service is taken out of the prices as that handler
    // left them. The user has to choose the service again.
    limpaServico();
}

// The discount and the bonus quantity are worked out here, just before the inherited handler takes
// the item, so they use the final unit price and quantity rather than values from an earlier step.
void Tfrm_Pedido11::BitBtn1Click()
{
    if (itemEmEdicao()) {
        db::Dataset &items = dm_.tbPed_item;
        items.FieldByName(u"DESCONTO"_s)
            .SetValue(DescontoFixoItem(campo("PERC_DESCONTO_INTDUAL"), campo("VR_UNIT")));
        items.FieldByName(u"QTD_BONIFICACAO_INTDUAL"_s)
            .SetValue(QtdBonificacaoItem(campo("PERC_BONIFICACAO_INTDUAL"), campo("QTD")));
    }
    Tfrm_pedido3::BitBtn1Click();
}

// Returns to item entry. The closing panel is hidden and the term cleared, because the order value
// that the terms depend on may change with the items; the term is chosen again at the next
// closing.
void Tfrm_Pedido11::bbI_prodClick()
{
    pnlFecPed->setVisible(false);
    db::Dataset &pedido = dm_.tbPedido;
    if (pedido.Active()) {
        if (pedido.State() == db::DatasetState::Browse)
            pedido.Edit();
        pedido.FieldByName(u"COD_PAGTO"_s).SetValue(0);
    }
    Tfrm_pedido3::bbI_prodClick();
}

// The inherited click handler runs first, and the combos are then filled from the item that is
// current after it.
void Tfrm_Pedido11::DBGrid1CellClick()
{
    Tfrm_pedido3::DBGrid1CellClick();
    carregaPercentuaisDoItem();
    CarregaServicosAgregados();
}

void Tfrm_Pedido11::bbSalvarClick()
{
    // Read before the inherited save, so the decision to hide the panel rests on whether the order
    // was new when the user pressed the button.
    const bool novo = lista_.NovoPedido();
    Tfrm_pedido3::bbSalvarClick();
    if (novo)
        pnlFecPed->setVisible(false);
}

// The movement type's name is looked up before the inherited closing runs, so it describes the
// order as it stood before anything done there could change the header.
void Tfrm_Pedido11::bbFinalizaClick()
{
    // A draft from the handheld keeps its closing panel.
    const QString apelido =
        dm_.Connection()
            .scalar(u"SELECT APELIDO FROM VD_TIPOMOVTO WHERE COD_EMP = ? AND COD_TIPO_OP = ?"_s,
                    {db::currentCompany(), dm_.tbPedido.FieldByName(u"TIPO_MOVTO"_s).Value()})
            .toString()
            .trimmed();
    Tfrm_pedido3::bbFinalizaClick();
    if (apelido != u"PED RASCUNHO AFV"_s)
        pnlFecPed->setVisible(false);
}

void Tfrm_Pedido11::FormShow()
{
    Tfrm_pedido3::FormShow();
    // The term comes from the closing panel.
    dblcboxCpg->setVisible(false);
    // The label has to be hidden as well, or it would stand alone; it is found through its buddy.
    for (QLabel *l : findChildren<QLabel *>())
        if (l->buddy() == dblcboxCpg)
            l->setVisible(false);
    // A new order has no stored percentages to show.
    if (!lista_.NovoPedido())
        carregaPercentuaisDoItem();
    CarregaServicosAgregados();
}

// Adds focus and key handling for the widgets registered in the constructor. It stands aside while
// tratandoItem_ is set or criado_ is not yet, so focus changes caused at those times do not start
// a recalculation.
bool Tfrm_Pedido11::eventFilter(QObject *watched, QEvent *event)
{
    if (!tratandoItem_ && criado_) {
        if (event->type() == QEvent::FocusIn && watched == lcbunid) {
            lcbunidEnter();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter moves on from the discount to the bonus and from there to BitBtn1.
                // Returning true consumes the key, so neither the combo nor the inherited filter
                // sees it.
                if (watched == dblckDescFixo) {
                    dblckBonific->setFocus();
                    return true;
                }
                if (watched == dblckBonific) {
                    BitBtn1->setFocus();
                    return true;
                }
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving a combo applies its rule even if nothing was chosen, since activated fires
            // only on a choice. The event is not consumed and still reaches the inherited filter.
            if (watched == dblckDescFixo)
                dblckDescFixoExit();
            else if (watched == dblckBonific)
                dblckBonificExit();
        }
    }
    return Tfrm_pedido3::eventFilter(watched, event);
}

} // namespace tarvo::sales
