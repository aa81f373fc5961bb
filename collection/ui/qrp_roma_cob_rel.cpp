/*
 * Lays out the collection route sheet on A4 and fills it from a row set. One table of columns
 * drives everything: its positions place the headings and the detail fields, and its field names
 * serve both to read the row set and to key the report rows. The bands are described first, then
 * the run receives the rows one by one and returns the finished document. The heading and the
 * closing place-and-date line share one date.
 */
#include "collection/ui/qrp_roma_cob_rel.h"

#include "framework/core/dates.h"
#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

namespace tarvo::collection {

namespace {

using namespace Qt::StringLiterals;

const QString kValor = u"#,##0.00"_s;

// A null date prints as blank; others go in as ready text, so the detail fields need no date
// format.
QString dataCurtaRel(const QVariant &v)
{
    return v.isNull() ? QString() : db::toDate(v).toString(u"dd/MM/yy"_s);
}

// Position and width are in millimetres from the left margin. The last column ends at 160 + 37 =
// 197, just within the 197.3 that A4 leaves after two margins of 6.35, so widening one column
// means taking the space from another.
struct ColunaRel {
    const char16_t *campo;
    double x;
    double largura;
};

const ColunaRel kPedido{u"TITULO", 0, 18};
const ColunaRel kCodigo{u"COD_CLI", 19, 14};
const ColunaRel kNome{u"NOME_FANTASIA", 34, 53};
const ColunaRel kEmissao{u"DATA", 88, 18};
const ColunaRel kVencto{u"DT_VECTO", 108, 16};
// This column has no field behind it: the detail draws an empty box there, to be ticked by hand.
const double kOkX = 126, kOkLargura = 8;
const ColunaRel kValorCol{u"VR_PAR", 136, 22};
const ColunaRel kObs{u"OBS", 160, 37};

QString campo(const ColunaRel &c)
{
    return QString::fromUtf16(c.campo);
}

// The offsets add up by hand: the rule is at 24, the column titles at 28.5, the closing rule at 33
// and the band height is 34. A line added to the top block has to move y, and the rest follows it.
void cabecalho(report::Band &b, double largura, const RotulosRomaCobRel &r, const QString &data)
{
    const report::Font titulo = report::reportFont(12, true);
    const report::Font negrito = report::reportFont(8, true);
    const report::Font normal = report::reportFont(9);
    b.text(0, 0, u":: ERP - Tarvo ::"_s, negrito);
    b.text(0, 0, u"Relatório de Cobranças"_s, titulo, report::Align::Center, largura);
    b.pageNumber(largura - 40, 0, 40, u"Página: %1"_s, report::Align::Right, negrito);
    b.text(largura - 40, 4.5, u"Data: "_s + data, negrito, report::Align::Right, 40);
    b.text(0, 9, u"Num.Romaneio: "_s + QString::number(r.romId), normal);
    b.text(0, 13.5, u"Observação  : "_s + r.observacao, normal);
    b.text(0, 18, u"Vendedor    : "_s + r.vendedor, normal);
    const double y = 24;
    b.line(0, y, largura, y);
    b.text(kCodigo.x, y + 0.5, u"Cliente"_s, negrito, report::Align::Left, 70);
    b.text(kPedido.x, y + 4.5, u"Pedido"_s, negrito);
    b.text(kCodigo.x, y + 4.5, u"Código"_s, negrito);
    b.text(kNome.x, y + 4.5, u"Nome"_s, negrito);
    b.text(kEmissao.x, y + 4.5, u"Dt.Emissão"_s, negrito);
    b.text(kVencto.x, y + 4.5, u"Dt.Vencto"_s, negrito);
    b.text(kOkX, y + 4.5, u"OK"_s, negrito, report::Align::Center, kOkLargura);
    b.text(kValorCol.x, y + 4.5, u"Valor"_s, negrito, report::Align::Right, kValorCol.largura);
    b.text(kObs.x, y + 4.5, u"Obs."_s, negrito);
    b.line(0, y + 9, largura, y + 9);
    b.height(y + 10);
}

} // namespace

// The month name comes from the two-digit month text, "03" for March, and is put in lower case;
// the day keeps its leading zero.
QString CidadeDataExtenso(const QString &cidade, const QDate &data)
{
    return cidade.trimmed() + u", "_s + data.toString(u"dd"_s) + u" de "_s +
           NomeMes(data.toString(u"MM"_s)).toLower() + u" de "_s + data.toString(u"yyyy"_s);
}

report::Document TqrpRomaCobRel(const db::RowSet &linhas, const RotulosRomaCobRel &rotulos)
{
    // The date comes with the first row; without rows there is none to read, so the computer's
    // date is used and the sheet still prints with its heading and signature.
    const QDate hoje = linhas.isEmpty() ? QDate::currentDate()
                                        : db::toDate(linhas.value(0, u"DATAATUAL"_s));
    report::BandReport r(report::PageSetup::a4().margins(6.35, 6.35, 6.35, 6.35));
    const double largura = r.setup().contentWidthMm();
    const report::Font normal = report::reportFont(8);
    const report::Font negrito = report::reportFont(9, true);
    cabecalho(r.pageHeader(), largura, rotulos, hoje.toString(u"dd/MM/yy"_s));

    report::Band &detalhe = r.detail();
    detalhe.height(6);
    for (const ColunaRel &c : {kPedido, kCodigo, kNome, kEmissao, kVencto, kObs})
        detalhe.field(c.x, 1, c.largura, campo(c), QString(), report::Align::Left, normal);
    // The box spans 127.5 to 132.5, centred in the column that runs from 126 to 134.
    detalhe.box(kOkX + 1.5, 0.8, 5, 4.2);
    detalhe.field(kValorCol.x, 1, kValorCol.largura, campo(kValorCol), kValor,
                  report::Align::Right, normal);
    detalhe.line(0, 5.8, largura, 5.8, 0.1);

    report::Band &resumo = r.summary();
    resumo.text(kVencto.x, 2, u"Total"_s, negrito);
    // The total starts 8 mm further left than the column, giving large sums room, while its right
    // edge stays at 128 + 30 = 158, the same as the values above it.
    resumo.sum(kValorCol.x - 8, 2, kValorCol.largura + 8, campo(kValorCol), kValor, negrito);
    resumo.text(0, 14, CidadeDataExtenso(rotulos.cidade, hoje), report::reportFont(9));
    resumo.text(0, 22, u"Confirmo a retirada do(s) orçamento(s) acima relacionado(s)."_s,
                report::reportFont(9));
    // The signature line is 90 mm wide around the middle, and its caption uses the same start and
    // width so that it stays centred below.
    const double meio = largura / 2;
    resumo.line(meio - 45, 40, meio + 45, 40);
    resumo.text(meio - 45, 41, u"Assinatura"_s, report::reportFont(9), report::Align::Center, 90);
    resumo.height(48);

    report::ReportRun run(r);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        report::Row row;
        row.insert(campo(kPedido), linhas.value(i, campo(kPedido)).toString());
        row.insert(campo(kCodigo), linhas.value(i, campo(kCodigo)).toString());
        row.insert(campo(kNome), linhas.value(i, campo(kNome)).toString().trimmed());
        row.insert(campo(kEmissao), dataCurtaRel(linhas.value(i, campo(kEmissao))));
        row.insert(campo(kVencto), dataCurtaRel(linhas.value(i, campo(kVencto))));
        // Kept as a number, unlike the other fields, because the detail format and the total work
        // on it; a null amount counts as zero.
        row.insert(campo(kValorCol), linhas.value(i, campo(kValorCol)).toDouble());
        row.insert(campo(kObs), linhas.value(i, campo(kObs)).toString().trimmed());
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::collection
