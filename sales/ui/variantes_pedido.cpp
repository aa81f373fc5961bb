/*
 * Builds the payment-term, ICMS and freight controls that several order windows lay over the base
 * window, creates a window from its class name and keeps the list of open ones. Handlers run the
 * base's step first, except where one replaces it, then work on the shared datasets of Tdm_venda.
 * A payment term travels from the customer or the combo to the adodtsCpg list, whose current row
 * then drives the first due date. The list must therefore be loaded and positioned before the due
 * date is updated, and reloading it blanks the combo until a term is proposed again.
 */
#include "sales/ui/variantes_pedido.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "sales/parametros_venda.h"
#include "sales/ui/frm_pedido10.h"
#include "sales/ui/frm_pedido11.h"
#include "sales/ui/frm_pedido6.h"
#include "sales/ui/frm_pedido9.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "sales/condicao_pagto_frete_pedido.h"
#include "sales/lista_pedidos.h"
#include "sales/tdm_venda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// The registry is a function-local static, built on first use and shared by the three registry
// functions at the end. It does not own the windows: a QPointer turns null once its window is
// destroyed, so readers must test each entry.
QList<QPointer<TF_pedido>> &abertas()
{
    static QList<QPointer<TF_pedido>> list;
    return list;
}

} // namespace

// The box layout under `root` that holds `w` (the grid cells of the base window nest them).
static QBoxLayout *caixaDe(QLayout *root, QWidget *w)
{
    // Searches depth first through nested layouts only. An item that holds a widget has no layout
    // and is skipped, so the inside of a child widget is not searched. `root` itself is not tested
    // as a candidate, and the result is nullptr when nothing holds `w`.
    if (!root)
        return nullptr;
    for (int i = 0; i < root->count(); ++i) {
        QLayout *child = root->itemAt(i)->layout();
        if (!child)
            continue;
        if (auto *box = qobject_cast<QBoxLayout *>(child); box && box->indexOf(w) >= 0)
            return box;
        if (QBoxLayout *found = caixaDe(child, w))
            return found;
    }
    return nullptr;
}

