#include "taxbooks/efd_set_insert.h"

#include "framework/db/database.h"

namespace tarvo::taxbooks {

namespace {

bool colunaDeData(const QString &coluna)
{
    static const QStringList datas{QStringLiteral("DT_DOC"), QStringLiteral("DT_E_S"),
                                   QStringLiteral("DT_TRIB"), QStringLiteral("DT_ENT"),
                                   QStringLiteral("DT_A_P")};
    return datas.contains(coluna);
}

// The date of a date or timestamp: SQLite keeps both as ISO text.
QString soData(const db::Database &db, const QString &expressao)
{
    return db.engine() == db::Engine::Postgres
               ? QStringLiteral("CAST(%1 AS DATE)").arg(expressao)
               : QStringLiteral("date(%1)").arg(expressao);
}

} // namespace

QString marcas(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return QStringLiteral("(") + m.join(QStringLiteral(", ")) + QStringLiteral(")");
}

qint64 ContaConjunto(db::Database &db, const ConsultaFonteEFD &fonte)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) ") + fonte.corpo, fonte.valores)
        .toLongLong();
}

bool TemConjunto(db::Database &db, const ConsultaFonteEFD &fonte)
{
    return db
        .scalar(QStringLiteral("SELECT 1 WHERE EXISTS (SELECT 1 %1)").arg(fonte.corpo),
                fonte.valores)
        .isValid();
}

qint64 InsereConjunto(db::Database &db, const QString &tabela, const QStringList &colunas,
                    const ColunasFixas &fixas, const QHash<QString, QString> &colunaDe,
                    const ConsultaFonteEFD &fonte)
{
    QStringList expressoes;
    QVariantList valores;
    for (const QString &c : colunas) {
        const auto fixa = fixas.constFind(c);
        QString e;
        if (fixa != fixas.constEnd()) {
            e = fixa->expressao;
            valores += fixa->valores;
        } else {
            e = QStringLiteral("S.") + colunaDe.value(c, c);
        }
        expressoes << (colunaDeData(c) ? soData(db, e) : e);
    }
    const QString numerada =
        QStringLiteral("SELECT %1, ROW_NUMBER() OVER (ORDER BY %2) AS ORDEM_EFD %3")
            .arg(fonte.colunas, fonte.ordem, fonte.corpo);
    return db.write(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM (%4) S")
                 .arg(tabela, colunas.join(QStringLiteral(", ")),
                      expressoes.join(QStringLiteral(", ")), numerada),
             valores + fonte.valores);
}

} // namespace tarvo::taxbooks
