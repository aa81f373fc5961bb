#include "inventory/ui/frm_transacao_avulsa_contagem_print.h"

#include "framework/report/band_report.h"

namespace tarvo::inventory {

using report::Align;

report::Document ImprimeTransacaoContagem(const stock::TRyTransacaoContagem &contagem,
                                          const RotulosImpressaoContagem &rotulos)
{
    const QString mask = QStringLiteral("#,##0.000");
    report::Font plain;
    plain.pointSize = 8.0;
    report::Font bold = plain;
    bold.bold = true;
    report::Font big = bold;
    big.pointSize = 11.0;
    const auto when = [&contagem](const char *column, bool time) {
        const QDateTime dt = contagem.header.value(QString::fromLatin1(column)).toDateTime();
        return dt.isValid() ? dt.toString(time ? QStringLiteral("dd/MM/yyyy HH:mm:ss")
                                               : QStringLiteral("dd/MM/yyyy"))
                            : QString();
    };
    const auto text = [&contagem](const char *column) {
        return contagem.header.value(QString::fromLatin1(column)).toString().trimmed();
    };

    report::BandReport r(report::PageSetup::a4());
    r.pageHeader()
        .height(14)
        .text(0, 0, QStringLiteral("Transações de Contagem"), big, Align::Center, 190)
        .text(0, 6, QStringLiteral(":: Tarvo ::"), bold)
        .text(60, 6, QStringLiteral("Transações Estoque - Contagem"), bold)
        .text(120, 6,
              QStringLiteral("Emissão : ") +
                  rotulos.emissao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
              plain)
        .pageNumber(160, 6, 30, QStringLiteral("Página : %1"), Align::Right, plain)
        .line(0, 12, 190, 12);
    report::Band &title = r.title();
    title.height(29);
    const struct {
        const char *label;
        QString value;
    } fields[] = {
        {"Cód. Lancto", QString::number(contagem.number())},
        {"Filial", rotulos.filial},
        {"Data Lancto", when("DT_DOC", true)},
        {"Data Entrada", when("DATA", false)},
        {"Observação", text("OBSERVACAO")},
        {"Tipo de Estoque", rotulos.tipoEstoque},
        {"Status", rotulos.status},
        {"Usuário Cadastro", text("USU_CRIACAO")},
        {"Data Hora Cadastro", when("DATA_CRIACAO", true)},
        {"Usuário Alteração", text("USU_ALTERACAO")},
        {"Data Hora Alteração", when("DATA_ALTERACAO", true)},
    };
    double y = 0;
    int column = 0;
    for (const auto &f : fields) {
        const double x = column == 0 ? 0 : 95;
        title.text(x, y, QString::fromUtf8(f.label) + QStringLiteral(":"), bold)
            .text(x + 38, y, f.value, plain);
        if (++column == 2) {
            column = 0;
            y += 4.5;
        }
    }
    title.line(0, 27, 190, 27);
    r.detail()
        .height(9)
        .text(0, 0.5, QStringLiteral("Produto"), bold)
        .field(14, 0.5, 16, QStringLiteral("COD_PROD"), QString(), Align::Left, plain)
        .text(30, 0.5, QStringLiteral("Descrição"), bold)
        .field(48, 0.5, 82, QStringLiteral("DESCRICAO"), QString(), Align::Left, plain)
        .text(132, 0.5, QStringLiteral("Qtd."), bold)
        .field(140, 0.5, 25, QStringLiteral("QTD"), mask, Align::Right, plain)
        .text(0, 4.5, QStringLiteral("EAN"), bold)
        .field(10, 4.5, 30, QStringLiteral("EAN"), QString(), Align::Left, plain)
        .text(42, 4.5, QStringLiteral("Unid"), bold)
        .field(52, 4.5, 12, QStringLiteral("UNID"), QString(), Align::Left, plain)
        .text(66, 4.5, QStringLiteral("Conversão Unid"), bold)
        .field(90, 4.5, 12, QStringLiteral("UNID_FATOR"), QString(), Align::Left, plain)
        .text(104, 4.5, QStringLiteral("Fator"), bold)
        .field(113, 4.5, 20, QStringLiteral("FATOR"), mask, Align::Right, plain)
        .text(136, 4.5, QStringLiteral("Encaix. Unid"), bold)
        .field(156, 4.5, 10, QStringLiteral("UNID_PE"), QString(), Align::Left, plain)
        .text(167, 4.5, QStringLiteral("Fator"), bold)
        .field(176, 4.5, 14, QStringLiteral("FATOR_PE"), mask, Align::Right, plain);

    report::ReportRun run(r);
    for (const stock::ItemContagem &item : contagem.items) {
        report::Row row;
        row.insert(QStringLiteral("COD_PROD"), item.product);
        row.insert(QStringLiteral("DESCRICAO"), item.description);
        row.insert(QStringLiteral("QTD"), item.quantity);
        row.insert(QStringLiteral("EAN"), item.ean);
        row.insert(QStringLiteral("UNID"), item.unit);
        row.insert(QStringLiteral("UNID_FATOR"), item.conversionUnit);
        row.insert(QStringLiteral("FATOR"), item.factor);
        row.insert(QStringLiteral("UNID_PE"), item.packUnit);
        row.insert(QStringLiteral("FATOR_PE"), item.packFactor);
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::inventory
