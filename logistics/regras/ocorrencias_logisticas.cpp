#include "logistics/regras/ocorrencias_logisticas.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "logistics/regras/nota_do_documento.h"

#include <QMap>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

struct Entrega {
    int codOrm = 0;
    QString ocorrencia;
    double valor = 0;
    QVariant codVend;
    QString vendedor, motorista, veiculo, itinerario, cliente, cidade;
    QVariant nf;
    QVariant data;
};

// The company's deliveries with an occurrence, dated in the period by the date type.
QList<Entrega> entregasComOcorrencia(db::Database &db, int company, const QDate &inicio,
                                     const QDate &fim, int tipoData)
{
    // The date column comes from this fixed pair, never from the caller's text.
    const QString data = tipoData == 1 ? u"DATHORCHG"_s : u"DATA"_s;
    // The company's loads of the period, read once before the documents (a set of their own,
    // so that the planner reads them by their dates): never analysed, it read every load the
    // company ever had through the loads' key, once for each kind of document.
    const QString cargas = u"WITH CARGA AS MATERIALIZED (SELECT * FROM LG_ROMANEIO"
                           " WHERE COD_EMP = ? AND "_s +
                           data + u" >= ? AND "_s + data + u" < ?) "_s;
    const QString comum =
        u" FROM CARGA R JOIN LG_ROMANEIO_ITENS D ON D.COD_EMP = R.COD_EMP"
        " AND D.ROMID = R.ROMID"
        " JOIN LG_OCORRENCIAROMANEIO O ON O.COD_EMP = D.COD_EMP AND O.COD_ORM = D.COD_ORM"
        " LEFT JOIN LG_MOTORISTA M ON M.COD_EMP = R.COD_EMP AND M.COD_MOT = R.COD_MOT"
        " LEFT JOIN LG_VEICULO V ON V.COD_EMP = R.COD_EMP AND V.COD_VEI = R.COD_VEI"
        " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = R.COD_EMP AND I.ITNCOD = R.ITNCOD"_s;
    const QString cliente =
        u" LEFT JOIN VD_VENDEDOR VE ON VE.COD_EMP = P.COD_EMP AND VE.COD_VEND = P.COD_VEND"
        " LEFT JOIN TCLIENTES C ON "_s +
        db::customerCompany(db, u"C"_s) +
        u" = X.COD_EMP AND C.COD_CLI = X.COD_CLI"
        " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
        " WHERE R.COD_EMP = ?"_s;
    const ColunasDocumento documento{u"D.COD_EMP"_s, u"D.COD_FIL"_s, u"D.COD_PED"_s, u"D.SERIE"_s};
    const QString colunas = u"SELECT D.COD_ORM, O.DESCRICAO, %1, P.COD_VEND, VE.NOME, M.NOME,"
                            " V.MODELO, I.ITNDES, C.NOME_FANTASIA, CI.DESCRICAO, X.NF, "_s +
                            u"R."_s + data;
    const QString sql =
        cargas + colunas.arg(u"X.VR_PEDIDO"_s) + comum +
        u" JOIN PV_PEDIDO X ON "_s +
        JuncaoPedidoDoDocumento(db, u"X"_s, u"D.COD_EMP"_s, u"D.COD_PED"_s) +
        u" LEFT JOIN PV_PEDIDO P ON "_s +
        JuncaoPedidoDoDocumento(db, u"P"_s, u"X.COD_EMP"_s, u"X.COD_PED"_s) +
        cliente + u" AND D.TIPO_DOCTO = 'PD' UNION ALL "_s + colunas.arg(u"X.VR_NF"_s) + comum +
        u" JOIN NF_LANC X ON "_s + JuncaoNotaDoDocumento(db, u"X"_s, documento) +
        u" LEFT JOIN PV_PEDIDO P ON "_s +
        JuncaoPedidoDoDocumento(db, u"P"_s, u"X.COD_EMP"_s,
                                u"(SELECT MIN(NP.COD_PED) FROM NF_PEDIDO NP"
                                " WHERE NP.COD_EMP = X.COD_EMP AND NP.COD_DIV = X.COD_DIV"
                                " AND NP.COD_LANC = X.COD_LANC)"_s) +
        cliente + u" AND D.TIPO_DOCTO = 'NF' ORDER BY 12, 1"_s;
    const QVariantList chave{company, QDateTime(inicio, QTime(0, 0)),
                             QDateTime(fim.addDays(1), QTime(0, 0))};
    QSqlQuery q = db.exec(sql, chave + QVariantList{company, company});
    QList<Entrega> out;
    while (q.next()) {
        Entrega e;
        e.codOrm = q.value(0).toInt();
        e.ocorrencia = q.value(1).toString();
        e.valor = q.value(2).toDouble();
        e.codVend = q.value(3);
        e.vendedor = q.value(4).toString();
        e.motorista = q.value(5).toString();
        e.veiculo = q.value(6).toString();
        e.itinerario = q.value(7).toString();
        e.cliente = q.value(8).toString();
        e.cidade = q.value(9).toString();
        e.nf = q.value(10);
        e.data = q.value(11).isNull() ? QVariant() : QVariant(db::toDateTime(q.value(11)));
        out.append(e);
    }
    return out;
}

