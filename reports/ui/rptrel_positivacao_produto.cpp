/*
 * Builds the form of a sales report by product, filtered by branch, manufacturer, seller and
 * period, and shows the result as a printed preview or in a separate grid window. FormShow fills
 * the three check combos and ticks a default in each, which imprime needs because it refuses an
 * empty one. imprime takes the arguments once from Parametros and passes them to two routines, one
 * for the rows and one for the client total. Rows and total then go together to whichever view is
 * chosen.
 */
#include "reports/ui/rptrel_positivacao_produto.h"

#include "framework/app/sql_filters.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "reports/report_forms.h"
#include "reports/ui/frm_posit_prod_grid.h"
#include "reports/ui/opcoes_relatorio.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QSqlQuery>
#include <QStatusBar>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

TrptrelPositivacaoProduto::TrptrelPositivacaoProduto(QWidget *parent)
    : TrptrelPositivacaoProduto(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TrptrelPositivacaoProduto::TrptrelPositivacaoProduto(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"rptrelPositivacaoProduto"_s, Caption(),
                          u"UrptrelPositivacaoProduto"_s, parent)
{
    auto *grade = new QGridLayout(body());
    auto *form = new QFormLayout;
    // Creates a check combo and adds its row at once, so the order of the calls below is the order
    // on the form.
    const auto checks = [&](const QString &nome, const QString &rotulo) {
        auto *c = new TRyCheckCombo(body());
        c->setObjectName(nome);
        c->setDelimiter(u","_s);
        c->setMinimumWidth(300);
        form->addRow(rotulo, c);
        return c;
    };
    cxckhbxFilial = checks(u"cxckhbxFilial"_s, u"Filial"_s);
    cxckhbxFabricante = checks(u"cxckhbxFabricante"_s, u"Fabricante"_s);
    cxckhbxVendedor = checks(u"cxckhbxVendedor"_s, u"Vendedor"_s);
    grade->addLayout(form, 0, 0);
    grade->addWidget(grpPeriodo, 1, 0);
    // The position is sent unchanged as PTIPO_DATA: 0 for Pedido, 1 for Entrega.
    wwrdgData = new TOpcoesRelatorio(u"wwrdgData"_s, u"Data"_s, {u"Pedido"_s, u"Entrega"_s}, 2,
                                     body());
    // Sim stands first, so it is sent as 0 in PTODOS and Não as 1; swapping the captions would
    // reverse the meaning of the argument.
    wwrdgProdSemVenda = new TOpcoesRelatorio(u"wwrdgProdSemVenda"_s, u"Produtos sem venda"_s,
                                             {u"Sim"_s, u"Não"_s}, 2, body());
    // imprime compares with position 1 for the grid; any other value leads to the printed report.
    wwrdgVisualizacao = new TOpcoesRelatorio(u"wwrdgVisualizacao"_s, u"Visualização"_s,
                                             {u"Relatório"_s, u"Grid - Análises"_s}, 2, body());
    auto *direita = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{wwrdgData, wwrdgProdSemVenda,
                                                       wwrdgVisualizacao})
        direita->addWidget(w);
    direita->addStretch();
    grade->addLayout(direita, 0, 1, 2, 1);
}

QString TrptrelPositivacaoProduto::Caption()
{
    return u":: Positivação de Vendas por Produto ::"_s;
}

// Each combo is filled before its first entry is ticked, and the focus is set last, once the lists
// are ready.
void TrptrelPositivacaoProduto::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    const app::LookupScope scope = EscopoUsuario();
    PreencheCheckComboFiliais(db_, scope, true, true, cxckhbxFilial);
    MarcaSoPrimeiro(cxckhbxFilial);
    PreencheCheckComboFabricantes(db_, scope, u"A"_s, true, true, cxckhbxFabricante);
    MarcaSoPrimeiro(cxckhbxFabricante);
    PreencheCheckComboVendedores(db_, scope, u"S"_s, u"A"_s, true, true, cxckhbxVendedor);
    MarcaSoPrimeiro(cxckhbxVendedor);
    for (TOpcoesRelatorio *o : {wwrdgData, wwrdgProdSemVenda, wwrdgVisualizacao})
        o->setItemIndex(0);
    cxckhbxFilial->setFocus();
}

