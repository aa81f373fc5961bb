#include "catalogue/packaging_register.h"

#include "framework/app/lookup_lists.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"

#include <QSqlQuery>

namespace tarvo::catalogue {

namespace {

double number(const QVariant &value)
{
    if (value.isNull())
        return 0.0;
    bool ok = false;
    const double n = value.toDouble(&ok);
    return ok ? n : 0.0;
}

qint64 code(const QVariant &value)
{
    if (value.isNull())
        return 0;
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok ? n : 0;
}

bool within(double value, double low, double high)
{
    return low <= value && value <= high;
}

} // namespace

Recusa VerificaFaixaEmbalagem(db::Database &db, int company, const QVariant &codigo,
                              const QVariant &pesoMin, const QVariant &pesoMax,
                              const QVariant &produto)
{
    const double min = number(pesoMin);
    const double max = number(pesoMax);
    Recusa r;
    if (min > max) {
        r.mensagem = QStringLiteral("Peso mínimo não pode ser maior que peso máximo!");
        r.campo = QStringLiteral("PESO_MIN");
        return r;
    }
    const qint64 own = code(codigo);
    const qint64 product = code(produto);
    try {
        QSqlQuery q = db.exec(QStringLiteral("SELECT COD_EMB, PESO_MIN, PESO_MAX, COD_PROD FROM "
                                             "CE_EMBALAGEM WHERE COD_EMP = ? AND PESO_MIN IS NOT "
                                             "NULL AND PESO_MAX IS NOT NULL"),
                              {company});
        while (q.next()) {
            if (code(q.value(0)) == own && !codigo.isNull())
                continue;
            const double low = number(q.value(1));
            const double high = number(q.value(2));
            // Only a start or an end inside another range conflicts, bounds included.
            if (!within(min, low, high) && !within(max, low, high))
                continue;
            if (code(q.value(3)) != product)
                continue;
            r.mensagem = QStringLiteral("Não é possível gravar embalagem em duplicidade!");
            r.campo = QStringLiteral("PESO_MIN");
            return r;
        }
    } catch (const db::DbError &e) {
        r.mensagem = QStringLiteral("ERRO ao verificar duplicidade de registro!\rMsg.Original: ") +
                     e.message();
        r.tipo = QStringLiteral("E");
    }
    return r;
}

QString descricaoProdutoEmbalagem(db::Database &db, int company, int produto, bool &found)
{
    const std::optional<QString> descricao = app::DescricaoProduto(db, company, produto);
    found = descricao.has_value();
    return descricao.value_or(QString());
}

} // namespace tarvo::catalogue