QString chaveDa(const Entrega &e, QuebraOcorrencia quebra)
{
    switch (quebra) {
    case QuebraOcorrencia::Vendedor:
        return e.vendedor;
    case QuebraOcorrencia::Motorista:
        return e.motorista;
    case QuebraOcorrencia::Veiculo:
        return e.veiculo;
    case QuebraOcorrencia::Itinerario:
        return e.itinerario;
    }
    return QString();
}

// FREQ and SOMAPED per key (empty for the totals) and occurrence, in key and occurrence order.
db::RowSet agrupa(const QList<Entrega> &entregas, std::optional<QuebraOcorrencia> quebra,
                  const QString &colunaChave)
{
    QMap<std::pair<QString, QString>, std::pair<int, double>> grupos;
    for (const Entrega &e : entregas) {
        auto &g = grupos[{quebra ? chaveDa(e, *quebra) : QString(), e.ocorrencia}];
        g.first += 1;
        g.second += e.valor;
    }
    db::RowSet rows;
    if (quebra)
        rows.columns << colunaChave;
    rows.columns << u"DESCRICAO"_s << u"FREQ"_s << u"SOMAPED"_s;
    for (auto it = grupos.cbegin(); it != grupos.cend(); ++it) {
        QVariantList linha;
        if (quebra)
            linha << it.key().first;
        linha << it.key().second << it.value().first << ArredondaValor(it.value().second, 2);
        rows.rows.append(linha);
    }
    return rows;
}

struct Quebra {
    db::RowSet (*rotina)(db::Database &, int, const QDate &, const QDate &, int);
    QuebraOcorrencia quebra;
    const char16_t *coluna;
    const char16_t *titulo;
};
const Quebra quebras[] = {
    {SP_ERP_CONSOCORR_ENTREGA_PORVENDEDOR, QuebraOcorrencia::Vendedor, u"NOME",
     u"[ Gerenciamento Ocorrências Logísticas - Por Vendedor ]"},
    {SP_ERP_CONSOCORR_ENTREGA_PORMOTORISTA, QuebraOcorrencia::Motorista, u"NOME",
     u"[ Gerenciamento Ocorrências Logísticas - Por Motorista ]"},
    {SP_ERP_CONSOCORR_ENTREGA_PORVEICULO, QuebraOcorrencia::Veiculo, u"MODELO",
     u"[ Gerenciamento Ocorrências Logísticas - Por Veículo ]"},
    {SP_ERP_CONSOCORR_ENTREGA_PORITINERARIO, QuebraOcorrencia::Itinerario, u"ITNDES",
     u"[ Gerenciamento Ocorrências Logísticas - Por Itinerário ]"},
};

const Quebra &quebraDe(QuebraOcorrencia q)
{
    for (const Quebra &b : quebras)
        if (b.quebra == q)
            return b;
    return quebras[0];
}


// A code list where "000" (all) stands alone gives no restriction.
std::optional<QSet<int>> codigos(const QString &texto)
{
    const db::ListParameter lista = db::parseListParameter(texto, db::ListKind::Integers);
    QSet<int> out;
    for (const QVariant &v : lista.values) {
        if (v.toInt() == 0)
            return std::nullopt;
        out.insert(v.toInt());
    }
    return out;
}

