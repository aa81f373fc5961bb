// The titles print of the titles-per-customer window.

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "receivables/titulos_cliente_impressao.h"
#include "receivables/ui/tf_tituloscli.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// A bound that is blank or no date is left open.
QDate limite(const QLineEdit *e)
{
    const QDate d = QDate::fromString(e->text().trimmed(), u"dd/MM/yy"_s);
    // A two-digit year is read as 19yy, so "15/03/24" gives 1924 and is moved to 2024. An invalid
    // date is passed on as it is and stands for the open bound.
    return d.isValid() && d.year() < 2000 ? d.addYears(100) : d;
}

} // namespace

// Prints whichever page is in front: movements have their own print, the cheques page prints
// nothing, and the titles page needs at least one line. The lines come from linhas_ as loaded,
// while the open and paid totals are queried again.
void TF_tituloscli::btnImpConsClick()
{
    if (pgcPrincipal->currentIndex() == 2) {
        imprimeMovimentos();
        return;
    }
    if (pgcPrincipal->currentIndex() != 0 || linhas_.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every way out, including an exception from one of the
    // queries.
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const int empresa = db::currentCompany();
    const QDate hoje = db_->serverDateTime().date();
    FiltroTitulosCliente f{empresa, codCli_, filial(), modo(), limite(medti), limite(medtf)};
    const double totalAberto =
        SP_ERP_CONS_CR_CLIENTE(*db_, empresa, f.codDiv, hoje, codCli_).totalAberto;
    const double pago = TotalLiquidadoCliente(*db_, f);
    const auto dinheiro = [](double v) { return formatFloat(u"###,##0.00"_s, v); };
    CabecalhoTitulosCliente cab;
    cab.emissao = db_->serverDateTime();
    cab.filial = cbemp->currentText();
    cab.cliente = Ecli->text().trimmed() + u" - "_s + DBEdit1->text().trimmed();
    const QString periodo = medti->text() + u" à "_s + medtf->text();
    const LinhaTituloCliente *atual = LinhaAtual();
    // The current row's situation picks the header. With no current row it is empty, neither
    // branch runs, and only the Ambos block below can fill the totals.
    const QString situacao = atual ? atual->situacao : QString();
    if (situacao == u"A"_s) {
        cab.situacao = u"Aberto"_s;
        cab.legendaTotal = u"Total Aberto :"_s;
        cab.total = dinheiro(totalAberto);
        // The open average is asked for without date bounds, whereas the paid one below uses the
        // period typed in the window.
        cab.mediaDiasAtraso =
            PRC_ERP_TIT_TOT_ABERTO_LIQ(*db_, empresa, f.codDiv, codCli_, {}, {}, u'A', hoje).aberto;
    } else if (situacao == u"F"_s) {
        cab.situacao = u"Liquidado"_s;
        cab.legendaTotal = u"Total Liquidado R$ :"_s;
        cab.total = dinheiro(pago);
        cab.mediaDiasAtraso = PRC_ERP_TIT_TOT_ABERTO_LIQ(*db_, empresa, f.codDiv, codCli_, f.inicio,
                                                         f.fim, u'F', hoje)
                                  .liquidado;
        cab.periodo = periodo;
    }
    // Must stay after the branches above, since it overwrites what they set. With an open row
    // current, cab.total first holds the open amount; here that amount moves to totalAberto and
    // cab.total becomes the paid one. The average is the cached mediaAmbos_, not a new query.
    if (f.modo == ModoTitulosCliente::Ambos) {
        cab.situacao = u"Ambos"_s;
        cab.totalAberto = dinheiro(totalAberto);
        cab.legendaTotal = u"Total Liquidado R$ :"_s;
        cab.total = dinheiro(pago);
        cab.mediaDiasAtraso = mediaAmbos_;
        cab.periodo = periodo;
    }
    report::ShowPreview(ImprimeTitulosCliente(linhas_, cab), Caption(), this);
}

} // namespace tarvo::receivables