// The base constructor has already built its widgets and layouts, and this one rearranges them.
// Each control is created under the parent of the base control it sits beside, then placed in that
// parent's layout. Visibility and enabling that depend on the installation's parameters wait for
// FormShow.
Tfrm_pedido2::Tfrm_pedido2(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent)
    : TF_pedido(dm, lista, parent), adodtsCpg(dm.Connection()), adodtsCpgItens(dm.Connection())
{
    setObjectName(u"Tfrm_pedido2"_s);
    adodtsCpg.setName(u"adodtsCpg"_s);
    adodtsCpgItens.setName(u"adodtsCpgItens"_s);
    // The instalments are a detail of the term list: COD_EMP and COD_PAGTO are both the parameters
    // here and the master fields linked below, so renaming one side breaks the link.
    adodtsCpgItens.setSql(u"SELECT * FROM TCPG_ITENS WHERE COD_EMP = :COD_EMP AND "
                          "COD_PAGTO = :COD_PAGTO ORDER BY PARCELA"_s);
    adodtsCpgItens.SetMasterSource(&adodtsCpg, u"COD_EMP;COD_PAGTO"_s);

    // The term combo takes the place of the customer's fixed term.
    dblcboxCpg = new QComboBox(DBEdit11->parentWidget());
    dblcboxCpg->setObjectName(u"dblcboxCpg"_s);
    dblcboxCpg->setMinimumWidth(180);
    // The combo is inserted at DBEdit11's own index, just before it, and DBEdit11 is then hidden
    // so the combo appears in its place. The base's edit stays alive because it is only hidden.
    if (QBoxLayout *box = caixaDe(DBEdit11->parentWidget()->layout(), DBEdit11))
        box->insertWidget(box->indexOf(DBEdit11), dblcboxCpg, 1);
    DBEdit11->setVisible(false);
    dblcboxCpg->installEventFilter(this);
    // `activated` is emitted for a choice by the user and not when code sets the index, so
    // proposing a term never passes through dblcboxCpgClick and never counts as the user's pick.
    connect(dblcboxCpg, &QComboBox::activated, this,
            [this](int index) { ui::guarded([&] { dblcboxCpgClick(index); }); });

    // The item's ICMS, between the unit price and the item save.
    dbeIcms = new QLineEdit(grbProdutos);
    dbeIcms->setObjectName(u"dbeIcms"_s);
    dbeIcms->setAlignment(Qt::AlignRight);
    dbeIcms->setMaximumWidth(70);
    dbeIcms->installEventFilter(this);
    if (auto *grid = qobject_cast<QGridLayout *>(grbProdutos->layout())) {
        // The save button leaves its cell first and returns in column 10, which frees column 9 for
        // the ICMS label in row 0 and its edit in row 1. The tab order below follows the same
        // sequence.
        grid->removeWidget(BitBtn1);
        auto *rotulo = new QLabel(u"% ICMS"_s, grbProdutos);
        rotulo->setBuddy(dbeIcms);
        grid->addWidget(rotulo, 0, 9);
        grid->addWidget(dbeIcms, 1, 9);
        grid->addWidget(BitBtn1, 1, 10);
    }
    setTabOrder(DBEdit6, dbeIcms);
    setTabOrder(dbeIcms, BitBtn1);
    // Owned by the window as its QObject parent and not kept in a member, so later code that
    // changes PERC_ICMS has to refresh the edit itself, as DBEdit4Enter does.
    auto *item = new ui::DatasetEditorBinder(dm.tbPed_item, this);
    item->bindNumber(dbeIcms, u"PERC_ICMS"_s, 2);
    item->load();
    item->updateEditable();

    // The order's freight, beside the observation.
    dbedtDespPD = new QLineEdit(DBEdit8->parentWidget());
    dbedtDespPD->setObjectName(u"dbedtDespPD"_s);
    dbedtDespPD->setAlignment(Qt::AlignRight);
    dbedtDespPD->setMaximumWidth(100);
    lblDespPD = new QLabel(u"Vr.Frete"_s, DBEdit8->parentWidget());
    lblDespPD->setObjectName(u"lblDespPD"_s);
    lblDespPD->setBuddy(dbedtDespPD);
    if (auto *grid = qobject_cast<QGridLayout *>(DBEdit8->parentWidget()->layout())) {
        int row = 0, col = 0, rs = 0, cs = 0;
        // The cell must be read before removeWidget, since afterwards DBEdit8 has no index in the
        // grid. The new row takes over the same cell and spans, with the observation stretching
        // and the freight at its right.
        grid->getItemPosition(grid->indexOf(DBEdit8), &row, &col, &rs, &cs);
        auto *linha = new QHBoxLayout;
        grid->removeWidget(DBEdit8);
        linha->addWidget(DBEdit8, 1);
        linha->addWidget(lblDespPD);
        linha->addWidget(dbedtDespPD);
        grid->addLayout(linha, row, col, rs, cs);
    }
    // Hidden from the start, because FormShow can return before it reaches the freight and the
    // controls then stay as they are here.
    lblDespPD->setVisible(false);
    dbedtDespPD->setVisible(false);
    dbedtDespPD->installEventFilter(this);
    // A second binder on the order, beside the base's, that covers only the freight edit. It is
    // kept in a member because several handlers reload it after changing VR_DESPESA_PED.
    cabecalho_ = new ui::DatasetEditorBinder(dm.tbPedido, this);
    cabecalho_->bindNumber(dbedtDespPD, u"VR_DESPESA_PED"_s, 2);
    cabecalho_->load();
    cabecalho_->updateEditable();
    cbinterno->installEventFilter(this);
    // The item's stock sector, where the installation lowers stock at the sector's branch.
    lblSetorEstoque = new QLabel(u"Setor Estoque"_s, grbProdutos);
    lblSetorEstoque->setObjectName(u"lblSetorEstoque"_s);
    lblSetorEstoque->setBuddy(dblckFilEst);
    if (auto *grid = qobject_cast<QGridLayout *>(grbProdutos->layout())) {
        grid->addWidget(lblSetorEstoque, 4, 0);
        grid->addWidget(dblckFilEst, 5, 0);
    }
    lblSetorEstoque->setVisible(false);
    connect(dblckFilEst, &QComboBox::activated, this,
            [this] { ui::guarded([this] { atribuiFilialEstoqueFisico(); }); });
    // Closing the last-price panel goes back to the quantity.
    connect(btnFecharUltPreco, &QPushButton::clicked, this, [this] { DBEdit5->setFocus(); });
}