db::RowSet analitico(db::Database &db, const SP_ERP_CONSOCORR_ENTREGA_ANALITICO_PORMOTORISTA_Args &args,
                     bool porMotorista)
{
    const int company = args.PCOD_EMP;
    const std::optional<QSet<int>> ocorrencias = codigos(args.PCOD_ORM);
    std::optional<QSet<int>> vendedores = codigos(args.PCOD_VEND);
    if (args.PHAB_VIS_SUP.trimmed() == u"S"_s) {
        app::LookupScope scope;
        scope.company = company;
        scope.user = args.PCOD_USER;
        scope.habVisSuper = u"S"_s;
        QSet<int> visiveis;
        for (const app::LookupItem &item : app::ComboVendedores(db, scope, false))
            if (!item.code.isNull())
                visiveis.insert(item.code.toInt());
        vendedores = vendedores ? vendedores->intersect(visiveis) : visiveis;
    }
    db::RowSet rows;
    rows.columns = QStringList{u"NOME"_s, u"DATA"_s, u"NOME_FANTASIA"_s, u"DESCRICAO"_s,
                               u"NF"_s,   u"CID"_s,  u"VALOR"_s};
    QList<Entrega> entregas =
        entregasComOcorrencia(db, company, args.PDT_INI, args.PDT_FIM, 0);
    std::stable_sort(entregas.begin(), entregas.end(), [porMotorista](const Entrega &a,
                                                                      const Entrega &b) {
        return (porMotorista ? a.motorista : a.vendedor) < (porMotorista ? b.motorista : b.vendedor);
    });
    for (const Entrega &e : entregas) {
        if (ocorrencias && !ocorrencias->contains(e.codOrm))
            continue;
        if (vendedores && (e.codVend.isNull() || !vendedores->contains(e.codVend.toInt())))
            continue;
        rows.rows.append({porMotorista ? e.motorista : e.vendedor, e.data, e.cliente,
                          e.ocorrencia, e.nf, e.cidade, ArredondaValor(e.valor, 2)});
    }
    return rows;
}

} // namespace

db::RowSet PRC_ERP_CONSOCORR_ENTREGA_TOTAL(db::Database &db, int PCOD_EMP, const QDate &PDT_INI,
                                           const QDate &PDT_FIM, int PTIPO_DATA)
{
    return agrupa(entregasComOcorrencia(db, PCOD_EMP, PDT_INI, PDT_FIM, PTIPO_DATA), std::nullopt,
                  {});
}

db::RowSet SP_ERP_CONSOCORR_ENTREGA_PORVENDEDOR(db::Database &db, int PCOD_EMP,
                                                const QDate &PDT_INI, const QDate &PDT_FIM,
                                                int PTIPO_DATA)
{
    return agrupa(entregasComOcorrencia(db, PCOD_EMP, PDT_INI, PDT_FIM, PTIPO_DATA),
                  QuebraOcorrencia::Vendedor, u"NOME"_s);
}

db::RowSet SP_ERP_CONSOCORR_ENTREGA_PORMOTORISTA(db::Database &db, int PCOD_EMP,
                                                 const QDate &PDT_INI, const QDate &PDT_FIM,
                                                 int PTIPO_DATA)
{
    return agrupa(entregasComOcorrencia(db, PCOD_EMP, PDT_INI, PDT_FIM, PTIPO_DATA),
                  QuebraOcorrencia::Motorista, u"NOME"_s);
}

db::RowSet SP_ERP_CONSOCORR_ENTREGA_PORVEICULO(db::Database &db, int PCOD_EMP,
                                               const QDate &PDT_INI, const QDate &PDT_FIM,
                                               int PTIPO_DATA)
{
    return agrupa(entregasComOcorrencia(db, PCOD_EMP, PDT_INI, PDT_FIM, PTIPO_DATA),
                  QuebraOcorrencia::Veiculo, u"MODELO"_s);
}

db::RowSet SP_ERP_CONSOCORR_ENTREGA_PORITINERARIO(db::Database &db, int PCOD_EMP,
                                                  const QDate &PDT_INI, const QDate &PDT_FIM,
                                                  int PTIPO_DATA)
{
    return agrupa(entregasComOcorrencia(db, PCOD_EMP, PDT_INI, PDT_FIM, PTIPO_DATA),
                  QuebraOcorrencia::Itinerario, u"ITNDES"_s);
}

db::RowSet SP_ERP_CONSOCORR_ENTREGA_ANALITICO_PORMOTORISTA(
    db::Database &db, const SP_ERP_CONSOCORR_ENTREGA_ANALITICO_PORMOTORISTA_Args &args)
{
    return analitico(db, args, true);
}

db::RowSet SP_ERP_CONSOCORR_ENTREGA_ANALITICO_PORVENDEDOR(
    db::Database &db, const SP_ERP_CONSOCORR_ENTREGA_ANALITICO_PORVENDEDOR_Args &args)
{
    return analitico(db, args, false);
}

