#include "logistics/regras/historico_romaneio.h"

#include "framework/app/rights.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "logistics/regras/nota_do_documento.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

QString textoSituacao(const QString &codigo)
{
    static const QStringList textos{u"ABERTO"_s, u"EM ANDAMENTO"_s, u"FECHADO E CONFERIDO"_s,
                                    u"BAIXADO EM LOTE"_s};
    bool ok = false;
    const int i = codigo.trimmed().toInt(&ok);
    return ok && i >= 0 && i < textos.size() ? textos.at(i) : codigo.trimmed();
}

QString duracao(const QVariant &saida, const QVariant &chegada)
{
    if (saida.isNull() || chegada.isNull())
        return QString();
    const qint64 minutos = db::toDateTime(saida).secsTo(db::toDateTime(chegada)) / 60;
    if (minutos < 0)
        return QString();
    return u"%1:%2"_s.arg(minutos / 60, 2, 10, QLatin1Char('0'))
        .arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

// The filter's condition on LG_ROMANEIO `carga` (R unless told), with its values in order.
QString condicao(const QVariantList &valores, QVariantList &params,
                 const QString &carga = u"R"_s)
{
    params = valores;
    return u" WHERE %1.COD_EMP = ? AND %1.DATA >= ? AND %1.DATA < ? AND (? = 0 OR %1.ITNCOD = ?)"
           " AND (? = 'T' OR %1.SITUACAO = ?) AND (? = 0 OR %1.COD_VEI = ?)"_s.arg(carga);
}

// The loads of the filter as a set of their own, read once before their documents, so that the
// planner reads them by their dates: never analysed, it read every load of the company through
// the loads' key. The statement after it names the loads CARGA R, bounded by the company.
QString cargasDoFiltro(const QVariantList &valores, QVariantList &params)
{
    const QString onde = condicao(valores, params, u"L"_s);
    params << valores.value(0);
    return u"WITH CARGA AS MATERIALIZED (SELECT * FROM LG_ROMANEIO L"_s + onde + u") "_s;
}

struct Valores {
    int documentos = 0;
    double custo = 0;
    double total = 0;
};

// Orders of the loads of the filter: those on the load and those of its invoices.
QHash<int, Valores> valoresDasCargas(db::Database &db, const QVariantList &filtro)
{
    QHash<int, Valores> out;
    QVariantList params;
    const QString cargas = cargasDoFiltro(filtro, params);
    const QString onde = u" WHERE R.COD_EMP = ?"_s;
    QSqlQuery q = db.exec(
        cargas + u"SELECT D.ROMID, COUNT(*), SUM(COALESCE(P.VR_CUSTO, 0)),"
                 " SUM(COALESCE(P.VR_PEDIDO, 0))"
                 " FROM CARGA R JOIN LG_ROMANEIO_ITENS D ON D.COD_EMP = R.COD_EMP"
        " AND D.ROMID = R.ROMID"
        " LEFT JOIN PV_PEDIDO P ON "_s +
            JuncaoPedidoDoDocumento(db, u"P"_s, u"D.COD_EMP"_s, u"D.COD_PED"_s) + onde +
            u" AND D.TIPO_DOCTO = 'PD' GROUP BY D.ROMID"_s,
        params);
    while (q.next()) {
        Valores &v = out[q.value(0).toInt()];
        v.documentos += q.value(1).toInt();
        v.custo += q.value(2).toDouble();
        v.total += q.value(3).toDouble();
    }
    const ColunasDocumento documento{u"D.COD_EMP"_s, u"D.COD_FIL"_s, u"D.COD_PED"_s, u"D.SERIE"_s};
    QSqlQuery n = db.exec(
        cargas + u"SELECT D.ROMID, COUNT(DISTINCT N.COD_LANC), SUM(COALESCE(P.VR_CUSTO, 0)),"
                 " SUM(COALESCE(P.VR_PEDIDO, 0))"
                 " FROM CARGA R JOIN LG_ROMANEIO_ITENS D ON D.COD_EMP = R.COD_EMP"
        " AND D.ROMID = R.ROMID"
        " JOIN NF_LANC N ON "_s +
            JuncaoNotaDoDocumento(db, u"N"_s, documento) +
            u" LEFT JOIN NF_PEDIDO NP ON NP.COD_EMP = N.COD_EMP AND NP.COD_DIV = N.COD_DIV"
        " AND NP.COD_LANC = N.COD_LANC"
        " LEFT JOIN PV_PEDIDO P ON "_s +
            JuncaoPedidoDoDocumento(db, u"P"_s, u"NP.COD_EMP"_s, u"NP.COD_PED"_s) + onde +
            u" AND D.TIPO_DOCTO = 'NF' GROUP BY D.ROMID"_s,
        params);
    while (n.next()) {
        Valores &v = out[n.value(0).toInt()];
        v.documentos += n.value(1).toInt();
        v.custo += n.value(2).toDouble();
        v.total += n.value(3).toDouble();
    }
    return out;
}

} // namespace