// Turns focus and key events of the added controls into handler calls, once Criado() holds. Focus
// events still go on to the base and the widget; only Enter in the ICMS edit is consumed, because
// it has already been used to move to the next control.
bool Tfrm_pedido2::eventFilter(QObject *watched, QEvent *event)
{
    if (Criado()) {
        if (event->type() == QEvent::FocusIn) {
            if (watched == dblcboxCpg)
                ui::guarded([this] { dblcboxCpgEnter(); });
            else if (watched == cbinterno)
                ui::guarded([this] { cbinternoEnter(); });
        } else if (event->type() == QEvent::FocusOut && watched == dbedtDespPD) {
            ui::guarded([this] { dbedtDespPDExit(); });
        } else if (event->type() == QEvent::KeyPress && watched == dbeIcms) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
        }
    }
    return TF_pedido::eventFilter(watched, event);
}

// Reads the customer's term and state from the database on each call, using the COD_CLI now in the
// order. With no order or no matching customer it returns cpg 0 and an empty uf; a NULL CPG also
// reads as 0. Callers take cpg <= 0 as "no term".
Tfrm_pedido2::Cliente Tfrm_pedido2::clienteDoPedido() const
{
    Cliente c;
    db::Dataset &pedido = Dados().tbPedido;
    if (!pedido.Active() || pedido.IsEmpty())
        return c;
    QSqlQuery q = Dados().Connection().exec(
        u"SELECT CPG, UF FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s,
        {db::currentCompany(), pedido.FieldByName(u"COD_CLI"_s).AsInteger()});
    if (q.next()) {
        c.cpg = q.value(0).toInt();
        c.uf = q.value(1).toString().trimmed();
    }
    return c;
}

bool Tfrm_pedido2::pedidoEmEdicao() const
{
    const db::DatasetState s = Dados().tbPedido.State();
    return s == db::DatasetState::Edit || s == db::DatasetState::Insert;
}

// Rebuilds the list and the combo, so the term shown before is lost. A caller that wants to keep
// it must save it first and call propoeCondicao afterwards. Each entry carries COD_PAGTO as its
// data, which is what the other methods look up, not the position.
void Tfrm_pedido2::recarregaCondicoes()
{
    RecarregaCondicoesPagto(adodtsCpg, adodtsCpgItens);
    // Clearing and filling change the current index several times; the blocker keeps the combo
    // from announcing those passing states. Adding to an empty combo also selects its first entry,
    // hence the reset to -1 at the end.
    const QSignalBlocker quieto(dblcboxCpg);
    dblcboxCpg->clear();
    for (adodtsCpg.First(); !adodtsCpg.Eof(); adodtsCpg.Next())
        dblcboxCpg->addItem(adodtsCpg.FieldByName(u"DESCRICAO"_s).AsString().trimmed(),
                            adodtsCpg.FieldByName(u"COD_PAGTO"_s).AsInteger());
    adodtsCpg.First();
    // Nothing shows until a term is proposed or picked.
    dblcboxCpg->setCurrentIndex(-1);
}

void Tfrm_pedido2::propoeCondicao(int condicao)
{
    const QSignalBlocker quieto(dblcboxCpg);
    // findData gives -1 for a term that is not in the list, which leaves the combo blank instead
    // of showing a wrong term.
    dblcboxCpg->setCurrentIndex(dblcboxCpg->findData(condicao));
    PosicionaCondicaoPagto(adodtsCpg, condicao);
}

// Works from the row adodtsCpg stands on, so the term must have been positioned before, by
// propoeCondicao or PosicionaCondicaoPagto. The header edits are reloaded only when the call
// reports true.
void Tfrm_pedido2::atualizaVencimento()
{
    Tdm_venda &dm = Dados();
    if (AtualizaPrimeiroVencimento(dm.Connection(), adodtsCpg, adodtsCpgItens, dm.tbPedido,
                                   dm.tbpedido_parc))
        recarregaCabecalho();
}

void Tfrm_pedido2::recarregaCabecalho()
{
    // The base's binder is tested because it may be null; cabecalho_ is set in the constructor and
    // needs no test.
    if (binder_)
        binder_->load();
    cabecalho_->load();
}

