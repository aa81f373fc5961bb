// The order list's opening of the automated picking window.

#include "sales/ui/f_orcamentos.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "sales/parametros_venda.h"
#include "sales/pedido_entrada.h"
#include "sales/tdm_venda.h"
#include "sales/ui/frm_sep_aut_ped_vda.h"

#include <QToolBar>
#include <QToolButton>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

void TF_orcamentos::buildSeparacao(QToolBar *bar)
{
    tbSeparacao = new QToolButton(bar);
    tbSeparacao->setObjectName(u"tbSeparacao"_s);
    tbSeparacao->setText(u"Sep. Automatizada"_s);
    tbSeparacao->setToolTip(u"Separação Automatizada de Pedidos"_s);
    tbSeparacao->setAutoRaise(true);
    bar->addWidget(tbSeparacao);
    connect(tbSeparacao, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { tbSeparacaoClick(); }); });
    tbSeparacao->setEnabled(false);
}

bool TF_orcamentos::HabSepAutomatizada()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    return dm_->Connection()
               .scalar(u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ? AND COD_USER = ?"
                       " AND SISTEMA = ? AND MENU = 1 AND ITEM = 5"_s,
                       {db::currentCompany(), usuario.userCode, u"Vendas"_s})
               .toInt() > 0;
}

namespace {

// The current row's order when it is in process, else 0.
int pedidoEmProcesso(db::Database &db, db::Dataset &lista)
{
    if (!lista.Active() || lista.IsEmpty())
        return 0;
    const int pedido = lista.FieldByName(u"COD_PED"_s).AsInteger();
    const QString situacao = db.scalar(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_EMP = ?"
                                       " AND COD_PED = ?"_s,
                                       {db::currentCompany(), pedido})
                                 .toString()
                                 .trimmed();
    return situacao == u"P"_s ? pedido : 0;
}

bool separacaoHabilitada(db::Database &db)
{
    return ParametrosVenda::le(db).HAB_SEPARAUTOMAT == u"S"_s;
}

} // namespace

void TF_orcamentos::atualizaBotaoSeparacao()
{
    if (!tbSeparacao)
        return;
    bool pode = false;
    try {
        db::Database &db = dm_->Connection();
        pode = separacaoHabilitada(db) && pedidoEmProcesso(db, adodtsPedidos) > 0 &&
               HabSepAutomatizada();
    } catch (const std::exception &) {
        // The click checks again and reports.
    }
    tbSeparacao->setEnabled(pode);
}

void TF_orcamentos::tbSeparacaoClick()
{
    if (pedido_) {
        pedido_->activateWindow();
        return;
    }
    db::Database &db = dm_->Connection();
    if (!separacaoHabilitada(db) || !HabSepAutomatizada() ||
        pedidoEmProcesso(db, adodtsPedidos) == 0)
        return;
    AbreSeparacaoAutomatizada();
}

void TF_orcamentos::AbreSeparacaoAutomatizada()
{
    const int company = db::currentCompany();
    const int order = adodtsPedidos.FieldByName(u"COD_PED"_s).AsInteger();
    const auto trava = LeTravaPedido(dm_->Connection(), company, order);
    if (!trava) {
        MensagemSistema(u"Pedido %1 não encontrado."_s.arg(order), u"I"_s);
        RadioButton2Click();
        return;
    }
    const QString refused = MensagemPedidoTravado(*trava, order);
    if (!refused.isEmpty()) {
        MensagemSistema(refused, u"I"_s);
        RadioButton2Click();
        return;
    }
    // The picking changes an existing order.
    tbnovo->setChecked(false);
    tbaltera->setChecked(true);
    db::Dataset &pedido = dm_->tbPedido;
    pedido.Close();
    pedido.ParamByName(u"COD_EMP"_s).SetValue(company);
    pedido.ParamByName(u"COD_PED"_s).SetValue(order);
    pedido.Open();
    if (pedido.IsEmpty()) {
        raiseButtons();
        return;
    }
    pedido.Edit();
    alterar->setEnabled(false);
    auto *janela = new TfrmSepAutPedVda(*dm_, *this);
    if (!janela->Criado()) {
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        delete janela;
        raiseButtons();
        RadioButton2Click();
        return;
    }
    pedido_ = janela;
    PausaAtualizacao(janela);
    // Modal without a nested loop: the window frees itself when it closes.
    janela->setWindowModality(Qt::ApplicationModal);
    janela->resize(1100, 680);
    janela->show();
}

} // namespace tarvo::sales
