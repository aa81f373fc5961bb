/*
 * Loads and saves the sales message, its switch and the payment instructions as one object. The
 * save checks the right and the text widths first, then opens a transaction in which the object
 * replaces what is stored. An instruction's optional code decides its path: with a code it is
 * updated, without one it is inserted, and a stored code absent from the object is deleted.
 */
#include "admin/mensagem_comercial.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSet>
#include <QSqlQuery>

namespace tarvo::admin {

using namespace Qt::StringLiterals;

namespace {

// Gives -1 when the schema has no such table or column, which exigeCabe takes as "no limit".
int largura(const QString &tabela, const QString &coluna)
{
    const db::TableDef *t = db::findTable(tabela);
    const db::ColumnDef *c = t ? t->column(coluna) : nullptr;
    return c ? c->length : -1;
}

void exigeCabe(const QString &texto, const QString &tabela, const QString &coluna,
               const QString &campo)
{
    const int n = largura(tabela, coluna);
    if (n > 0 && texto.size() > n)
        throw Error(u"%1: o texto passa de %2 caracteres."_s.arg(campo).arg(n));
}

} // namespace

MensagemComercial LeMensagemComercial(db::Database &db, int empresa)
{
    MensagemComercial m;
    QSqlQuery p = db.exec(u"SELECT MEN_COM, HAB_INST_PGTO FROM VD_PARAMETRO"_s);
    // Without a parameter row the message stays empty and the switch off.
    if (p.next()) {
        m.mensagem = p.value(0).toString().trimmed();
        m.habilitaInstrucao = p.value(1).toInt() == 1;
    }
    QSqlQuery q = db.exec(u"SELECT COD_INST_PAGTO, DESCRICAO, PORCENTAGEM_REAJUSTE FROM"
                          " VD_INSTRUCAO_PGTO WHERE COD_EMP = ? ORDER BY COD_INST_PAGTO"_s,
                          {empresa});
    while (q.next())
        m.instrucoes.append({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2)});
    return m;
}

void GravaMensagemComercial(db::Database &db, int empresa, int usuario, const MensagemComercial &m)
{
    app::exigeDireitoRotina(db, empresa, usuario, u"Vendas"_s, u"Mensagem Comercial"_s,
                            app::Direito::Alterar);
    exigeCabe(m.mensagem, u"VD_PARAMETRO"_s, u"MEN_COM"_s, u"Mensagem Comercial"_s);
    for (const InstrucaoPagamento &i : m.instrucoes)
        exigeCabe(i.descricao.trimmed(), u"VD_INSTRUCAO_PGTO"_s, u"DESCRICAO"_s, u"Descrição"_s);
    // The block may run more than once, so the lists of kept and removed codes are built inside
    // it, afresh from the stored rows on each attempt.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        const QVariantList valores{m.mensagem.trimmed().toUpper(), m.habilitaInstrucao ? 1 : 0};
        // The parameters are not kept per company: the update has no WHERE, and a row is inserted
        // only when the update touched none.
        if (db.exec(u"UPDATE VD_PARAMETRO SET MEN_COM = ?, HAB_INST_PGTO = ?"_s, valores)
                .numRowsAffected() == 0)
            db.exec(u"INSERT INTO VD_PARAMETRO (MEN_COM, HAB_INST_PGTO) VALUES (?, ?)"_s, valores);
        // With 1, 2 and 3 stored and the object holding 1, 3 and one without a code, 2 is deleted,
        // 1 and 3 are updated and the last is inserted.
        QSet<int> mantidas;
        for (const InstrucaoPagamento &i : m.instrucoes)
            if (i.codigo)
                mantidas.insert(*i.codigo);
        QSqlQuery guardadas = db.exec(
            u"SELECT COD_INST_PAGTO FROM VD_INSTRUCAO_PGTO WHERE COD_EMP = ?"_s, {empresa});
        QList<int> removidas;
        while (guardadas.next())
            if (!mantidas.contains(guardadas.value(0).toInt()))
                removidas << guardadas.value(0).toInt();
        for (int cod : removidas)
            db.exec(u"DELETE FROM VD_INSTRUCAO_PGTO WHERE COD_EMP = ? AND COD_INST_PAGTO = ?"_s,
                    {empresa, cod});
        for (const InstrucaoPagamento &i : m.instrucoes) {
            // A percentage not typed is stored as null, not as 0.
            const QVariant porcentagem =
                i.porcentagem.isNull() ? QVariant(QMetaType(QMetaType::Double))
                                       : QVariant(ArredondaValor(i.porcentagem.toDouble(), 2));
            if (i.codigo) {
                db.exec(u"UPDATE VD_INSTRUCAO_PGTO SET DESCRICAO = ?, PORCENTAGEM_REAJUSTE = ?"
                        " WHERE COD_EMP = ? AND COD_INST_PAGTO = ?"_s,
                        {i.descricao.trimmed(), porcentagem, empresa, *i.codigo});
                continue;
            }
            // The number is asked for just before its own insert, so with two new instructions the
            // first is already stored when the second gets its code.
            const int cod = app::ProximoCodigo(db, u"COD_INST_PAGTO"_s, u"VD_INSTRUCAO_PGTO"_s);
            db.exec(u"INSERT INTO VD_INSTRUCAO_PGTO (COD_EMP, COD_INST_PAGTO, DESCRICAO,"
                    " PORCENTAGEM_REAJUSTE) VALUES (?, ?, ?, ?)"_s,
                    {empresa, cod, i.descricao.trimmed(), porcentagem});
        }
        tx.commit();
    });
}

} // namespace tarvo::admin