QStringList ItensOcorrenciasAtivas(db::Database &db, int company)
{
    QStringList itens{u"000-TODOS"_s};
    QSqlQuery q = db.exec(u"SELECT COD_ORM, DESCRICAO FROM LG_OCORRENCIAROMANEIO WHERE COD_EMP = ?"
                          " AND ATIVO = 'S' ORDER BY COD_ORM"_s,
                          {company});
    while (q.next())
        itens << q.value(0).toString() + u"-"_s + q.value(1).toString();
    return itens;
}

db::RowSet ConsultaOcorrenciasTotal(db::Database &db, int company, const QDate &inicio,
                                    const QDate &fim, int tipoData)
{
    return PRC_ERP_CONSOCORR_ENTREGA_TOTAL(db, company, inicio, fim, tipoData);
}

db::RowSet ConsultaOcorrenciasPorQuebra(db::Database &db, int company, QuebraOcorrencia quebra,
                                        const QDate &inicio, const QDate &fim, int tipoData)
{
    return quebraDe(quebra).rotina(db, company, inicio, fim, tipoData);
}

db::RowSet ConsultaOcorrenciasAnalitico(db::Database &db, int company, bool porMotorista,
                                        const FiltroOcorrenciasII &f)
{
    const SP_ERP_CONSOCORR_ENTREGA_ANALITICO_PORMOTORISTA_Args args{.PCOD_EMP = company,
                                                                    .PDT_INI = f.inicio,
                                                                    .PDT_FIM = f.fim,
                                                                    .PCOD_ORM = f.ocorrencias,
                                                                    .PCOD_VEND = f.vendedores,
                                                                    .PHAB_VIS_SUP = f.habVisSup,
                                                                    .PCOD_USER = f.usuario};
    return porMotorista ? SP_ERP_CONSOCORR_ENTREGA_ANALITICO_PORMOTORISTA(db, args)
                        : SP_ERP_CONSOCORR_ENTREGA_ANALITICO_PORVENDEDOR(db, args);
}

namespace {

void cabecalhoPadrao(report::Band &band, double largura, const QString &titulo,
                     const QDateTime &emissao)
{
    const report::Font fonte = report::reportFont(8);
    band.text(0, 0, u":: ERP - Tarvo ::"_s, report::reportFont(8, true))
        .text(0, 5, titulo, report::reportFont(10, true))
        .text(largura - 55, 0, u"Emissão : "_s + emissao.toString(u"dd/MM/yyyy HH:mm"_s), fonte)
        .pageNumber(largura - 55, 5, 55, u"Página  : %1"_s, report::Align::Left, fonte);
}

report::Row linhaDe(const db::RowSet &rows, qsizetype i)
{
    report::Row row;
    for (qsizetype c = 0; c < rows.columns.size(); ++c)
        row.insert(rows.columns.at(c), rows.rows.at(i).value(c));
    row.insert(u"UM"_s, 1);
    return row;
}

} // namespace

report::Document RelatorioOcorrenciasI(QuebraOcorrencia quebra, const db::RowSet &linhas,
                                       const db::RowSet &totais, const QDateTime &emissao)
{
    report::PageSetup pagina = report::PageSetup::a4();
    pagina.margins(6.35, 6.35, 6.35, 6.35);
    report::BandReport r(pagina);
    const double largura = pagina.contentWidthMm();
    const report::Font fonte = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    const Quebra &b = quebraDe(quebra);
    const QString valor = u"#,##0.00"_s;
    report::Band &cabecalho = r.pageHeader();
    cabecalhoPadrao(cabecalho, largura, QString::fromUtf16(b.titulo), emissao);
    cabecalho.height(19)
        .line(0, 12, largura, 12)
        .text(10, 13.5, u"Ocorrência"_s, negrito)
        .text(110, 13.5, u"Freq."_s, negrito, report::Align::Right, 20)
        .text(140, 13.5, u"Vlr.Tot.Pedidos"_s, negrito, report::Align::Right, 35);
    const QString chave = QString::fromUtf16(b.coluna);
    r.setGroup(chave);
    r.groupHeader().height(5.5).field(0, 0.5, 120, chave, QString(), report::Align::Left, negrito);
    r.detail()
        .height(4.5)
        .field(10, 0, 95, u"DESCRICAO"_s, QString(), report::Align::Left, fonte)
        .field(110, 0, 20, u"FREQ"_s, QString(), report::Align::Right, fonte)
        .field(140, 0, 35, u"SOMAPED"_s, valor, report::Align::Right, fonte);
    // The summary lists the totals procedure's rows as fixed texts under "Total:".
    report::Band &resumo = r.summary();
    resumo.line(0, 1, largura, 1).text(0, 2, u"Total:"_s, negrito);
    double y = 7;
    int frequencia = 0;
    double soma = 0;
    for (qsizetype i = 0; i < totais.size(); ++i, y += 4.5) {
        const int freq = totais.value(i, u"FREQ"_s).toInt();
        const double vr = totais.value(i, u"SOMAPED"_s).toDouble();
        frequencia += freq;
        soma += vr;
        resumo.text(10, y, totais.value(i, u"DESCRICAO"_s).toString(), fonte)
            .text(110, y, QString::number(freq), fonte, report::Align::Right, 20)
            .text(140, y, formatFloat(valor, vr), fonte, report::Align::Right, 35);
    }
    resumo.text(10, y + 1, u"Total Geral:"_s, negrito)
        .text(110, y + 1, QString::number(frequencia), negrito, report::Align::Right, 20)
        .text(140, y + 1, formatFloat(valor, ArredondaValor(soma, 2)), negrito,
              report::Align::Right, 35)
        .height(y + 6);
    report::ReportRun run(r);
    for (qsizetype i = 0; i < linhas.size(); ++i)
        run.addRow(linhaDe(linhas, i));
    return run.finish();
}