// Applies the installation's and the user's parameters to the controls each time the window is
// shown. Derived windows call it first and may then override what it decided, as Tfrm_pedido5 does
// with the freight.
void Tfrm_pedido2::FormShow()
{
    TF_pedido::FormShow();
    // A term picked in an earlier showing must not count as the choice for this one.
    FCondPagtoEscolhida = false;
    Tdm_venda &dm = Dados();
    const QString alteraUsuario =
        dm.Connection()
            .scalar(u"SELECT HAB_ALTCPG_PEDVDA FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                    " COD_USER = ?"_s,
                    {db::currentCompany(), Parametros().COD_USER})
            .toString();
    const ParametrosVenda pv = ParametrosVenda::le(dm.Connection());
    dblcboxCpg->setEnabled(CondicaoPagtoAlteravel(pv.HABDESABALTCONDPAGTO, alteraUsuario));
    // The item's ICMS is keyed only where the installation allows it.
    dbeIcms->setEnabled(pv.HABDESABICMSDETPEDVEN == u"S"_s);
    // The order's own term shows while nothing else was proposed.
    if (dblcboxCpg->count() == 0 && dm.tbPedido.Active() && !dm.tbPedido.IsEmpty()) {
        // Reached only while the combo is still empty, so a list already loaded by another handler
        // is left alone. An order without COD_PAGTO gets the list with nothing selected.
        recarregaCondicoes();
        const db::Field &cpg = dm.tbPedido.FieldByName(u"COD_PAGTO"_s);
        if (!cpg.IsNull())
            propoeCondicao(cpg.AsInteger());
    }
    // The stock sector is keyed on "2" where stock is lowered at the sector's branch.
    const bool setor =
        Parametros().TIPOFORMPED.trimmed() == u"2"_s && pv.HAB_BXEST_FIL_POR_VDA == u"S"_s;
    // The sectors are loaded once per window, as a filled combo is not filled again. The text
    // joins code and short name, so code 3 with "DEP" reads "3 - DEP", while the item data keeps
    // the bare code.
    if (setor && dblckFilEst->count() == 0) {
        db::Dataset &setores = dm.adodtsLckSetEst;
        if (!setores.Active())
            setores.Open();
        const QSignalBlocker quieto(dblckFilEst);
        for (setores.First(); !setores.Eof(); setores.Next())
            dblckFilEst->addItem(setores.FieldByName(u"COD_SET"_s).AsString().trimmed() + u" - "_s +
                                     setores.FieldByName(u"SETOR_ABREV"_s).AsString().trimmed(),
                                 setores.FieldByName(u"COD_SET"_s).Value());
    }
    dblckFilEst->setVisible(setor);
    lblSetorEstoque->setVisible(setor);
    // With that window open the method ends here: the freight controls, the observation's width
    // and the header binder are left untouched.
    const bool separacao = JanelaPedidoAberta(u"TfrmSepAutPedVda"_s) != nullptr;
    if (separacao)
        return;
    const bool frete = MostraFretePedido(false, pv.HAB_DESP_PEDVENDA, Parametros().TIPOFORMPED);
    if (frete)
        DBEdit8->setMaximumWidth(352);
    lblDespPD->setVisible(frete);
    dbedtDespPD->setVisible(frete);
    cabecalho_->load();
    cabecalho_->updateEditable();
}

// Runs at each activation, not just the first, so it decides again which term to show. Without an
// active order, or for a customer without a term, it returns before the reload and the combo keeps
// what it had.
void Tfrm_pedido2::FormActivate()
{
    TF_pedido::FormActivate();
    Tdm_venda &dm = Dados();
    if (!Criado() || !dm.tbPedido.Active())
        return;
    const Cliente cli = clienteDoPedido();
    if (cli.cpg <= 0)
        return;
    recarregaCondicoes();
    const db::Field &codPagto = dm.tbPedido.FieldByName(u"COD_PAGTO"_s);
    const db::DatasetState s = dm.tbPedido.State();
    // The reload above left the combo blank, so each branch has to propose a term again. Only the
    // customer's term also moves the due date; showing the order's own term leaves its dates
    // alone. When nothing is proposed and COD_PAGTO is null, the combo stays blank.
    switch (PropostaAtivacao(cli.cpg, Lista().AlteraPedido(), s == db::DatasetState::Edit,
                             s == db::DatasetState::Insert, !codPagto.IsNull(),
                             FCondPagtoEscolhida)) {
    case PropostaCondicao::DoPedido:
        propoeCondicao(codPagto.AsInteger());
        break;
    case PropostaCondicao::DoCliente:
        // The due date follows the customer's term, the one the list then stands on.
        propoeCondicao(cli.cpg);
        atualizaVencimento();
        break;
    case PropostaCondicao::Nenhuma:
        // The combo still shows the order's term.
        if (!codPagto.IsNull())
            propoeCondicao(codPagto.AsInteger());
        break;
    }
}

