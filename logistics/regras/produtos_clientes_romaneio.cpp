#include "logistics/regras/produtos_clientes_romaneio.h"

#include "framework/app/lookup_lists.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "logistics/regras/nota_do_documento.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

db::RowSet SP_ERP_CONSPRODUTOSXCLIENTESPORROMID(db::Database &db, int PCOD_EMP, int PROMID,
                                                const QString &PCOD_PROD)
{
    const int company = PCOD_EMP;
    const int romId = PROMID;
    ConfereEstatisticasDosCadastros(db, {u"CE_PRODUTOS"_s});
    const QString produto = PCOD_PROD.trimmed();
    // The product code is text on the items and a number in the register: the item's text is
    // converted, so the register is read by its key.
    const auto codigoProduto = [&db](const QString &coluna) {
        return db.dialect().integerCode(u"TRIM("_s + coluna + u")"_s);
    };
    const QString cliente =
        u" LEFT JOIN TCLIENTES C ON "_s + db::customerCompany(db, u"C"_s) +
        u" = X.COD_EMP AND C.COD_CLI = X.COD_CLI"
        " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
        " LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = D.COD_EMP AND PR.COD_PROD = "_s;
    const QString colunas =
        u"SELECT %1, PR.DESCRICAO, X.COD_CLI, C.NOME_FANTASIA, C.BAIRRO, CI.DESCRICAO,"
        " C.TELEFONES, D.COD_PED, D.TIPO_DOCTO, SUM(IT.QTD), %2, SUM(IT.VR_TOTAL)"_s;
    const QString agrupa = u" GROUP BY %1, PR.DESCRICAO, X.COD_CLI, C.NOME_FANTASIA, C.BAIRRO,"
                           " CI.DESCRICAO, C.TELEFONES, D.COD_PED, D.TIPO_DOCTO, %2"_s;
    const ColunasDocumento documento{u"D.COD_EMP"_s, u"D.COD_FIL"_s, u"D.COD_PED"_s, u"D.SERIE"_s};
    const QString sql =
        colunas.arg(u"IT.COD_PROD"_s, u"IT.UNID"_s) +
        u" FROM LG_ROMANEIO_ITENS D"
        " JOIN PV_PEDIDO X ON "_s +
        JuncaoPedidoDoDocumento(db, u"X"_s, u"D.COD_EMP"_s, u"D.COD_PED"_s) +
        u" JOIN PV_PED_ITEM IT ON IT.COD_EMP = X.COD_EMP AND IT.COD_PED = X.COD_PED"_s +
        cliente + codigoProduto(u"IT.COD_PROD"_s) +
        u" WHERE D.COD_EMP = ? AND D.ROMID = ? AND D.TIPO_DOCTO = 'PD' AND IT.COD_PROD = ?"_s +
        agrupa.arg(u"IT.COD_PROD"_s, u"IT.UNID"_s) + u" UNION ALL "_s +
        colunas.arg(u"IT.PRODUTO"_s, u"PR.UNID"_s) +
        u" FROM LG_ROMANEIO_ITENS D"
        " JOIN NF_LANC X ON "_s +
        JuncaoNotaDoDocumento(db, u"X"_s, documento) +
        u" JOIN NF_LANC_ITEM IT ON IT.COD_EMP = X.COD_EMP AND IT.COD_DIV = X.COD_DIV"
        " AND IT.COD_LANC = X.COD_LANC"_s +
        cliente + codigoProduto(u"IT.PRODUTO"_s) +
        u" WHERE D.COD_EMP = ? AND D.ROMID = ? AND D.TIPO_DOCTO = 'NF' AND IT.PRODUTO = ?"_s +
        agrupa.arg(u"IT.PRODUTO"_s, u"PR.UNID"_s) + u" ORDER BY 3, 8"_s;
    QSqlQuery q = db.exec(sql, {company, romId, produto, company, romId, produto});
    db::RowSet rows;
    rows.columns = QStringList{u"COD_PROD"_s,   u"DESCRICAO"_s, u"COD_CLI"_s,    u"NOME_FANTASIA"_s,
                               u"BAIRRO"_s,     u"DESCRICAO_1"_s, u"TELEFONES"_s, u"COD_PED"_s,
                               u"TIPO_DOCTO"_s, u"QTD"_s,       u"UNID"_s,       u"VR_TOTAL"_s};
    while (q.next()) {
        QVariantList linha;
        for (int i = 0; i < rows.columns.size(); ++i)
            linha << q.value(i);
        rows.rows.append(linha);
    }
    return rows;
}


