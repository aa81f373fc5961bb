#include "receivables/conciliacao.h"

#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "receivables/relatorios_comum.h"

namespace tarvo::receivables {

using namespace Qt::StringLiterals;
using report::Align;
using report::Band;

report::Document ImprimeConciliacao(const db::RowSet &rows, const CabecalhoConciliacao &cab)
{
    const auto f = report::fixedFont(8);
    const auto b = report::fixedFont(8, true);
    const QString money = u"#,0.00;-#,0.00"_s;
    constexpr double kWidth = 190.0;
    report::BandReport r(report::PageSetup::a4());
    Band &ph = r.pageHeader();
    double y = report::putStandardHeader(
        ph, kWidth,
        {QString(),
         cab.porUsuario ? u":: Lançamentos Conciliados por Usuário ::"_s
                        : u":: Lançamentos não Conciliados ::"_s,
         QString(), cab.emissao});
    ph.text(0, y, u"Filial: "_s + cab.filial, f);
    ph.text(100, y, u"Data Ult. Fechto.:"_s, b);
    // One bearer: the same closing on every row.
    ph.text(136, y, rows.value(0, u"DT_ULTFECHTO"_s).toDate().toString(u"dd/MM/yyyy"_s), f);
    y += 4;
    ph.text(0, y, u"Portador: "_s + cab.portador, f);
    y += 4;
    ph.text(0, y, u"Período : "_s + cab.periodo, f);
    y += 5;
    ph.text(0, y, u"Data"_s, b)
        .text(20, y, u"Lanc."_s, b, Align::Right, 14)
        .text(38, y, u"Conta"_s, b)
        .text(90, y, u"Histórico"_s, b)
        .text(160, y, u"Valor (R$)"_s, b, Align::Right, 30);
    y += 4;
    ph.line(0, y, kWidth, y).height(y + 1);
    r.detail()
        .height(4)
        .field(0, 0, 19, u"DATA"_s, u"dd/MM/yyyy"_s, Align::Left, f)
        .field(20, 0, 14, u"SEQ"_s, {}, Align::Right, f)
        .field(38, 0, 50, u"CONTA"_s, {}, Align::Left, f)
        .field(90, 0, 68, u"HISTORICO"_s, {}, Align::Left, f)
        .field(160, 0, 30, u"VALOR"_s, u"#,##0.00"_s, Align::Right, f);
    if (cab.porUsuario) {
        r.setGroup(u"USUARIO"_s);
        r.groupHeader().height(5).field(0, 0.5, 100, u"USUARIO"_s, {}, Align::Left, b);
        r.groupFooter()
            .height(9)
            .line(120, 0.5, kWidth, 0.5, 0.1)
            .text(110, 1, u"Sub Total : "_s, b)
            .text(140, 1, u"R$"_s, b)
            .sum(160, 1, 30, u"VALOR"_s, money, b)
            .text(110, 5, u"Total de Registros :"_s, b)
            .sum(160, 5, 30, u"UM"_s, u"0"_s, b);
        r.summary()
            .height(10)
            .line(0, 1, kWidth, 1)
            .text(110, 2, u"Valor Total : "_s, b)
            .text(140, 2, u"R$"_s, b)
            .sum(160, 2, 30, u"VALOR"_s, money, b, report::TextSource::ReportSum)
            .text(110, 6, u"Total de Registros :"_s, b)
            .sum(160, 6, 30, u"UM"_s, u"0"_s, b, report::TextSource::ReportSum);
    } else {
        r.summary()
            .height(7)
            .line(0, 1, kWidth, 1)
            .text(0, 2.5, u"Total de Lançamentos : "_s, b)
            .sum(48, 2.5, 16, u"UM"_s, u"0"_s, b, report::TextSource::ReportSum)
            .text(110, 2.5, u"Valor Total:  R$ "_s, b)
            .sum(160, 2.5, 30, u"VALOR"_s, money, b, report::TextSource::ReportSum);
    }
    return RodaRelatorio(r, rows, [](report::Row &row) { row.insert(u"UM"_s, 1); });
}

} // namespace tarvo::receivables