// After the base's step, the new customer's term replaces the one shown, even if the user had
// picked another. The term and the freight are independent: a customer without a term still goes
// through the freight part.
void Tfrm_pedido2::dbcod_cliExit()
{
    TF_pedido::dbcod_cliExit();
    Tdm_venda &dm = Dados();
    if (!dm.tbPedido.Active() || dm.tbPedido.IsEmpty())
        return;
    const Cliente cli = clienteDoPedido();
    if (cli.cpg > 0) {
        recarregaCondicoes();
        propoeCondicao(cli.cpg);
        atualizaVencimento();
    }
    const QString habDesp = ParametrosVenda::le(dm.Connection()).HAB_DESP_PEDVENDA;
    if (pedidoEmEdicao() && PropoeFreteFixo(habDesp, cli.uf, Parametros().TIPOFORMPED)) {
        // The returned freight is stored whether or not `falha` was filled; the text only adds a
        // message for the user. The reload then brings the stored value into the freight edit.
        QString falha;
        dm.tbPedido.FieldByName(u"VR_DESPESA_PED"_s)
            .SetValue(RetornaFreteFixo(dm.Connection(), cli.uf, falha));
        if (!falha.isEmpty())
            MensagemSistema(falha, u"I"_s);
        cabecalho_->load();
    }
}

// On each entry to the field, while the item is being edited, the product's ICMS is read again and
// put over PERC_ICMS, including a percentage keyed earlier. A product with no ICMS clears both the
// field and the edit. A rate of 18 is shown with two decimals, like the binding made in the
// constructor.
void Tfrm_pedido2::DBEdit4Enter()
{
    TF_pedido::DBEdit4Enter();
    db::Dataset &item = Dados().tbPed_item;
    const db::DatasetState s = item.State();
    if (s != db::DatasetState::Edit && s != db::DatasetState::Insert)
        return;
    const QString produto = item.FieldByName(u"COD_PROD"_s).AsString().trimmed();
    if (produto.isEmpty())
        return;
    const QVariant icms = Dados().Connection().scalar(
        u"SELECT ICMS FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
        {db::currentCompany(), produto});
    item.FieldByName(u"PERC_ICMS"_s).SetValue(icms);
    dbeIcms->setText(icms.isNull() ? QString() : formatFloat(icms.toDouble(), 2));
}

// Refreshes the terms as the user enters the combo, without changing the selection or the order.
// The current code is taken before the reload, which would erase it; it is invalid when nothing
// was selected, and the combo then stays blank.
void Tfrm_pedido2::dblcboxCpgEnter()
{
    if (clienteDoPedido().cpg <= 0)
        return;
    const QVariant atual = dblcboxCpg->currentData();
    recarregaCondicoes();
    if (atual.isValid())
        propoeCondicao(atual.toInt());
}

// The only path that marks a term as the user's own choice. The list is positioned first because
// the due date is computed from its current row. COD_PAGTO is written even if the list is empty,
// but the due date, the mark and the authorisation are then skipped. Outside Edit or Insert
// nothing is written.
void Tfrm_pedido2::dblcboxCpgClick(int index)
{
    Tdm_venda &dm = Dados();
    if (index < 0 || !pedidoEmEdicao())
        return;
    const int condicao = dblcboxCpg->itemData(index).toInt();
    PosicionaCondicaoPagto(adodtsCpg, condicao);
    dm.tbPedido.FieldByName(u"COD_PAGTO"_s).SetValue(condicao);
    if (adodtsCpg.IsEmpty())
        return;
    atualizaVencimento();
    // FormActivate passes this mark to PropostaAtivacao, and it lasts until a successful save or
    // the next FormShow.
    FCondPagtoEscolhida = true;
    dm.tbPedido.FieldByName(u"AUTORIZACAO"_s)
        .SetValue(AutorizacaoCondicaoEscolhida(dm.Connection(), db::currentCompany(), condicao));
}

