/*
 * Gives the commercial registers their shared search condition, rights check and column checks.
 * The two column functions turn an input into a value ready to bind, with a null for an empty one,
 * and throw an Error naming the column when it does not fit, so they belong before the write.
 */
#include "salesforce/cadastro_comercial.h"

#include "framework/core/errors.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "salesforce/pdas_config.h"
#include "salesforce/regras_alertas.h"

#include <cmath>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

QString condicaoPesquisa(const QString &coluna, const PesquisaComercial &p, QVariantList &params)
{
    const QString texto = p.texto.trimmed().toUpper();
    // Appended as the condition is built, so callers must add conditions in the order their
    // placeholders appear in the SQL.
    params << (p.semelhanca ? db::likeContains(texto) : texto);
    return u" AND UPPER("_s + coluna + u")"_s + (p.semelhanca ? db::likeOperator() : u" = ?"_s);
}

QString MensagemRegistroExistente()
{
    return u"Já existe esse registro inserido no banco."_s;
}

void exigeDireitoComercial(db::Database &db, int item, app::Direito direito)
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    app::exigeDireito(db, db::currentCompany(), u.userCode, SistemaAdmAfv(), kMenuComercialAfv,
                      item, direito);
}

QVariant textoDaColuna(const QString &texto, const char *coluna, int tamanho)
{
    const QString t = texto.trimmed();
    // Measured after trimming, so outer blanks never cause a refusal.
    if (t.size() > tamanho)
        throw Error(u"Valor longo demais para a coluna %1: %2 caracteres, o máximo é %3."_s.arg(
            QString::fromLatin1(coluna), QString::number(t.size()), QString::number(tamanho)));
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QVariant numeroDaColuna(const std::optional<double> &valor, const char *coluna)
{
    // NUMERIC(12,s): ten integer digits at most.
    constexpr double kMaior = 9999999999.0;
    if (!valor)
        return {};
    // NaN needs its own test, since comparing it with the limit is always false and would let it
    // through. 9999999999 passes and 10000000000 is refused, with either sign.
    if (!std::isfinite(*valor) || std::fabs(*valor) > kMaior)
        throw Error(u"Valor fora do tamanho da coluna %1."_s.arg(QString::fromLatin1(coluna)));
    return *valor;
}

} // namespace tarvo::salesforce
