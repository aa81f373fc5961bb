#include "logistics/regras/acompanhamento_veiculo.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

#include <QDateTime>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

db::RowSet SP_ERP_CONS_REL_ACOMPVEICULOS(db::Database &db, int PCOD_EMP, int PCOD_VEI,
                                         const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const QVariantList chave{PCOD_EMP, PCOD_VEI,
                             QDateTime(PDT_INI, QTime(0, 0)),
                             QDateTime(PDT_FIM.addDays(1), QTime(0, 0))};
    db::RowSet rows;
    rows.columns = QStringList{u"ROMID"_s,       u"KMINI"_s,     u"KMFIM"_s,
                               u"DATAHORASAI"_s, u"DATAHORACHG"_s, u"MOTORISTA"_s,
                               u"EVENTO"_s,      u"VALOR"_s,     u"OBSERVACAO"_s};
    struct Linha {
        QDateTime quando;
        int ordem;
        QVariantList valores;
    };
    QList<Linha> linhas;
    const QVariant nulo;
    // SQLite hands dates back as text: read them as dates on both engines.
    const auto quando = [](const QVariant &v) {
        return v.isNull() ? QVariant() : QVariant(db::toDateTime(v));
    };
    QSqlQuery cargas = db.exec(
        u"SELECT R.ROMID, R.KMINI, R.KMFIM, R.DATHORSAI, R.DATHORCHG, M.NOME, R.PESBRU, R.DATA"
        " FROM LG_ROMANEIO R LEFT JOIN LG_MOTORISTA M ON M.COD_EMP = R.COD_EMP"
        " AND M.COD_MOT = R.COD_MOT"
        " WHERE R.COD_EMP = ? AND R.COD_VEI = ? AND R.DATA >= ? AND R.DATA < ?"_s,
        chave);
    while (cargas.next()) {
        const QString peso = cargas.value(6).isNull()
                                 ? QString()
                                 : u"Peso Bruto: "_s + formatFloat(u"#,##0.00"_s,
                                                                   cargas.value(6).toDouble());
        linhas.append({db::toDateTime(cargas.value(7)), 0,
                       {cargas.value(0), cargas.value(1), cargas.value(2), quando(cargas.value(3)),
                        quando(cargas.value(4)), cargas.value(5), nulo, nulo, peso}});
    }
    QSqlQuery eventos = db.exec(
        u"SELECT L.KM, L.DATAHORA, M.NOME, E.DESCRICAO, L.VALOR, L.OBS"
        " FROM LG_LANC_EVENTO_VEICULO L"
        " LEFT JOIN LG_MOTORISTA M ON M.COD_EMP = L.COD_EMP AND M.COD_MOT = L.COD_MOT"
        " LEFT JOIN LG_EVENTO_VEICULO E ON E.COD_EMP = L.COD_EMP AND E.COD_EVTO = L.COD_EVTO"
        " WHERE L.COD_EMP = ? AND L.COD_VEI = ? AND L.DATAHORA >= ? AND L.DATAHORA < ?"_s,
        chave);
    while (eventos.next())
        linhas.append({db::toDateTime(eventos.value(1)), 1,
                       {nulo, eventos.value(0), nulo, quando(eventos.value(1)), nulo,
                        eventos.value(2),
                        eventos.value(3), eventos.value(4), eventos.value(5)}});
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha &a, const Linha &b) {
        return std::pair(a.quando, a.ordem) < std::pair(b.quando, b.ordem);
    });
    for (const Linha &l : linhas)
        rows.rows.append(l.valores);
    return rows;
}


QStringList ItensVeiculosAcompanhamento(db::Database &db, int company)
{
    QStringList itens;
    QSqlQuery q = db.exec(u"SELECT COD_VEI, MODELO, PLACA FROM LG_VEICULO WHERE COD_EMP = ?"
                          " ORDER BY COD_VEI"_s,
                          {company});
    while (q.next())
        itens << u"%1-%2-%3"_s.arg(q.value(0).toInt(), 3, 10, QLatin1Char('0'))
                     .arg(q.value(1).toString(), q.value(2).toString());
    return itens;
}

int CodigoVeiculoDoItem(const QString &item)
{
    return item.section(u'-', 0, 0).trimmed().toInt();
}

db::RowSet ConsultaAcompanhamentoVeiculo(db::Database &db, int company, int codVei,
                                         const QDate &inicio, const QDate &fim)
{
    return SP_ERP_CONS_REL_ACOMPVEICULOS(db, company, codVei, inicio, fim);
}

report::Document RelatorioAcompanhamentoVeiculo(const db::RowSet &linhas, const QString &veiculo,
                                                const QDate &inicio, const QDate &fim,
                                                const QDateTime &emissao)
{
    report::PageSetup pagina = report::PageSetup::a4(report::Orientation::Landscape);
    pagina.margins(6.35, 6.35, 6.35, 6.35);
    report::BandReport r(pagina);
    const double largura = pagina.contentWidthMm();
    const report::Font fonte = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    const QString data = u"dd/MM/yyyy"_s;
    struct Coluna {
        double x;
        double largura;
        const char16_t *titulo;
        const char *campo;
        report::Align alinhamento;
    };
    const Coluna colunas[] = {
        {0, 18, u"Romaneio", "ROMID", report::Align::Right},
        {20, 20, u"KM.Inicial", "KMINI", report::Align::Right},
        {42, 20, u"KM.Final", "KMFIM", report::Align::Right},
        {64, 32, u"Data/Hora Saída", "DATAHORASAI", report::Align::Left},
        {98, 32, u"Data/Hora Chegada", "DATAHORACHG", report::Align::Left},
        {132, 45, u"Motorista", "MOTORISTA", report::Align::Left},
        {179, 40, u"Evento", "EVENTO", report::Align::Left},
        {221, 18, u"Valor", "VALOR", report::Align::Right},
        {241, largura - 241, u"Observação / Peso Bruto", "OBSERVACAO", report::Align::Left},
    };
    report::Band &cabecalho = r.pageHeader();
    cabecalho.height(30)
        .text(0, 0, u":: ERP - Tarvo ::"_s, negrito)
        .text(0, 5, u"Relatório de Acompanhamento de Veículos"_s, report::reportFont(11, true))
        .text(largura - 70, 0, u"Emissão: "_s + emissao.toString(u"dd/MM/yyyy HH:mm"_s), fonte)
        .pageNumber(largura - 70, 5, 70, u"Página: %1"_s, report::Align::Left, fonte)
        .text(0, 12, u"Período : "_s + inicio.toString(data) + u" à "_s + fim.toString(data), fonte)
        .text(0, 17, u"Veículo : "_s + veiculo, fonte)
        .line(0, 23, largura, 23);
    report::Band &detalhe = r.detail();
    detalhe.height(5);
    for (const Coluna &c : colunas) {
        cabecalho.text(c.x, 24.5, QString::fromUtf16(c.titulo), negrito, c.alinhamento, c.largura);
        const QString mascara = QLatin1String(c.campo) == "VALOR"_L1 ? u"0.00;-0.00"_s
                                : QLatin1String(c.campo).startsWith("DATAHORA"_L1)
                                    ? u"dd/MM/yyyy HH:mm"_s
                                    : QString();
        detalhe.field(c.x, 0, c.largura, QLatin1String(c.campo), mascara, c.alinhamento, fonte);
    }
    report::ReportRun run(r);
    for (const QVariantList &linha : linhas.rows) {
        report::Row row;
        for (qsizetype i = 0; i < linhas.columns.size(); ++i)
            row.insert(linhas.columns.at(i), linha.value(i));
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::logistics