void Tfrm_pedido2::cbinternoEnter()
{
    // The base's step is the box's click; entering it proposes the order's term again.
    const db::Field &codPagto = Dados().tbPedido.FieldByName(u"COD_PAGTO"_s);
    if (codPagto.IsNull())
        return;
    // The reload blanks the combo, so COD_PAGTO is proposed right after it. This changes neither
    // the due date nor the mark of a picked term.
    recarregaCondicoes();
    propoeCondicao(codPagto.AsInteger());
}

void Tfrm_pedido2::DBEdit10Exit()
{
    // Replaces the base's step, which forces the customer's term: the term the combo shows is
    // written. A combo showing none writes nothing (the list alone would give its first term).
    if (!adodtsCpg.Active() || adodtsCpg.IsEmpty() || !pedidoEmEdicao() ||
        dblcboxCpg->currentIndex() < 0)
        return;
    // The code comes from the combo's data and the list is moved to it again, since the two may
    // have drifted apart. Unlike a click, this neither sets FCondPagtoEscolhida nor touches
    // AUTORIZACAO.
    const int condicao = dblcboxCpg->currentData().toInt();
    PosicionaCondicaoPagto(adodtsCpg, condicao);
    Dados().tbPedido.FieldByName(u"COD_PAGTO"_s).SetValue(condicao);
    atualizaVencimento();
}

// The mark is cleared only after a save that succeeded; after a failed one the order is still open
// and the user's choice still holds.
void Tfrm_pedido2::bbSalvarClick()
{
    TF_pedido::bbSalvarClick();
    if (UltimaGravacaoOk())
        FCondPagtoEscolhida = false;
}

void Tfrm_pedido2::bbFinalizaClick()
{
    // The handheld draft keeps the picked term for the next order.
    const QString apelido =
        Dados()
            .Connection()
            .scalar(u"SELECT APELIDO FROM VD_TIPOMOVTO WHERE COD_EMP = ? AND COD_TIPO_OP = ?"_s,
                    {db::currentCompany(), Dados().tbPedido.FieldByName(u"TIPO_MOVTO"_s).Value()})
            .toString();
    // The movement type was looked up before this call, so the test below uses the type of the
    // order being finished, whatever the base leaves in tbPedido. As with saving, a failure keeps
    // the mark.
    TF_pedido::bbFinalizaClick();
    if (UltimaGravacaoOk() && !MantemCondicaoEscolhida(apelido))
        FCondPagtoEscolhida = false;
}

// Moves the focus on only when the base accepted the exit and the user was not already heading for
// DBEdit3, the save button or somewhere outside the entry. A disabled or hidden ICMS edit is
// passed over in favour of the save button. The result is the base's own.
bool Tfrm_pedido2::DBEdit6Exit(QWidget *destino)
{
    const bool ok = TF_pedido::DBEdit6Exit(destino);
    if (!ok || destino == DBEdit3 || destino == BitBtn1 || foraDaEntrada(destino))
        return ok;
    if (dbeIcms->isEnabled() && dbeIcms->isVisible())
        dbeIcms->setFocus();
    else if (BitBtn1->isEnabled())
        BitBtn1->setFocus();
    return ok;
}

void Tfrm_pedido2::dbedtDespPDExit()
{
    if (!pedidoEmEdicao())
        return;
    db::Field &frete = Dados().tbPedido.FieldByName(u"VR_DESPESA_PED"_s);
    const double valor = FreteDigitado(frete.IsNull() ? 0 : frete.AsFloat());
    // A null freight is always written, so it becomes a number on the first exit from the edit.
    // Otherwise the field is set only when the value differs, so passing through the edit does not
    // modify the order. The reload after it runs in both cases.
    if (frete.IsNull() || valor != frete.AsFloat())
        frete.SetValue(valor);
    cabecalho_->load();
}

