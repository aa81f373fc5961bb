/*
 * Prints the handheld orders of a period for a seller and a movement type. FormShow fills both
 * combos within the user's scope; actImprimirExecute then calls imprime, which checks the period,
 * queries and opens the preview, while the caller deals with errors and puts the window back in
 * order. The window also publishes itself in a global pointer from its constructor until its
 * destruction.
 */
#include "reports/ui/frm_pedidos_pda_por_vendedor.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/lookup_lists_movement_types.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "reports/handheld_orders.h"
#include "reports/report_forms.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

// Refers to the window constructed last. Being a QPointer it does not own the window, and it turns
// null when the window is destroyed.
QPointer<TfrmPedidosPDA_Por_Vendedor> frmPedidosPDA_Por_Vendedor;

TfrmPedidosPDA_Por_Vendedor::TfrmPedidosPDA_Por_Vendedor(QWidget *parent)
    : TfrmPedidosPDA_Por_Vendedor(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmPedidosPDA_Por_Vendedor::TfrmPedidosPDA_Por_Vendedor(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"frmPedidosPDA_Por_Vendedor"_s, Caption(),
                          u"UfrmPedidosPDA_Por_Vendedor"_s, parent)
{
    frmPedidosPDA_Por_Vendedor = this;
    auto *form = new QFormLayout(body());
    cbbVendedor = new QComboBox(body());
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    cbbVendedor->setMinimumWidth(300);
    form->addRow(u"Vendedor"_s, cbbVendedor);
    cbbTipoMovto = new QComboBox(body());
    cbbTipoMovto->setObjectName(u"cbbTipoMovto"_s);
    cbbTipoMovto->setMinimumWidth(300);
    form->addRow(u"Tipo de Movimento"_s, cbbTipoMovto);
    form->addRow(grpPeriodo);
}

TfrmPedidosPDA_Por_Vendedor::~TfrmPedidosPDA_Por_Vendedor()
{
    // A second window may have taken the pointer over since, and its entry must survive the end of
    // this one.
    if (frmPedidosPDA_Por_Vendedor == this)
        frmPedidosPDA_Por_Vendedor = nullptr;
}

QString TfrmPedidosPDA_Por_Vendedor::Caption()
{
    return u":: Acompanhamento Pedidos PDA Por Vendedor ::"_s;
}

void TfrmPedidosPDA_Por_Vendedor::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    const app::LookupScope scope = EscopoUsuario();
    PreencheComboVendedoresAtivos(db_, scope, true, cbbVendedor);
    // Index 0 preselects the first entry; an empty list gets -1, which leaves the combo's text
    // empty.
    cbbVendedor->setCurrentIndex(cbbVendedor->count() > 0 ? 0 : -1);
    // Narrows the movement types by three fields, each set to "S", before the combo is filled in
    // the same scope as the sellers.
    app::TiposMovimentoFiltro saidas;
    saidas.tipo = u"S"_s;
    saidas.ativo = u"S"_s;
    saidas.habVenda = u"S"_s;
    PreencheComboTiposMovimento(db_, scope, saidas, true, true, cbbTipoMovto);
    cbbTipoMovto->setCurrentIndex(cbbTipoMovto->count() > 0 ? 0 : -1);
}

bool TfrmPedidosPDA_Por_Vendedor::actImprimirExecute()
{
    bool impresso = false;
    // An exception from the checks, the query or the drawing becomes one message, and impresso
    // stays false because the assignment never took place.
    try {
        impresso = imprime();
    } catch (const std::exception &) {
        MensagemSistema(u"Não foi possível gerar o relatório! Tente novamente ou entre em contato"
                        " com o suporte técnico."_s,
                        u"E"_s);
    }
    // Runs after success, refusal and failure alike, so no path leaves a wait cursor or a busy
    // status behind. Restoring with no override cursor set does nothing in Qt.
    QApplication::restoreOverrideCursor();
    FinalizaStatus();
    repaint();
    return impresso;
}

bool TfrmPedidosPDA_Por_Vendedor::imprime()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    const int vendedor = CodigoItem(cbbVendedor->currentText());
    const int tipo = CodigoItem(cbbTipoMovto->currentText());
    // Comes before the query, so a refused period never reaches the database.
    if (!ValidaPeriodo())
        return false;
    const db::RowSet rows =
        SP_ERP_CONS_VENDAS_POR_VENDEDOR_PDA(db_, {.PCOD_EMP = db::currentCompany(),
                                                  .PCOD_VEND = vendedor,
                                                  .PDT_INI = wwdtpIni->date(),
                                                  .PDT_FIM = wwdtpFim->date(),
                                                  .PTIPO_MOVTO = tipo});
    // The query took the codes cut from the combo texts, while the heading shows the texts whole.
    // Its date and time come from the database server, so the clock of the workstation does not
    // affect the printed page.
    const CabecalhoPedidosPda cab{cbbVendedor->currentText(), wwdtpIni->text(), wwdtpFim->text(),
                                  cbbTipoMovto->currentText(), db::DataHoraServidor(db_)};
    report::ShowPreview(DesenhaPedidosPdaPorVendedor(rows, cab), Caption(), this);
    return true;
}

} // namespace tarvo::reports
