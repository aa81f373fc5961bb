/*
 * Draws the built-in label models directly on a canvas, with positions in millimetres, and chooses
 * the user's printer for a kind of label. EtiquetasFixas makes one page per label from the data it
 * is given and reads no database. ImpressoraEtiquetasCodeBar only passes the question on to the
 * module that keeps the matching printer setting.
 */
#include "barcode/recebimento/etiquetas_fixas_codebar.h"

#include "framework/core/format_float.h"
#include "framework/report/canvas.h"
#include "logistics/impressao_etiquetas.h"
#include "sales/etiquetas_gs1_128.h"

namespace tarvo::barcode {

namespace {

report::Font fonte(double points, bool bold = false)
{
    report::Font f;
    f.family = QStringLiteral("Arial");
    f.pointSize = points;
    f.bold = bold;
    return f;
}

// An invalid date prints as blank, leaving its caption in place.
QString dataEtiqueta(const QDateTime &value)
{
    return value.isValid() ? value.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString numero3(double value)
{
    return formatFloat(QStringLiteral("#,##0.000"), value);
}

} // namespace

report::Document EtiquetasFixas(stock::FormaImpressaoEtiqueta forma,
                                const QList<stock::EtiquetaClassificacao> &etiquetas,
                                const QString &descricao)
{
    // Only models 01 and 03 are told apart; every other value falls through to the 75 × 45 size
    // and its wording.
    const bool m01 = forma == stock::FormaImpressaoEtiqueta::Modelo01;
    const bool m03 = forma == stock::FormaImpressaoEtiqueta::Modelo03;
    const double largura = m01 ? 85.0 : (m03 ? 80.0 : 75.0);
    const double altura = m03 ? 65.0 : 45.0;
    // The page itself has no margins, so 3 mm are kept free on each side here: a width of 85
    // leaves 79 for the bar code and centred text.
    const double util = largura - 6.0;

    report::Canvas c(report::PageSetup::custom(largura, altura).margins(0, 0, 0, 0));
    for (const stock::EtiquetaClassificacao &e : etiquetas) {
        c.newPage();
        const QString code = e.codBarras;
        c.barcode(3.0, 2.0, util, 11.0, report::BarcodeType::Code128, code);
        c.text(3.0, 13.5, code, fonte(7), report::Align::Center, util, 3.0);
        c.text(3.0, 17.5, QString::number(e.codProd) + QStringLiteral(" - ") + descricao,
               fonte(8, true), report::Align::Left, util, 3.5);

        const double y1 = 22.0;
        c.text(3.0, y1, m03 ? QStringLiteral("FABRICAÇÃO") : QStringLiteral("PRODUZIDO EM"),
               fonte(7, true));
        c.text(3.0, y1 + 3.5, dataEtiqueta(e.dtFabric), fonte(8));
        c.text(largura / 2.0, y1, QStringLiteral("VALIDADE"), fonte(7, true));
        c.text(largura / 2.0, y1 + 3.5, dataEtiqueta(e.dtValidade), fonte(8));

        const double y2 = 30.5;
        const bool kg = e.unid.trimmed().compare(QLatin1String("KG"), Qt::CaseInsensitive) == 0;
        c.text(3.0, y2, m01 ? QStringLiteral("Und.:") : QStringLiteral("Un.:"), fonte(7, true));
        c.text(12.0, y2, e.unid.trimmed(), fonte(8));
        // A weighed product's quantity is its weight, so the caption changes while the value
        // printed stays e.qtd. Model 01 is wider and takes the longer captions.
        QString rotulo;
        if (kg)
            rotulo = m01 ? QStringLiteral("Peso Líquido:") : QStringLiteral("Peso Líq.:");
        else
            rotulo = m01 ? QStringLiteral("Quantidade:") : QStringLiteral("Quant.:");
        c.text(largura / 2.0, y2, rotulo, fonte(7, true));
        c.text(largura - 3.0 - 20.0, y2, numero3(e.qtd), fonte(8), report::Align::Right, 20.0);

        // Model 03 has an extra line for gross weight and tare, which pushes the lot line from
        // 35.5 down to 40.5; its 65 mm of height leave room for that.
        double y3 = 35.5;
        if (m03) {
            c.text(3.0, y3, QStringLiteral("Peso Brt.:"), fonte(7, true));
            c.text(18.0, y3, numero3(e.peso), fonte(8));
            c.text(largura / 2.0, y3, QStringLiteral("Tara:"), fonte(7, true));
            // The tare shown is the sum of both tares; taraEmbalagemInt is printed again at the
            // right edge when it is above zero.
            c.text(largura / 2.0 + 9.0, y3, numero3(e.taraEmbalagemInt + e.taraEmbalagem),
                   fonte(8));
            if (e.taraEmbalagemInt > 0)
                c.text(largura - 3.0 - 14.0, y3, numero3(e.taraEmbalagemInt), fonte(8),
                       report::Align::Right, 14.0);
            y3 += 5.0;
        }
        // The slices suit a code that starts with one-digit company and branch, the same cut the
        // custom label row makes.
        c.text(3.0, y3, QStringLiteral("Lote/Seq/Etiq :"), fonte(7, true));
        c.text(23.0, y3,
               code.mid(2, 9) + QStringLiteral(" ") + code.mid(11, 3) + QStringLiteral(" ") +
                   code.mid(14, 4),
               fonte(8));
    }
    return c.takeDocument();
}

// The kind is trimmed but compared with its case, so "ua" gets the ordinary label printer.
QString ImpressoraEtiquetasCodeBar(db::Database &db, const QString &tipo)
{
    // One reader per printer column: the GS1-128 labels' for the storage-unit printer.
    return tipo.trimmed() == QLatin1String("UA") ? sales::ImpressoraEtiquetaGS1128(db)
                                                 : logistics::ImpressoraEtiquetaUsuario(db);
}

} // namespace tarvo::barcode