// Adds one row with the order's volume and kind and the item's observation. Two binders are needed
// because the first two edits belong to tbPedido and the last to tbPed_item, which change state
// separately. Both are owned by the window.
Tfrm_Pedido7::Tfrm_Pedido7(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent)
    : Tfrm_pedido4(dm, lista, parent)
{
    setObjectName(u"Tfrm_Pedido7"_s);
    // A width of 0 means no limit, which lets the observation stretch over the rest of the row.
    const auto edit = [this](const char *name, int width) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (width > 0)
            e->setMaximumWidth(width);
        return e;
    };
    dbeVolume = edit("dbeVolume", 90);
    dbeEspecie = edit("dbeEspecie", 60);
    dbeObsItem = edit("dbeObsItem", 0);
    dbeObsItem->setMaxLength(40);
    const bool descricaoLivre =
        ParametrosVenda::le(dm.Connection()).DESC_LIVRE_PROD_PEDVENDA == u"S"_s;
    // The parameter changes only the caption; the edit is bound to OBS under either name.
    lblObsItem = new QLabel(descricaoLivre ? u"Descrição Livre"_s : u"Observação"_s, this);
    lblObsItem->setObjectName(u"lblObsItem"_s);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(u"Vol."_s, this));
    row->addWidget(dbeVolume);
    row->addWidget(new QLabel(u"Esp."_s, this));
    row->addWidget(dbeEspecie);
    row->addSpacing(12);
    row->addWidget(lblObsItem);
    row->addWidget(dbeObsItem, 1);
    // Below the product area, where the clerk keys the item's line.
    static_cast<QVBoxLayout *>(layout())->insertLayout(2, row);
    auto *cabecalho = new ui::DatasetEditorBinder(dm.tbPedido, this);
    cabecalho->bindText(dbeVolume, u"VOLUME"_s, true);
    cabecalho->bindText(dbeEspecie, u"ESPECIE"_s, true);
    cabecalho->load();
    cabecalho->updateEditable();
    auto *item = new ui::DatasetEditorBinder(dm.tbPed_item, this);
    item->bindText(dbeObsItem, u"OBS"_s, true);
    item->load();
    item->updateEditable();
    dbeObsItem->installEventFilter(this);
    DBEdit8->installEventFilter(this);
    move(0, 10);
}

// The inherited step runs first and may already have focused the ICMS edit or the save button; the
// observation then takes the focus from it. The same destinations are exempt, so clicking the save
// button or going back to DBEdit3 still works.
bool Tfrm_Pedido7::DBEdit6Exit(QWidget *destino)
{
    const bool ok = Tfrm_pedido4::DBEdit6Exit(destino);
    if (ok && dbeObsItem->isEnabled() && destino != DBEdit3 && destino != BitBtn1 &&
        !foraDaEntrada(destino))
        dbeObsItem->setFocus();
    return ok;
}

// Enter in the item's observation acts as a move to the next control and is consumed. The jump
// from DBEdit8 tests for the Tab reason, so a mouse click or Shift+Tab, which carry other reasons,
// leave the focus where the user sent it.
bool Tfrm_Pedido7::eventFilter(QObject *watched, QEvent *event)
{
    if (Criado()) {
        if (watched == dbeObsItem && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
        }
        // Leaving the order's observation by the keyboard starts the items.
        if (watched == DBEdit8 && event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent *>(event)->reason() == Qt::TabFocusReason)
            DBEdit3->setFocus();
    }
    return Tfrm_pedido4::eventFilter(watched, event);
}

Tfrm_pedido5::Tfrm_pedido5(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent)
    : Tfrm_pedido2(dm, lista, parent)
{
    setObjectName(u"Tfrm_pedido5"_s);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    db::Dataset &pedido = dm.tbPedido;
    const db::DatasetState s = pedido.State();
    // The nickname goes into FUNC_SEP only if the order is already in Edit or Insert when the
    // window is built; a later change of state does not write it.
    if (Criado() && (s == db::DatasetState::Edit || s == db::DatasetState::Insert))
        pedido.FieldByName(u"FUNC_SEP"_s).SetValue(db::currentNickname());
}

