// The order list's pair of new-order actions of the weighed-box installations (TIPOFORMPED "4"
// with HAB_PESO_POR_VOLUME "S"): 'Novo' keys in Tfrm_pedido4 and 'Novo c/ volume' in
// Tfrm_pedido9, each telling the entry window which one it was (ModoNovoPedido).

#include "sales/ui/f_orcamentos.h"

#include "framework/ui/tarvo_application.h"
#include "sales/ui/f_pedido.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

void TF_orcamentos::buildNovoVolume()
{
    act_novo_s_volume = new QAction(u"Novo"_s, this);
    act_novo_s_volume->setObjectName(u"act_novo_s_volume"_s);
    act_novo_c_volume = new QAction(u"Novo c/ volume"_s, this);
    act_novo_c_volume->setObjectName(u"act_novo_c_volume"_s);
    connect(act_novo_s_volume, &QAction::triggered, this,
            [this] { ui::guarded([this] { novoVolume(u"G"_s); }); });
    connect(act_novo_c_volume, &QAction::triggered, this,
            [this] { ui::guarded([this] { novoVolume(u"N"_s); }); });
    if (!parametros_.novoComVolume)
        return;
    // Ctrl+N is the order with volumes here, Ctrl+G the one without.
    if (auto *novo = findChild<QAction *>(u"novo"_s))
        novo->setShortcut(QKeySequence());
    act_novo_c_volume->setShortcut(QKeySequence(u"Ctrl+N"_s));
    act_novo_s_volume->setShortcut(QKeySequence(u"Ctrl+G"_s));
    addAction(act_novo_s_volume);
    addAction(act_novo_c_volume);
    auto *menu = new QMenu(tbnovo);
    menu->addAction(act_novo_s_volume);
    menu->addAction(act_novo_c_volume);
    tbnovo->setMenu(menu);
    tbnovo->setPopupMode(QToolButton::MenuButtonPopup);
}

void TF_orcamentos::novoVolume(const QString &modo)
{
    if (pedido_) {
        pedido_->activateWindow();
        return;
    }
    ModoNovoPedido = modo;
    classeForcada_ = modo == u"G"_s ? u"Tfrm_pedido4"_s : u"Tfrm_pedido9"_s;
    tbnovoClick();
    classeForcada_.clear();
    if (!pedido_)
        ModoNovoPedido.clear();
}

} // namespace tarvo::sales