db::RowSet SP_ERP_CONS_HISTORICO_ROM(db::Database &db, const SP_ERP_CONS_HISTORICO_ROM_Args &args)
{
    const int itinerario = args.PITN;
    const int veiculo = args.PVEICULO;
    const QString situacao = args.PSITUACAO.left(1);
    const QVariantList filtro{args.PCOD_EMP,
                              QDateTime(args.PDT_INI, QTime(0, 0)),
                              QDateTime(args.PDT_FIM.addDays(1), QTime(0, 0)),
                              itinerario, itinerario, situacao, situacao, veiculo, veiculo};
    const QHash<int, Valores> valores = valoresDasCargas(db, filtro);
    QVariantList params;
    const QString onde = condicao(filtro, params);
    QSqlQuery q = db.exec(
        u"SELECT R.ROMID, R.ITNCOD, I.ITNDES, R.SITUACAO, R.DATA, R.PESBRU, R.KMINI, R.KMFIM,"
        " R.DATHORSAI, R.DATHORCHG, R.QTDENT, V.MODELO, V.CAPAC_KG"
        " FROM LG_ROMANEIO R"
        " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = R.COD_EMP AND I.ITNCOD = R.ITNCOD"
        " LEFT JOIN LG_VEICULO V ON V.COD_EMP = R.COD_EMP AND V.COD_VEI = R.COD_VEI"_s +
            onde + u" ORDER BY I.ITNDES, R.ITNCOD, R.COD_VEI, R.DATA, R.ROMID"_s,
        params);
    db::RowSet rows;
    rows.columns = QStringList{u"ROMID"_s,   u"ITNCOD"_s,   u"ITNDES"_s,   u"SITUACAO"_s,
                               u"DATA"_s,    u"PESBRU"_s,   u"KMTOT"_s,    u"TOTDAT"_s,
                               u"QTD_PED"_s, u"QTD_ENT"_s,  u"VR_CUSTO"_s, u"VR_TOTAL"_s,
                               u"VEICULO"_s, u"CAPAC_KG"_s, u"PERC_OCUP_FROTA"_s};
    while (q.next()) {
        const int romId = q.value(0).toInt();
        const Valores v = valores.value(romId);
        const double peso = q.value(5).toDouble();
        const double capacidade = q.value(12).toDouble();
        const int km = q.value(6).isNull() || q.value(7).isNull()
                           ? 0
                           : std::max(0, q.value(7).toInt() - q.value(6).toInt());
        rows.rows.append(
            {romId, q.value(1).toInt(), q.value(2).toString(), textoSituacao(q.value(3).toString()),
             db::toDateTime(q.value(4)), ArredondaValor(peso, 2), km,
             duracao(q.value(8), q.value(9)), v.documentos, q.value(10).toInt(),
             ArredondaValor(v.custo, 2), ArredondaValor(v.total, 2), q.value(11).toString(),
             capacidade, capacidade > 0 ? ArredondaValor(peso * 100.0 / capacidade, 2) : 0.0});
    }
    return rows;
}


QStringList ItensItinerariosHistorico(db::Database &db, int company)
{
    QStringList itens{u"000-TODOS"_s};
    QSqlQuery q = db.exec(
        u"SELECT ITNCOD, ITNDES FROM LG_ITINERARIO WHERE COD_EMP = ? ORDER BY ITNCOD"_s, {company});
    while (q.next())
        itens << u"%1-%2"_s.arg(q.value(0).toInt(), 3, 10, QLatin1Char('0'))
                     .arg(q.value(1).toString());
    return itens;
}

QStringList ItensVeiculosHistorico(db::Database &db, int company)
{
    QStringList itens{u"000-TODOS"_s};
    QSqlQuery q = db.exec(
        u"SELECT COD_VEI, MODELO FROM LG_VEICULO WHERE COD_EMP = ? ORDER BY COD_VEI"_s, {company});
    while (q.next())
        itens << u"%1-%2"_s.arg(q.value(0).toInt()).arg(q.value(1).toString());
    return itens;
}

int CodigoDoItemHistorico(const QString &item)
{
    return item.section(u'-', 0, 0).trimmed().toInt();
}

QString SituacaoDoItemHistorico(const QString &item)
{
    return item.trimmed().left(1);
}

bool VeCustoHistoricoRomaneio(db::Database &db, int company, int user)
{
    return app::UsuarioTemAcessoItemMenu(db, company, user, 1, 1, 11, u"ESTOQUES"_s, u"S"_s);
}

db::RowSet ConsultaHistoricoRomaneio(db::Database &db, int company,
                                     const FiltroHistoricoRomaneio &filtro)
{
    return SP_ERP_CONS_HISTORICO_ROM(db, {.PCOD_EMP = company,
                                          .PITN = filtro.itinerario,
                                          .PDT_INI = filtro.inicio,
                                          .PDT_FIM = filtro.fim,
                                          .PSITUACAO = filtro.situacao,
                                          .PVEICULO = filtro.veiculo});
}