// Decides the freight again after Tfrm_pedido2: here HAB_DESP_PEDVENDA alone governs it, without
// TIPOFORMPED. If TfrmSepAutPedVda is open it stops before the freight and before the grid takes
// the focus.
void Tfrm_pedido5::FormShow()
{
    Tfrm_pedido2::FormShow();
    if (JanelaPedidoAberta(u"TfrmSepAutPedVda"_s))
        return;
    Tdm_venda &dm = Dados();
    const bool frete = ParametrosVenda::le(dm.Connection()).HAB_DESP_PEDVENDA == u"S"_s;
    lblDespPD->setVisible(frete);
    dbedtDespPD->setVisible(frete);
    if (frete) {
        DBEdit8->setMaximumWidth(367);
        db::Field &despesa = dm.tbPedido.FieldByName(u"VR_DESPESA_PED"_s);
        const Cliente cli = clienteDoPedido();
        // Only a missing or non-positive freight is filled in: an order with 25.00 keeps it, one
        // with 0 receives the state's value. The customer must have a state and the order must be
        // in editing.
        if (!cli.uf.isEmpty() && pedidoEmEdicao() && despesa.AsFloat() <= 0) {
            QString falha;
            despesa.SetValue(RetornaFreteFixo(dm.Connection(), cli.uf, falha));
            if (!falha.isEmpty())
                MensagemSistema(falha, u"I"_s);
            cabecalho_->load();
        }
    }
    DBGrid1->setFocus();
}

// Looks the name up in a fixed table and builds the matching window, which the caller then owns
// through the unique_ptr. A new variant must be added to the table to be creatable.
std::unique_ptr<TF_pedido> CriaJanelaPedido(const QString &classe, Tdm_venda &dm,
                                            ListaPedidos &lista, QWidget *parent)
{
    using Make = std::unique_ptr<TF_pedido> (*)(Tdm_venda &, ListaPedidos &, QWidget *);
    struct Variante {
        const char *classe;
        Make make;
    };
// The macro makes the text key and the constructed type from one token, so they cannot disagree.
// The lambda captures nothing and thus converts to the plain function pointer in Variante.
#define TARVO_VARIANTE(C)                                                                          \
    {                                                                                              \
#C, [](Tdm_venda & d, ListaPedidos & l, QWidget * p) -> std::unique_ptr < TF_pedido>       \
        { return std::make_unique<C>(d, l, p); }                                                   \
    }
    static const Variante variantes[] = {
        TARVO_VARIANTE(TF_pedido),     TARVO_VARIANTE(Tfrm_pedido2), TARVO_VARIANTE(Tfrm_pedido3),
        TARVO_VARIANTE(Tfrm_pedido4),  TARVO_VARIANTE(Tfrm_pedido5), TARVO_VARIANTE(Tfrm_pedido6),
        TARVO_VARIANTE(Tfrm_Pedido7),  TARVO_VARIANTE(Tfrm_pedido9), TARVO_VARIANTE(Tfrm_pedido10),
        TARVO_VARIANTE(Tfrm_Pedido11),
    };
#undef TARVO_VARIANTE
    // The comparison is exact and case-sensitive: "Tfrm_Pedido7" is found, "Tfrm_pedido7" is not
    // and yields nullptr.
    for (const Variante &v : variantes)
        if (classe == QLatin1String(v.classe))
            return v.make(dm, lista, parent);
    return nullptr;
}

// Entries of destroyed windows are dropped first, and a window registered twice is kept once, in
// its original place.
void RegistraJanelaPedido(TF_pedido *janela)
{
    abertas().removeAll(nullptr);
    if (!abertas().contains(janela))
        abertas().append(janela);
}

void RemoveJanelaPedido(TF_pedido *janela)
{
    abertas().removeAll(janela);
    abertas().removeAll(nullptr);
}

// Returns the earliest registered match. `inherits` compares the names in Qt's meta-object, which
// include the namespace, so the prefix is added here and callers pass the bare class name. A class
// is found under its own name only if it declares Q_OBJECT.
TF_pedido *JanelaPedidoAberta(const QString &classe)
{
    const QByteArray nome = "tarvo::sales::" + classe.toLatin1();
    for (const QPointer<TF_pedido> &w : abertas())
        if (w && w->inherits(nome.constData()))
            return w;
    return nullptr;
}

} // namespace tarvo::sales
