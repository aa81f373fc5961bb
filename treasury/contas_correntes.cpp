/*
 * Saves and deletes bank account rows in TS_CONTACORRENTE. A save checks its fields before
 * touching the database, then inserts or updates depending on whether the code is 0; a delete
 * locks the row and looks for references before removing it. Both do their database work in a
 * transaction inside db::runWithRetries, so the lambda body may run more than once and must start
 * from the caller's values each time.
 */
#include "treasury/contas_correntes.h"

#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "treasury/cheques.h"

#include <QSqlQuery>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// Both checks measure the trimmed text, so outer blanks neither fill a required field nor count
// against its limit.
void exige(const QString &valor, int tamanho, const QString &vazio, const QString &campo)
{
    if (valor.trimmed().isEmpty())
        throw Error(vazio);
    if (valor.trimmed().size() > tamanho)
        throw Error(u"O campo %1 aceita no máximo %2 caracteres."_s.arg(campo).arg(tamanho));
}

} // namespace

int GravaContaCorrente(db::Database &db, const ContaCorrenteRegistro &c)
{
    if (c.codFil <= 0)
        throw Error(u"Informe a Filial"_s);
    exige(c.codBan, 3, u"Informe o Banco"_s, u"Banco"_s);
    exige(c.agencia, 20, u"Informe a Agência"_s, u"Agência"_s);
    exige(c.contaCorrente, 25, u"Informe a Conta Corrente"_s, u"Conta Corrente"_s);
    const QString banco = BancoTresDigitos(c.codBan);
    int codigo = c.codCc;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Reset on each attempt: an earlier one may have left a drawn code here, and a nonzero
        // value would send the retry to the UPDATE, for a row that was never committed.
        codigo = c.codCc;
        if (codigo == 0) {
            // An empty table gives a null MAX, which toInt turns into 0.
            const int maior =
                db.scalar(u"SELECT MAX(COD_CC) FROM TS_CONTACORRENTE"_s).toInt();
            codigo = int(db::nextCounterValue(db, u"TS_CONTACORRENTE.COD_CC"_s, QString(), maior));
            db.write(u"INSERT INTO TS_CONTACORRENTE (COD_EMP, COD_CC, COD_FIL, COD_BAN, AGENCIA,"
                     " CONTACORRENTE) VALUES (?, ?, ?, ?, ?, ?)"_s,
                     {c.codEmp, codigo, c.codFil, banco, c.agencia.trimmed(),
                      c.contaCorrente.trimmed()});
        } else if (db.write(u"UPDATE TS_CONTACORRENTE SET COD_FIL = ?, COD_BAN = ?, AGENCIA = ?,"
                            " CONTACORRENTE = ? WHERE COD_EMP = ? AND COD_CC = ?"_s,
                            {c.codFil, banco, c.agencia.trimmed(), c.contaCorrente.trimmed(),
                             c.codEmp, codigo}) == 0) {
            throw Error(u"Conta corrente não encontrada."_s);
        }
        tx.commit();
    });
    return codigo;
}

void ExcluiContaCorrente(db::Database &db, int company, int codCc)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Locked before the checks, so no other transaction can change or delete this account
        // between them and the DELETE.
        QSqlQuery q = db::lockRows(
            db, u"SELECT COD_CC FROM TS_CONTACORRENTE WHERE COD_EMP = ? AND COD_CC = ?"_s,
            {company, codCc});
        if (!q.next())
            throw Error(u"Conta corrente não encontrada."_s);
        if (!db.scalar(u"SELECT 1 FROM TS_CHEQUE WHERE COD_EMP = ? AND DEP_COD_CC = ?"_s,
                       {company, codCc})
                 .isNull())
            throw Error(u"Conta corrente utilizada em cheques. Exclusão não permitida!"_s);
        if (!db.scalar(u"SELECT 1 FROM TS_SALDOBANCARIO WHERE COD_EMP = ? AND COD_CC = ?"_s,
                       {company, codCc})
                 .isNull())
            throw Error(u"Conta corrente possui saldo diário. Exclusão não permitida!"_s);
        db.write(u"DELETE FROM TS_CONTACORRENTE WHERE COD_EMP = ? AND COD_CC = ?"_s,
                 {company, codCc});
        tx.commit();
    });
}

} // namespace tarvo::treasury