std::optional<QString> ItinerarioDaCarga(db::Database &db, int company, int romId)
{
    QSqlQuery q = db.exec(u"SELECT I.ITNDES FROM LG_ROMANEIO R LEFT JOIN LG_ITINERARIO I"
                          " ON I.COD_EMP = R.COD_EMP AND I.ITNCOD = R.ITNCOD"
                          " WHERE R.COD_EMP = ? AND R.ROMID = ?"_s,
                          {company, romId});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

std::optional<QString> DescricaoDoProduto(db::Database &db, int company, const QString &codProd)
{
    bool ok = false;
    const qlonglong codigo = codProd.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return app::DescricaoProduto(db, company, codigo);
}

db::RowSet ConsultaProdutosClientesPorRomaneio(db::Database &db, int company, int romId,
                                               const QString &codProd)
{
    return SP_ERP_CONSPRODUTOSXCLIENTESPORROMID(db, company, romId, codProd.trimmed());
}

report::Document RelatorioProdutosClientesPorRomaneio(const db::RowSet &linhas,
                                                      const CabecalhoProdutosClientes &c)
{
    // Letter, landscape.
    report::PageSetup pagina = report::PageSetup::custom(279.4, 215.9);
    pagina.margins(6.35, 6.35, 6.35, 6.35);
    report::BandReport r(pagina);
    const double largura = pagina.contentWidthMm();
    const report::Font fonte = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    report::Band &cabecalho = r.pageHeader();
    cabecalho.height(30)
        .text(0, 0, u":: Relatório de Produto X Clientes por Romaneio ::"_s,
              report::reportFont(11, true))
        .text(0, 6, u":: "_s + c.empresa + u"::"_s, negrito)
        .text(largura - 60, 0, u"Data/Hora: "_s + c.emissao.toString(u"dd/MM/yyyy HH:mm"_s), fonte)
        .pageNumber(largura - 60, 5, 60, u"Pág.: %1"_s, report::Align::Left, fonte)
        .text(0, 12, u"Produto : "_s + c.produto, fonte)
        .text(0, 17, u"Num.Romaneio Carga : "_s + QString::number(c.romId), fonte)
        .line(0, 23, largura, 23);
    struct Coluna {
        double x;
        double largura;
        const char16_t *titulo;
        report::Align alinhamento;
    };
    const Coluna colunas[] = {
        {0, 75, u"Cliente", report::Align::Left},
        {77, 70, u"Bairro/Cidade", report::Align::Left},
        {149, 40, u"Telefone(s)", report::Align::Left},
        {191, 22, u"Docto", report::Align::Left},
        {215, 20, u"Qtd", report::Align::Right},
        {237, 10, u"Unid.", report::Align::Left},
        {249, largura - 249, u"Vr.Total", report::Align::Right},
    };
    for (const Coluna &col : colunas)
        cabecalho.text(col.x, 24.5, QString::fromUtf16(col.titulo), negrito, col.alinhamento,
                       col.largura);
    r.detail()
        .height(5)
        .field(0, 0, 75, u"CLIENTE"_s, QString(), report::Align::Left, fonte)
        .field(77, 0, 70, u"LOCAL"_s, QString(), report::Align::Left, fonte)
        .field(149, 0, 40, u"TELEFONES"_s, QString(), report::Align::Left, fonte)
        .field(191, 0, 22, u"DOCTO"_s, QString(), report::Align::Left, fonte)
        .field(215, 0, 20, u"QTD"_s, u"#,##0.000"_s, report::Align::Right, fonte)
        .field(237, 0, 10, u"UNID"_s, QString(), report::Align::Left, fonte)
        .field(249, 0, largura - 249, u"VR_TOTAL"_s, u"#,##0.00"_s, report::Align::Right, fonte);
    report::ReportRun run(r);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        report::Row row;
        row.insert(u"CLIENTE"_s, linhas.value(i, u"COD_CLI"_s).toString() + u" - "_s +
                                     linhas.value(i, u"NOME_FANTASIA"_s).toString());
        row.insert(u"LOCAL"_s, linhas.value(i, u"BAIRRO"_s).toString() + u" / "_s +
                                   linhas.value(i, u"DESCRICAO_1"_s).toString());
        row.insert(u"TELEFONES"_s, linhas.value(i, u"TELEFONES"_s));
        row.insert(u"DOCTO"_s, linhas.value(i, u"TIPO_DOCTO"_s).toString().trimmed() + u" "_s +
                                   linhas.value(i, u"COD_PED"_s).toString());
        row.insert(u"QTD"_s, linhas.value(i, u"QTD"_s));
        row.insert(u"UNID"_s, linhas.value(i, u"UNID"_s));
        row.insert(u"VR_TOTAL"_s, linhas.value(i, u"VR_TOTAL"_s));
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::logistics
