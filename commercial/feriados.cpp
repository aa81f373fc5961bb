#include "commercial/feriados.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/db/transaction.h"

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QVariant>

namespace tarvo::commercial {

namespace {

bool anoValido(const QString &text)
{
    if (text.size() != 4)
        return false;
    for (const QChar c : text)
        if (!c.isDigit())
            return false;
    return text.toInt() >= 1900;
}

struct Feriado {
    QDate data;
    QString descricao;
    QVariant tipo;
    QVariant codCid;
    QVariant uf;
};

} // namespace

QString ValidaAnosCopiaFeriado(const QString &anoDe, const QString &anoPara, int *campo)
{
    int foco = 0;
    QString mensagem;
    if (!anoValido(anoDe.trimmed())) {
        foco = 1;
        mensagem = QStringLiteral("Informe o ano com 4 dígitos!");
    } else if (!anoValido(anoPara.trimmed())) {
        foco = 2;
        mensagem = QStringLiteral("Informe o ano com 4 dígitos!");
    } else if (anoPara.trimmed().toInt() < anoDe.trimmed().toInt()) {
        foco = 2;
        mensagem = QStringLiteral("Ano inicial maior que ano final!");
    }
    if (campo)
        *campo = foco;
    return mensagem;
}

int CopiaFeriados(db::Database &db, int company, int anoDe, int anoPara)
{
    if (!QDate(anoDe, 1, 1).isValid() || !QDate(anoPara, 1, 1).isValid())
        throw Error(QStringLiteral("Ano inválido para a cópia de feriados."));
    db::Transaction tx(db);
    QList<Feriado> origem;
    {
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT DATA, DESCRICAO, TIPO, COD_CID, UF FROM TFERIADO"
                                   " WHERE COD_EMP = ? AND DATA >= ? AND DATA <= ?"
                                   " ORDER BY DATA, DESCRICAO") +
                        db::textCollationClause(db.engine()),
                    {company, QDate(anoDe, 1, 1), QDate(anoDe, 12, 31)});
        while (q.next())
            origem.append({db::toDate(q.value(0)), q.value(1).toString(), q.value(2), q.value(3),
                           q.value(4)});
    }
    int copiados = 0;
    for (const Feriado &f : origem) {
        QDate destino(anoPara, f.data.month(), f.data.day());
        if (!destino.isValid()) // 29/02 of a year that has none
            destino = QDate(anoPara, 2, 28);
        const bool existe = db.scalar(QStringLiteral("SELECT COUNT(*) FROM TFERIADO"
                                                     " WHERE COD_EMP = ? AND DATA = ?"),
                                      {company, destino})
                                .toInt() > 0;
        if (existe)
            continue;
        db.exec(QStringLiteral("INSERT INTO TFERIADO (COD_EMP, DATA, DESCRICAO, TIPO, COD_CID, UF)"
                               " VALUES (?, ?, ?, ?, ?, ?)"),
                {company, destino, f.descricao, f.tipo, f.codCid.isNull() ? QVariant(0) : f.codCid,
                 f.uf});
        ++copiados;
    }
    tx.commit();
    return copiados;
}

void SP_ERP_COPIA_FERIADO(db::Database &db, int PANODE, int PANOPARA, std::optional<int> PCOD_EMP)
{
    db::Transaction tx(db);
    CopiaFeriados(db, PCOD_EMP ? *PCOD_EMP : db::currentCompany(), PANODE, PANOPARA);
    tx.commit();
}

} // namespace tarvo::commercial