report::Document RelatorioOcorrenciasII(const db::RowSet &linhas, const CabecalhoOcorrenciasII &c)
{
    report::PageSetup pagina = report::PageSetup::a4();
    pagina.margins(6.35, 6.35, 6.35, 6.35);
    report::BandReport r(pagina);
    const double largura = pagina.contentWidthMm();
    const report::Font fonte = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    const QString valor = u"#,##0.00;-#,##0.00"_s;
    report::Band &cabecalho = r.pageHeader();
    cabecalhoPadrao(cabecalho, largura, u"Gerenc. de Ocorrências Logística II"_s, c.emissao);
    const QString tipo = QString(c.porMotorista ? u"Motorista"_s : u"Vendedor"_s) + u" - "_s +
                         (c.analitico ? u"Analítico"_s : u"Sintético"_s);
    cabecalho.height(38)
        .text(0, 12, u"Período    : "_s + c.periodo, fonte)
        .text(0, 17, u"Ocorrência : "_s + c.ocorrencias, fonte)
        .text(120, 12, u"Tipo : "_s + tipo, fonte)
        .text(0, 22, u"Vendedor   : "_s + c.vendedores, fonte)
        .line(0, 28, largura, 28)
        .text(6, 30, u"Data"_s, negrito)
        .text(30, 30, u"Cliente"_s, negrito)
        .text(90, 30, u"Ocorrência"_s, negrito);
    r.setGroup(u"NOME"_s);
    r.groupHeader().height(5.5).field(0, 0.5, 120, u"NOME"_s, QString(), report::Align::Left, negrito);
    report::Band &detalhe = r.detail();
    detalhe.height(4.5)
        .field(6, 0, 22, u"DATA"_s, u"dd/MM/yyyy"_s, report::Align::Left, fonte)
        .field(30, 0, 58, u"NOME_FANTASIA"_s, QString(), report::Align::Left, fonte)
        .field(90, 0, 50, u"DESCRICAO"_s, QString(), report::Align::Left, fonte);
    report::Band &resumo = r.summary();
    resumo.height(8).line(0, 1, largura, 1).text(0, 2, u"Total de Registros:"_s, negrito)
        .sum(35, 2, 20, u"UM"_s, QString(), negrito);
    if (c.analitico) {
        cabecalho.text(142, 30, u"NF"_s, negrito)
            .text(158, 30, u"Cidade"_s, negrito)
            .text(largura - 25, 30, u"Valor"_s, negrito, report::Align::Right, 25);
        detalhe.field(142, 0, 14, u"NF"_s, QString(), report::Align::Left, fonte)
            .field(158, 0, largura - 185, u"CID"_s, QString(), report::Align::Left, fonte)
            .field(largura - 25, 0, 25, u"VALOR"_s, valor, report::Align::Right, fonte);
        r.groupFooter().height(6).text(largura - 60, 1, u"Total :"_s, negrito)
            .sum(largura - 25, 1, 25, u"VALOR"_s, valor, negrito);
        resumo.text(largura - 60, 2, u"Total :"_s, negrito)
            .sum(largura - 25, 2, 25, u"VALOR"_s, valor, negrito);
    }
    report::ReportRun run(r);
    for (qsizetype i = 0; i < linhas.size(); ++i)
        run.addRow(linhaDe(linhas, i));
    return run.finish();
}

} // namespace tarvo::logistics
