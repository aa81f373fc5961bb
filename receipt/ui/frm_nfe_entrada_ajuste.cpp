// The incoming NF-e window opening the item adjustment and batch windows for its current item,
// and the purchase summary.

#include "receipt/ui/frm_nfe_entrada.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "receipt/ui/frm_lote_validade.h"
#include "receipt/ui/frm_nfe_itens_entrada.h"
#include "receipt/ui/itens_nfe_entrada_model.h"
#include "receipt/ui/pprpt_resumo_compras.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>

namespace tarvo::receipt {

void TfrmNFeEntrada::ligaAjusteItens()
{
    connect(actAjustaItem, &QAction::triggered, this, [this] { ajustaItem(); });
    // Enter in the grid adjusts the current item too; each adjustment moves to the next one.
    auto *enter = new QAction(wwdbgridItensEntrada);
    enter->setObjectName(QStringLiteral("actAjustaItemEnter"));
    enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    enter->setShortcutContext(Qt::WidgetShortcut);
    wwdbgridItensEntrada->addAction(enter);
    connect(enter, &QAction::triggered, actAjustaItem, &QAction::trigger);
    connect(btnLoteValidade, &QPushButton::clicked, this, [this] { loteValidade(); });
    connect(btnResumoCompras, &QPushButton::clicked, this,
            [this] { MostraResumoCompras(*recebimento_, this); });
}

void TfrmNFeEntrada::loteValidade()
{
    NFeEntrada &r = *recebimento_;
    const int indice = itemAtual();
    if (indice < 0)
        return;
    if (const std::optional<QString> recusa =
            LotesValidadeItem::RecusaAbertura(r.cdsdtsXMLEntradaItens.at(indice))) {
        MensagemSistema(*recusa, QStringLiteral("E"));
        return;
    }
    try {
        TfrmLoteValidade janela(r, indice, this);
        janela.exec();
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

void TfrmNFeEntrada::ajustaItem()
{
    NFeEntrada &r = *recebimento_;
    const int indice = itemAtual();
    if (!AjusteItemEntrada::PodeAjustar(r, indice)) {
        MostraRecebimento();
        return;
    }
    r.JanelaAjusteAberta = true;
    try {
        TfrmNFeItensEntrada janela(r, indice, this);
        janela.exec();
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
    r.JanelaAjusteAberta = false;
    r.ColoreGradeItens = true;
    MostraRecebimento();
    const int proximo = std::min(indice + 1, int(r.cdsdtsXMLEntradaItens.size()) - 1);
    if (proximo >= 0)
        wwdbgridItensEntrada->setCurrentIndex(
            wwdbgridItensEntrada->model()->index(proximo, 0));
}

} // namespace tarvo::receipt
