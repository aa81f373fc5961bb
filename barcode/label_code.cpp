#include "barcode/label_code.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"

#include <cmath>

namespace tarvo::barcode {

namespace {

[[noreturn]] void recusa(const QString &motivo)
{
    throw Error(QStringLiteral("Não é possível gerar o código da etiqueta: ") + motivo);
}

QString campo(qint64 value, int width, const QString &nome, qint64 maximo)
{
    if (value < 0 || value > maximo)
        recusa(nome + QStringLiteral(" ") + QString::number(value) +
               QStringLiteral(" não cabe em ") + QString::number(width) +
               QStringLiteral(" dígitos (máximo ") + QString::number(maximo) +
               QStringLiteral(")."));
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

} // namespace

QString MontaCodigoEtiqueta(int codEmp, int codDiv, const QString &codLote, const QDate &data,
                            double qtd, const QString &tipo, int codProd, int seq, int item)
{
    // Rounded to the 3 decimals the code shows, half away from zero.
    const double milesimos = std::round(qtd * 1000.0);
    if (!std::isfinite(milesimos) || milesimos < 0 || milesimos > 9999999.0)
        recusa(QStringLiteral("a quantidade ") + formatFloat(qtd, 3) +
               QStringLiteral(" não cabe em 7 dígitos (máximo 9.999,999)."));
    const QString tipoLimpo = tipo.trimmed().toUpper();
    const bool ua = tipoLimpo == QLatin1String("UA");
    const bool uf = tipoLimpo == QLatin1String("UF");
    if ((ua || uf) && !data.isValid())
        recusa(QStringLiteral("a data da etiqueta não foi informada."));

    QString code = QString::number(codEmp) + QString::number(codDiv) + codLote;
    code += campo(item, 3, QStringLiteral("o item do recebimento"), 999);
    code += campo(seq, 4, QStringLiteral("a sequência"), 9999);
    code += campo(codProd, 7, QStringLiteral("o produto"), 9999999);
    code += QString::number(static_cast<qint64>(milesimos)).rightJustified(7, QLatin1Char('0'));
    // Another kind of label carries no date: its code ends after the quantity.
    if (ua)
        code += QStringLiteral("99") + data.toString(QStringLiteral("MMdd"));
    else if (uf)
        code += data.toString(QStringLiteral("yyMMdd"));
    return code;
}

int ProximaSeqEtiqueta(db::Database &db, int codEmp, int codDiv, const QString &codLote, int item)
{
    // Floor at the labels already there (cancelled ones count); the counter keeps two
    // workstations numbering the same item from sharing a sequence.
    const qint64 maior =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(SEQ), 0) FROM LG_CODEBAR_ETIQUETA WHERE"
                                 " COD_EMP = ? AND COD_DIV = ? AND COD_LOTE = ? AND ITEM = ?"),
                  {codEmp, codDiv, codLote, item})
            .toLongLong();
    const QString chave = QString::number(codEmp) + QLatin1Char('|') + QString::number(codDiv) +
                          QLatin1Char('|') + codLote + QLatin1Char('|') + QString::number(item);
    return int(db::nextCounterValue(db, QStringLiteral("LG_CODEBAR_ETIQUETA.SEQ"), chave, maior));
}

} // namespace tarvo::barcode
