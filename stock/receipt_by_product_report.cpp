#include "stock/receipt_by_product_report.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/report/band_report.h"
#include "stock/entry_reports.h"
#include "stock/receipts_report.h"

#include <QHash>
#include <QSqlQuery>

#include <vector>

namespace tarvo::stock {

namespace {

using report::Align;
using report::Font;

QVariant textOrNull(const QVariant &v, int width = -1)
{
    if (v.isNull())
        return QVariant();
    const QString text = v.toString().trimmed();
    return width > 0 ? text.left(width) : text;
}

QVariant dateTimeOrNull(const QVariant &v)
{
    return v.isNull() ? QVariant() : QVariant(db::toDateTime(v));
}


Font font(double size, bool bold = false)
{
    Font f;
    f.pointSize = size;
    f.bold = bold;
    return f;
}

} // namespace

PRC_ERP_CONS_CEMOVIM_RECEB_POR_PROD_Result
PRC_ERP_CONS_CEMOVIM_RECEB_POR_PROD(db::Database &db,
                                               const PRC_ERP_CONS_CEMOVIM_RECEB_POR_PROD_Args &args)
{
    const int company = args.PCOD_EMP;
    const int branch = args.PCOD_DIV;
    const int supplier = args.PCOD_FORN;
    const QDate first = receiptsPeriodDate(args.PDT_INI, QStringLiteral("PDT_INI"));
    const QDate last = receiptsPeriodDate(args.PDT_FIM, QStringLiteral("PDT_FIM"));

    // The supplier by its code's index, the company an expression on both sides: never analysed,
    // the register's indexes led by the company tie with its key and the cities' was read whole
    // for each item; with the entry's side plain the bound company reached the supplier as a
    // filter of its own, which analysed is costed at a row in 200 (the register read once and
    // walked for each item).
    QString sql = QStringLiteral(
        "SELECT M.LANC, M.DATA, M.COD_DIV, M.COD_FORN, M.DOC, M.MODELO, M.SERIE, M.ESPECIE,"
        " M.CHAVE_FISCAL_ELETRONICA, M.USUARIO_INC, M.DATA_INC, M.USUARIO_ALT, M.DATA_ALT,"
        " TRIM(I.PRODUTO), I.QTD, I.VRUNIT, F.RAZAO_SOCIAL, F.FANTASIA"
        " FROM CE_MOVIM M"
        " INNER JOIN CE_MOVIM_ITEM I ON (I.COD_EMP = M.COD_EMP AND I.LANC = M.LANC)"
        " LEFT JOIN TFORNECEDOR F ON (%1 = %2 AND F.COD_FORN = M.COD_FORN)"
        " WHERE M.COD_EMP = ? AND M.FLAG = 'F' AND SUBSTR(M.CFOP, 1, 1) IN ('1', '2', '3')"
        " AND M.DATA >= ? AND M.DATA < ?"
        " AND TRIM(I.PRODUTO) <> '' AND TRIM(I.PRODUTO) <> '0'")
                      .arg(db::columnLeadingNoIndex(db, QStringLiteral("F.COD_EMP")),
                           db::columnLeadingNoIndex(db, QStringLiteral("M.COD_EMP")));
    QVariantList values{company, first, last.addDays(1)};
    if (branch != 0) {
        sql += QStringLiteral(" AND M.COD_DIV = ?");
        values << branch;
    }
    if (supplier != 0) {
        sql += QStringLiteral(" AND M.COD_FORN = ?");
        values << supplier;
    }
    sql += QStringLiteral(" ORDER BY M.DATA, M.LANC, I.ITEM");

    // Read whole before the product reads: a PostgreSQL result streams.
    std::vector<QVariantList> items;
    {
        QSqlQuery q = db.exec(sql, values);
        while (q.next()) {
            QVariantList v;
            for (int i = 0; i < 18; ++i)
                v.append(q.value(i));
            items.push_back(std::move(v));
        }
    }

    struct Product {
        QVariant display, description, unit, sector, sectorName, sectorAbbrev, price;
    };
    QHash<QString, Product> products;
    QSqlQuery read = db.prepare(QStringLiteral(
        "SELECT COALESCE(NULLIF(TRIM(P.COD_PROD_STRING), ''), CAST(P.COD_PROD AS TEXT)),"
        " P.DESCRICAO, P.UNID, P.COD_SET, S.DESCRICAO, S.SETOR_ABREV, P.VR_VENDA"
        " FROM CE_PRODUTOS P LEFT JOIN CE_SETORESTOQUE S ON (S.COD_EMP = P.COD_EMP"
        " AND S.COD_SET = P.COD_SET) WHERE P.COD_EMP = ? AND P.COD_PROD = ?"));
    const auto productOf = [&](const QString &code) -> const Product & {
        const auto found = products.constFind(code);
        if (found != products.constEnd())
            return *found;
        Product p;
        p.display = code;
        bool numeric = false;
        const qlonglong key = code.toLongLong(&numeric);
        if (numeric && key > 0) {
            db.execPrepared(read, {company, key});
            if (read.next()) {
                p.display = read.value(0).toString().left(30);
                p.description = textOrNull(read.value(1), 60);
                p.unit = textOrNull(read.value(2), 5);
                p.sector = read.value(3).isNull() ? QVariant() : QVariant(read.value(3).toInt());
                p.sectorName = textOrNull(read.value(4), 40);
                p.sectorAbbrev = textOrNull(read.value(5), 3);
                p.price = read.value(6).isNull()
                              ? QVariant()
                              : QVariant(ArredondaValor(read.value(6).toDouble(), 3));
            }
            read.finish();
        }
        return *products.insert(code, p);
    };

    db::RowSet rows;
    rows.columns = {QStringLiteral("COD_EMP"),     QStringLiteral("LANC"),
                    QStringLiteral("DATA"),        QStringLiteral("COD_DIV"),
                    QStringLiteral("COD_FORN"),    QStringLiteral("DOC"),
                    QStringLiteral("MODELO"),      QStringLiteral("SERIE"),
                    QStringLiteral("ESPECIE"),     QStringLiteral("CHAVE_FISCAL_ELETRONICA"),
                    QStringLiteral("USUARIO_INC"), QStringLiteral("DATA_INC"),
                    QStringLiteral("USUARIO_ALT"), QStringLiteral("DATA_ALT"),
                    QStringLiteral("COD_PROD"),    QStringLiteral("COD_PROD_EXIBE"),
                    QStringLiteral("DESC_PROD"),   QStringLiteral("UNID"),
                    QStringLiteral("QTD"),         QStringLiteral("COD_SET"),
                    QStringLiteral("DESC_SETOR"),  QStringLiteral("SETOR_ABREV"),
                    QStringLiteral("FORN_RAZAO"),  QStringLiteral("FORN_FANTASIA"),
                    QStringLiteral("VR_COMPRA"),   QStringLiteral("VR_VENDA")};
    for (const QVariantList &v : items) {
        const QString code = v[13].toString().trimmed();
        const Product &p = productOf(code);
        const auto integer = [](const QVariant &x) {
            return x.isNull() ? QVariant() : QVariant(x.toInt());
        };
        // The model is a fixed text of two characters.
        QVariant model = textOrNull(v[5], 2);
        rows.rows.append(
            {company,
             v[0].toInt(),
             dateTimeOrNull(v[1]),
             integer(v[2]),
             integer(v[3]),
             integer(v[4]),
             model,
             textOrNull(v[6], 3),
             textOrNull(v[7], 5),
             v[8].isNull() ? QVariant() : QVariant(v[8].toString().left(50)),
             textOrNull(v[9]),
             dateTimeOrNull(v[10]),
             textOrNull(v[11]),
             dateTimeOrNull(v[12]),
             code.left(25),
             p.display,
             p.description,
             p.unit,
             ArredondaValor(v[14].toDouble(), 3),
             p.sector,
             p.sectorName,
             p.sectorAbbrev,
             textOrNull(v[16], 50),
             textOrNull(v[17], 40),
             v[15].isNull() ? QVariant() : QVariant(ArredondaValor(v[15].toDouble(), 4)),
             p.price});
    }
    return {0, std::move(rows)};
}

QString nomeFornecedorExibicao(int tipoExibicao, const QString &fantasia,
                               const QString &razaoSocial, const QString &current)
{
    switch (tipoExibicao) {
    case 0:
        return fantasia;
    case 1:
        return razaoSocial;
    default:
        return current;
    }
}

report::Document ImprimeRecebimentoPorProd(const db::RowSet &rows,
                                           const RecebimentoPorProdLabels &labels)
{
    report::BandReport r(report::PageSetup::a4());
    const double width = r.setup().contentWidthMm();
    const QDateTime when = labels.emissao.isValid() ? labels.emissao : QDateTime::currentDateTime();
    const QString quantidade = QStringLiteral("#,0.000;-#,0.000");
    const QString valor = QStringLiteral("#,0.00;-#,0.00");
    const Font plain = font(8);
    const Font bold = font(8, true);

    r.pageHeader()
        .height(22)
        .text(0, 0, QStringLiteral(":: ERP - Tarvo ::"), font(9, true))
        .text(0, 0,
              QStringLiteral("Emissão : ") + when.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
              plain, Align::Right, width)
        .pageNumber(0, 4, width, QStringLiteral("Página : %1"), Align::Right, plain)
        .text(0, 8, QStringLiteral("[ Recebimento por Produto ]"), font(11, true), Align::Center,
              width)
        .text(0, 15, QStringLiteral("Filial : ") + labels.filial, font(9))
        .text(110, 15,
              QStringLiteral("Período :") + labels.inicial.toString(QStringLiteral("dd/MM/yyyy")) +
                  QStringLiteral(" à ") + labels.final_.toString(QStringLiteral("dd/MM/yyyy")),
              font(9))
        .line(0, 21, width, 21);

    r.setGroup(QStringLiteral("LANC"));
    report::Band &head = r.groupHeader();
    head.height(22)
        .text(0, 1, QStringLiteral("Lançamento:"), bold)
        .field(20, 1, 20, QStringLiteral("LANC"), QString(), Align::Left, plain)
        .text(45, 1, QStringLiteral("Doc:"), bold)
        .field(53, 1, 25, QStringLiteral("DOC"), QString(), Align::Left, plain)
        .text(80, 1, QStringLiteral("Tipo:"), bold)
        .field(89, 1, 15, QStringLiteral("ESPECIE"), QString(), Align::Left, plain)
        .text(110, 1, QStringLiteral("Data Inclusão:"), bold)
        .field(133, 1, 40, QStringLiteral("DATA_INC_TXT"), QString(), Align::Left, plain)
        .text(0, 5.5, QStringLiteral("Fornecedor:"), bold)
        .field(20, 5.5, 88, QStringLiteral("FORNECEDOR"), QString(), Align::Left, plain)
        .text(110, 5.5, QStringLiteral("Usuário Inclusão:"), bold)
        .field(138, 5.5, 50, QStringLiteral("USUARIO_INC"), QString(), Align::Left, plain)
        // Shown only when the key is not blank: the row carries the whole text or nothing.
        .field(0, 10, 190, QStringLiteral("CHAVE_TXT"), QString(), Align::Left, plain)
        .text(0, 16, QStringLiteral("Produto"), bold)
        .text(105, 16, QStringLiteral("Unid."), bold)
        .text(115, 16, QStringLiteral("Qtd."), bold, Align::Right, 25)
        .line(0, 21, width, 21);
    report::Band &detail = r.detail();
    detail.height(4.5)
        .field(0, 0.5, 103, QStringLiteral("PRODUTO_TXT"), QString(), Align::Left, plain)
        .field(105, 0.5, 10, QStringLiteral("UNID"), QString(), Align::Left, plain)
        .field(115, 0.5, 25, QStringLiteral("QTD"), quantidade, Align::Right, plain);
    if (labels.valoresComerciais) {
        head.text(142, 16, QStringLiteral("Vr.Compra"), bold, Align::Right, 22)
            .text(166, 16, QStringLiteral("Vr.Venda Atual"), bold, Align::Right, 24);
        detail.field(142, 0.5, 22, QStringLiteral("VR_COMPRA"), valor, Align::Right, plain)
            .field(166, 0.5, 24, QStringLiteral("VR_VENDA"), valor, Align::Right, plain);
    } else {
        head.text(145, 16, QStringLiteral("Setor Estoque"), bold);
        detail.field(145, 0.5, 45, QStringLiteral("SETOR_TXT"), QString(), Align::Left, plain);
    }
    r.groupFooter()
        .height(7)
        .line(0, 0.5, width, 0.5)
        .text(0, 1.5, QStringLiteral("Total de Registros:"), bold)
        .sum(32, 1.5, 20, QStringLiteral("UM"), QStringLiteral("#,##0"), bold);
    // The entries, not the lines: each entry counts on its first line only.
    r.summary()
        .height(8)
        .line(0, 1, width, 1)
        .text(0, 2.5, QStringLiteral("Total de Lançamentos:"), font(9, true))
        .sum(38, 2.5, 20, QStringLiteral("LANC_UM"), QStringLiteral("#,##0"), font(9, true),
             report::TextSource::ReportSum);

    report::ReportRun run(r);
    QVariant previous;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns.at(c), rows.rows.at(i).value(c));
        const auto text = [&row](const char *column) {
            return row.value(QString::fromLatin1(column)).toString().trimmed();
        };
        row.insert(QStringLiteral("UM"), 1);
        const QVariant lanc = row.value(QStringLiteral("LANC"));
        row.insert(QStringLiteral("LANC_UM"), i == 0 || lanc != previous ? 1 : 0);
        previous = lanc;
        const QVariant inc = row.value(QStringLiteral("DATA_INC"));
        row.insert(QStringLiteral("DATA_INC_TXT"),
                   inc.isNull() ? QString()
                                : db::toDateTime(inc).toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        row.insert(QStringLiteral("FORNECEDOR"),
                   labels.tipoExibicao == 1 ? text("FORN_RAZAO") : text("FORN_FANTASIA"));
        const QString key = text("CHAVE_FISCAL_ELETRONICA");
        row.insert(QStringLiteral("CHAVE_TXT"),
                   key.isEmpty() ? QString() : QStringLiteral("Chave Fiscal: ") + key);
        row.insert(QStringLiteral("PRODUTO_TXT"),
                   text("COD_PROD_EXIBE") + QLatin1Char('-') + text("DESC_PROD"));
        row.insert(QStringLiteral("SETOR_TXT"),
                   text("SETOR_ABREV") + QLatin1Char('-') + text("DESC_SETOR"));
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::stock
