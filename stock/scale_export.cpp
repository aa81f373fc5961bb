#include "stock/scale_export.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/core/fixed_width.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"

#include <QDir>
#include <QSaveFile>
#include <QSqlQuery>

namespace tarvo::stock {

namespace {

const QString kNoPriceList = QStringLiteral("000-Nenhuma lista de preço");

// Left-aligned and padded; the scales read a longer text whole, so it is never cut.
QString leftText(const QString &text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '));
}

QString zeros(const QVariant &value, int width)
{
    return CompletaZeros(value, width, 0);
}

QString priceInCents(const ScaleProduct &product, int width)
{
    if (product.price.isNull())
        throw Error(QStringLiteral("Produto sem preço de venda."));
    bool ok = false;
    const double price = product.price.toDouble(&ok);
    if (!ok)
        throw Error(QStringLiteral("Preço de venda inválido."));
    return zeros(ArredondaValor(price * 100.0, 0), width);
}

bool soldByWeight(const ScaleProduct &product)
{
    return product.unit.trimmed().compare(QLatin1String("KG"), Qt::CaseInsensitive) == 0;
}

QByteArray line(const QString &text)
{
    return toCp1252(text) + "\r\n";
}

void openFile(QSaveFile &file)
{
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível criar o arquivo %1.\n%2")
                        .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
}

void writeTo(QSaveFile &file, const QByteArray &bytes)
{
    if (file.write(bytes) != bytes.size())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1.\n%2")
                        .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
}

void commit(QSaveFile &file)
{
    if (!file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1.\n%2")
                        .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
}

void showPlain(const QString &text)
{
    MessageRequest request;
    request.text = text;
    request.buttons = {MessageButton::Ok};
    messagePresenter().present(request);
}

} // namespace

QStringList CarregaListasPreco(db::Database &db, int company)
{
    QStringList entries{kNoPriceList};
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO"
                                         " WHERE COD_EMP = ? AND ATIVO = 'S' ORDER BY COD_LSTPRC"),
                          {company});
    while (q.next())
        entries << q.value(0).toString().trimmed() + QLatin1Char('-') + q.value(1).toString();
    return entries;
}

QString priceListCodeOf(const QString &entry)
{
    return entry.section(QLatin1Char('-'), 0, 0);
}

QList<ScaleProduct> scaleExportRows(db::Database &db, int company, const QString &priceListCode,
                                    ScaleLabelType labelType)
{
    QString sql = QStringLiteral(
        "SELECT P.COD_PROD, P.UNID, P.ABREV, ITM.VR_VENDA AS ITM_VR_VENDA, P.VR_VENDA,"
        " COALESCE(P.TMP_VIDA, 0) AS TMP_VIDA, L.DESCRICAO"
        " FROM CE_PRODUTOS P"
        " INNER JOIN CE_LOCAL L ON (L.COD_EMP = P.COD_EMP AND L.COD_LOCAL = P.LOCALIZA)"
        " LEFT JOIN VD_LISTAPRECO_ITEM ITM ON (ITM.COD_EMP = P.COD_EMP AND ITM.COD_PROD = "
        "P.COD_PROD"
        " AND ITM.COD_LSTPRC = ? AND ITM.ATIVO = 'S')"
        " WHERE P.COD_EMP = ? AND TRIM(P.ABREV) <> '' AND P.INC_ICM = 'S'");
    if (labelType == ScaleLabelType::Weight)
        sql += QStringLiteral(" AND L.HAB_CAPTPESO_SEPAUT = 'N'");
    sql += QStringLiteral(" ORDER BY P.COD_PROD");

    QList<ScaleProduct> rows;
    QSqlQuery q = db.exec(sql, {priceListCode, company});
    while (q.next()) {
        ScaleProduct p;
        p.code = q.value(0).toString();
        p.unit = q.value(1).toString();
        p.label = q.value(2).toString();
        // The list price counts to three decimals, as the lists store it.
        if (!q.value(3).isNull())
            p.price = ArredondaValor(q.value(3).toDouble(), 3);
        else if (!q.value(4).isNull())
            p.price = q.value(4).toDouble();
        p.shelfLifeDays = q.value(5).toInt();
        p.place = q.value(6).toString();
        rows << p;
    }
    return rows;
}

ScaleLines scaleExportLines(const ScaleProduct &product, int sequence, ScaleBrand brand,
                            ScaleLabelType labelType)
{
    ScaleLines lines;
    if (brand == ScaleBrand::Filizola) {
        const QString price = labelType == ScaleLabelType::Weight ? QStringLiteral("0000100")
                                                                  : priceInCents(product, 7);
        lines.product = line(zeros(product.code, 6) +
                             (soldByWeight(product) ? QLatin1Char('P') : QLatin1Char('U')) +
                             leftText(product.label, 22) + price + zeros(product.shelfLifeDays, 3));
        lines.sector = line(leftText(product.place, 12) + zeros(product.code, 6) +
                            zeros(sequence, 4) + QStringLiteral("000"));
    } else {
        lines.product = line(
            QStringLiteral("0101") + (soldByWeight(product) ? QLatin1Char('0') : QLatin1Char('1')) +
            zeros(product.code, 6) + priceInCents(product, 6) + zeros(product.shelfLifeDays, 3) +
            leftText(product.label, 25) + Espacos(25) + Espacos(5 * 50));
        lines.sector = line(QString());
    }
    return lines;
}

void exportScaleFiles(db::Database &db, int company, const ScaleExportRequest &request)
{
    const QList<ScaleProduct> rows =
        scaleExportRows(db, company, priceListCodeOf(request.priceListEntry), request.labelType);

    const QDir folder(request.folder);
    QSaveFile products(folder.filePath(request.productsFile));
    QSaveFile sectors(folder.filePath(request.sectorsFile));
    openFile(products);
    openFile(sectors);

    int sequence = 0;
    for (const ScaleProduct &row : rows) {
        ++sequence;
        ScaleLines lines;
        try {
            lines = scaleExportLines(row, sequence, request.brand, request.labelType);
        } catch (const Error &e) {
            showPlain(QStringLiteral("Erro em ") + row.code + QLatin1Char('-') + row.label +
                      QStringLiteral(" Msg.Original :") + e.message());
            continue;
        }
        writeTo(products, lines.product);
        writeTo(sectors, lines.sector);
    }
    commit(products);
    commit(sectors);
    showPlain(QStringLiteral("Geração completa"));
}

} // namespace tarvo::stock