// Expects the lists to have been checked already, because it builds the filters without testing
// whether they are empty.
PRC_ERP_POSITIVACAOPRODUTO_Args TrptrelPositivacaoProduto::Parametros() const
{
    const int empresa = db::currentCompany();
    const int usuario = EscopoUsuario().user;
    // The query runs before the return so that next() can be tested inside the argument list. A
    // user without a row sends an empty text in PHAB_VIS_SUP.
    QSqlQuery u = db_.exec(
        u"SELECT HABVISSUPER FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
        {empresa, usuario});
    return {.PCOD_EMP = empresa,
            .PCOD_DIV = TextoLista(app::MontaFiltroFiliais(cxckhbxFilial->text())),
            .PDT_INI = wwdtpIni->date(),
            .PDT_FIM = wwdtpFim->date(),
            .PCOD_FABRIC = TextoLista(app::MontaFiltroFabricantes(cxckhbxFabricante->text())),
            .PCOD_VEND = TextoLista(app::MontaFiltroVendedores(cxckhbxVendedor->text())),
            .PTIPO_DATA = wwrdgData->ItemIndex(),
            .PTODOS = wwrdgProdSemVenda->ItemIndex(),
            .PHAB_VIS_SUP = u.next() ? u.value(0).toString().trimmed() : QString(),
            .PCOD_USER = usuario};
}

bool TrptrelPositivacaoProduto::actImprimirExecute()
{
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    FinalizaStatus();
    repaint();
    return impresso;
}

bool TrptrelPositivacaoProduto::imprime()
{
    // Not the template's step: this report makes its own checks, in this order.
    if (!ConferePeriodo(wwdtpIni->date(), wwdtpFim->date()).isEmpty()) {
        MensagemSistema(u"Data final menor que inicial"_s, u"I"_s);
        return false;
    }
    struct Lista {
        TRyCheckCombo *combo;
        app::InListFilter (*filtro)(const QString &);
        QString mensagem;
    };
    // The builders are the same ones that Parametros calls, so a list accepted here also yields a
    // filter there. The order of the entries decides which message comes first when several lists
    // are empty.
    const Lista listas[] = {
        {cxckhbxFilial, app::MontaFiltroFiliais, u"Por favor, selecione ao menos uma filial.!"_s},
        {cxckhbxFabricante, app::MontaFiltroFabricantes,
         u"Por favor, selecione ao menos um fabricante."_s},
        {cxckhbxVendedor, app::MontaFiltroVendedores,
         u"Por favor, selecione ao menos um vendedor."_s}};
    for (const auto &[combo, filtro, mensagem] : listas)
        if (filtro(combo->text()).isEmpty()) {
            MensagemSistema(mensagem, u"I"_s);
            combo->setFocus();
            return false;
        }
    // Taken once, so that the rows, the client total and the dates in the header all rest on the
    // same values.
    const PRC_ERP_POSITIVACAOPRODUTO_Args a = Parametros();
    stbPainel0->setText(u"Aguarde pesquisando ..."_s);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Puts the normal cursor back on every way out, including a thrown error and the early return
    // when no grid opens.
    struct Cursor {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } volta;
    db::RowSet rows = PRC_ERP_POSITIVACAOPRODUTO(db_, a);
    // The client total comes from its own routine and is not added up from the rows; both views
    // receive it beside them.
    const int total = PRC_ERP_POSITIVACAOPRODTOTAL(db_, a).value(0, u"TOT_CLIENTES"_s).toInt();
    if (wwrdgVisualizacao->ItemIndex() == 1) {
        ui::ModoAbertura modo;
        modo.top = 0;
        modo.left = 0;
        // The opener is asked by class name, and the cast gives null if it returns nothing or a
        // window of another class; the report then counts as not shown.
        auto *grid =
            qobject_cast<TfrmPositProdGrid *>(ui::windowOpener().open(u"TfrmPositProdGrid"_s, modo));
        if (!grid)
            return false;
        // The rows are moved into the grid and must not be read afterwards, which is why this
        // branch returns without reaching the header and the preview.
        grid->Exibe(std::move(rows), total);
        ultimoGrid = grid;
        return true;
    }
    // Sellers are given as the list sent to the routine, while branches use the text visible in
    // the combo.
    const CabecalhoPositivacaoProduto cab{.vendedores = a.PCOD_VEND,
                                          .filiais = cxckhbxFilial->text(),
                                          .ini = a.PDT_INI,
                                          .fim = a.PDT_FIM,
                                          .emissao = db::DataHoraServidor(db_)};
    report::ShowPreview(DesenhaPositivacaoProduto(rows, total, cab), Caption(), this);
    return true;
}

} // namespace tarvo::reports