report::Document RelatorioHistoricoRomaneio(const db::RowSet &linhas,
                                            const CabecalhoHistorico &c)
{
    report::PageSetup pagina = report::PageSetup::a4(report::Orientation::Landscape);
    pagina.margins(6.35, 6.35, 6.35, 6.35);
    report::BandReport r(pagina);
    const double largura = pagina.contentWidthMm();
    const report::Font fonte = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    const QString data = u"dd/MM/yyyy"_s;
    // Each column's box ends short of the next one's, so that no title or figure runs into
    // its neighbour.
    struct Coluna {
        double x;
        double w;
        const char16_t *titulo;
        const char *campo;
        const char16_t *mascara;
        bool soma;
        bool custo;
    };
    const Coluna colunas[] = {
        {0, 18, u"Romaneio", "ROMID", u"", false, false},
        {20, 36, u"Situação", "SITUACAO", u"", false, false},
        {58, 22, u"Peso Bruto", "PESBRU", u"#,##0.000", true, false},
        {84, 18, u"KM Perc.", "KMTOT", u"", true, false},
        {104, 18, u"Hora Total", "TOTDAT", u"", false, false},
        {124, 18, u"Qtd.Ped", "QTD_PED", u"", true, false},
        {144, 20, u"Qtd.Entregas", "QTD_ENT", u"", true, false},
        {166, 22, u"Custo Total", "VR_CUSTO", u"#,##0.00", true, true},
        {192, 22, u"Valor Total", "VR_TOTAL", u"#,##0.00", true, true},
        {218, 24, u"Data", "DATA", u"dd/MM/yyyy", false, false},
        {244, 22, u"% Ocup. Frota", "PERC_OCUP_FROTA", u"#,##0.00", false, false},
    };
    report::Band &cabecalho = r.pageHeader();
    cabecalho.height(34)
        .text(0, 0, u":: ERP - Tarvo ::"_s, negrito)
        .text(0, 5, u"Relatório Histórico de Romaneio"_s, report::reportFont(11, true))
        .text(largura - 60, 0, u"Emissão :"_s + c.emissao.toString(u"dd/MM/yyyy HH:mm"_s), fonte)
        .pageNumber(largura - 60, 5, 60, u"Página : %1"_s, report::Align::Left, fonte)
        .text(0, 12, u"Período : "_s + c.inicio.toString(data) + u" até "_s + c.fim.toString(data),
              fonte)
        .text(0, 17, u"Empresa : "_s + c.empresa, fonte)
        .line(0, 27, largura, 27);
    r.setGroup(u"ITNCOD"_s).keepTogether = true;
    r.groupHeader().height(6).text(0, 0.5, u"Itinerário :"_s, negrito)
        .field(22, 0.5, 120, u"ITNDES"_s, QString(), report::Align::Left, negrito);
    report::GroupLevel &veiculo = r.addGroup(u"VEICULO"_s);
    veiculo.header.height(5)
        .text(4, 0, u"Veículo    :"_s, negrito)
        .field(26, 0, 90, u"VEICULO"_s, QString(), report::Align::Left, fonte)
        .text(120, 0, u"Capacidade (KG):"_s, negrito)
        .field(148, 0, 30, u"CAPAC_KG"_s, u"#,##0.000"_s, report::Align::Right, fonte);
    report::GroupLevel &dia = r.addGroup(u"DIA"_s);
    dia.header.height(5).field(8, 0, 30, u"DATA"_s, u"dd/MM/yyyy"_s, report::Align::Left, negrito);
    report::Band &detalhe = r.detail();
    detalhe.height(5);
    report::Band &rodapeItinerario = r.groupFooter();
    rodapeItinerario.height(7).line(0, 0.5, largura, 0.5).text(0, 1.5, u"Total Itinerário...:"_s,
                                                              negrito);
    report::Band &geral = r.pageFooter();
    geral.height(7).line(0, 0.5, largura, 0.5).text(0, 1.5, u"Total Geral........:"_s, negrito);
    for (const Coluna &col : colunas) {
        if (col.custo && !c.comCusto)
            continue;
        const QString mascara = QString::fromUtf16(col.mascara);
        const report::Align alinhamento =
            col.soma || QLatin1String(col.campo) == "ROMID"_L1 ? report::Align::Right
                                                                : report::Align::Left;
        cabecalho.text(col.x, 29, QString::fromUtf16(col.titulo), negrito, alinhamento, col.w);
        detalhe.field(col.x, 0, col.w, QLatin1String(col.campo), mascara, alinhamento, fonte);
        if (col.soma) {
            rodapeItinerario.sum(col.x, 1.5, col.w, QLatin1String(col.campo), mascara, negrito);
            geral.sum(col.x, 1.5, col.w, QLatin1String(col.campo), mascara, negrito);
        }
    }
    report::ReportRun run(r);
    for (const QVariantList &linha : linhas.rows) {
        report::Row row;
        for (qsizetype i = 0; i < linhas.columns.size(); ++i)
            row.insert(linhas.columns.at(i), linha.value(i));
        row.insert(u"DIA"_s, db::toDateTime(row.value(u"DATA"_s)).date());
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::logistics
