#include "stock/weight_labels.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/report/barcode_render.h"
#include "framework/report/canvas.h"

#include <QSqlQuery>

#include <limits>

namespace tarvo::stock {

namespace {

// The weight as the label and the bar code show it: three decimals, half away from zero.
QString weightText(double pesoKg)
{
    return formatFloat(QStringLiteral("0.000"), pesoKg);
}

report::Font font(const char *family, double points, bool bold = false)
{
    report::Font f;
    f.family = QString::fromUtf8(family);
    f.pointSize = points;
    f.bold = bold;
    return f;
}

} // namespace

QString ConteudoEtiquetaPeso(const QString &codProduto, double pesoKg)
{
    const QString code = codProduto.trimmed();
    if (code.size() > 6)
        throw Error(QStringLiteral("O código do produto deve ter no máximo 6 dígitos para a "
                                   "etiqueta por peso."));
    QString grams = weightText(pesoKg);
    grams.remove(QLatin1Char(','));
    if (pesoKg < 0 || grams.size() > 5)
        throw Error(QStringLiteral("O peso da etiqueta deve ser menor que 100 kg."));
    return QStringLiteral("2") + code.rightJustified(6, QLatin1Char('0')) +
           grams.rightJustified(5, QLatin1Char('0'));
}

QString CodigoEan13EtiquetaPeso(const QString &codProduto, double pesoKg)
{
    return report::encodeBarcode(report::BarcodeType::Ean13,
                                 ConteudoEtiquetaPeso(codProduto, pesoKg))
        .text;
}

std::optional<FalhaEtiquetasPeso> ValidaEtiquetasPeso(const QString &codProduto,
                                                      const QString &impressora,
                                                      const QList<PesoEtiqueta> &pesos)
{
    using Foco = FalhaEtiquetasPeso::Foco;
    if (codProduto.trimmed().isEmpty())
        return FalhaEtiquetasPeso{QStringLiteral("Informe o produto para a etiqueta desejada."),
                                  Foco::Produto};
    if (codProduto.trimmed().size() > 6)
        return FalhaEtiquetasPeso{QStringLiteral("O código do produto deve ter no máximo 6 "
                                                 "dígitos para a etiqueta por peso."),
                                  Foco::Produto};
    if (impressora.trimmed().isEmpty())
        return FalhaEtiquetasPeso{QStringLiteral("Informe a impressora desejada."),
                                  Foco::Impressora};
    if (pesos.isEmpty())
        return FalhaEtiquetasPeso{QStringLiteral("Informe os valores para impressão"), Foco::Grade};
    for (int i = 0; i < pesos.size(); ++i) {
        const PesoEtiqueta &p = pesos.at(i);
        QString message;
        if (!(p.peso > 0))
            message = QStringLiteral("Informe o valor para o peso.");
        else if (p.quantidade <= 0)
            message = QStringLiteral("Informe o valor para Qtd. de Etiquetas.");
        else if (p.peso > 999)
            message = QStringLiteral("Valor para peso deve ser menor que 1000.");
        else if (weightText(p.peso).remove(QLatin1Char(',')).size() > 5)
            message = QStringLiteral("O peso da etiqueta deve ser menor que 100 kg.");
        if (!message.isEmpty())
            return FalhaEtiquetasPeso{message, Foco::Grade, i};
    }
    return std::nullopt;
}

report::Document MontaEtiquetaPeso(const EtiquetaPeso &etiqueta)
{
    report::Canvas c(report::PageSetup::custom(88, 44).margins(0, 0, 0, 0));
    c.newPage();
    c.text(4.2, 1.3, etiqueta.fantasia, font("Arial", 10), report::Align::Left, 79.9, 4.0);
    c.text(4.5, 6.4, QStringLiteral("Produto:"), font("Courier New", 10, true), report::Align::Left,
           16.7, 3.9);
    c.text(21.4, 6.4, etiqueta.codProduto, font("Arial", 10), report::Align::Left, 32.0, 4.0);
    c.text(4.2, 10.6, etiqueta.descricao, font("Arial", 8), report::Align::Left, 79.9, 3.3);
    report::Element &bars = c.barcode(25.1, 14.8, 42.1, 18.0, report::BarcodeType::Ean13,
                                      ConteudoEtiquetaPeso(etiqueta.codProduto, etiqueta.peso));
    bars.font = font("Arial", 8);
    const report::Font big = font("Arial", 14, true);
    c.text(15.3, 33.1, QStringLiteral("Peso Líq.:"), big, report::Align::Left, 23.6, 5.8);
    c.text(40.5, 33.1, weightText(etiqueta.peso), big, report::Align::Right, 20.1, 5.8);
    c.text(61.6, 33.1, QStringLiteral("Kg."), big, report::Align::Left, 7.9, 5.8);
    return c.takeDocument();
}

std::optional<QString> DescricaoProdutoEtiqueta(db::Database &db, int empresa,
                                                const QString &codProduto)
{
    bool ok = false;
    const qlonglong code = codProduto.trimmed().toLongLong(&ok);
    if (!ok || code <= 0 || code > std::numeric_limits<int>::max())
        return std::nullopt;
    return app::DescricaoProduto(db, empresa, static_cast<int>(code));
}

} // namespace tarvo::stock
