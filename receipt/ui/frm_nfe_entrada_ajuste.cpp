// The incoming NF-e window opening the item adjustment and batch windows for its current item,
// and the purchase summary.

#include "receipt/ui/frm_nfe_entrada.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "receipt/ui/frm_lote_validade.h"
#include "receipt/ui/frm_nfe_itens_entrada.h"
#include "receipt/ui/frm_vincula_devolucao.h"
#include "receipt/ui/itens_nfe_entrada_model.h"
#include "receipt/ui/pprpt_resumo_compras.h"

#include <QAction>
#include <QComboBox>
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

void TfrmNFeEntrada::vinculaDevolucao()
{
    NFeEntrada &r = *recebimento_;
    if (!r.cdsdtsXMLEntrada || r.cdsdtsXMLEntrada->FLAG_CLI_FORN != QLatin1String("C"))
        return;
    if (r.filial == 0) {
        MensagemSistema(QStringLiteral("Selecione a filial desejada."), QStringLiteral("I"));
        dblckFilial->setFocus();
        return;
    }
    if (r.codigoParceiro.trimmed().isEmpty()) {
        MensagemSistema(QStringLiteral("Informe o Cliente para fazer a Devolução de venda"),
                        QStringLiteral("E"));
        return;
    }
    for (const ItemXMLEntrada &i : r.cdsdtsXMLEntradaItens)
        if (i.ProdutoVinc == 0)
            return;
    const auto cfop = std::find_if(
        r.adodtsLckCFOPCodFiscal.cbegin(), r.adodtsLckCFOPCodFiscal.cend(),
        [&r](const CFOPEntrada &c) { return c.COD_FISCAL == r.cfop && !r.cfop.isEmpty(); });
    if (cfop == r.adodtsLckCFOPCodFiscal.cend() || cfop->DEVOLUCAO_PEDVDA != QLatin1String("S"))
        return;
    try {
        TfrmVinculaDevolucao janela(db_, r.cdsdtsXMLEntradaItens, this);
        janela.FilialTexto = dblckFilial->currentText();
        janela.CodCliente = r.codigoParceiro.trimmed().toInt();
        janela.RazaoSocial = r.nomeParceiro;
        janela.exec();
        if (janela.geraFinanceiro)
            GeraFinanceiroDevolucao = *janela.geraFinanceiro;
    } catch (const std::exception &) {
        MensagemSistema(QStringLiteral("Erro ao pesquisar dados no formulário Devolução de Venda!"),
                        QStringLiteral("E"));
    }
    r.cdsdtsXMLEntrada->FINANCEIRO_CR =
        GeraFinanceiroDevolucao ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace tarvo::receipt
