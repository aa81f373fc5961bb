/*
 * Validates, saves and deletes cash events in CX_CONTAS, identified by company, branch and code.
 * GravaEventoCaixa calls RecusaEventoCaixa first and throws its message before opening a
 * transaction. Saving and deleting then lock the row through imagemEvento, whose text serves both
 * as an existence test and as the content for the audit log. The log calls come before the commit,
 * within the transaction of the change they record.
 */
#include "treasury/evento_caixa.h"

#include "framework/app/audit_log.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::treasury {

namespace {

using namespace Qt::StringLiterals;

// Shared by the save and delete log calls, so both are filed under the same routine and table.
const QString kRotina = u"UF_frmCXPlanodeContas"_s;
const QString kTabela = u"CX_CONTAS"_s;

// Locks the row and writes it as "COLUMN: value|" for each column, for example "COD_CTA:
// 12|DESCRICAO: |". A null and an empty text look alike. An empty result means that the row does
// not exist, so call it inside a transaction and before changing the row.
QString imagemEvento(db::Database &db, int company, int codFil, const QString &codCta)
{
    QSqlQuery q = db::lockRows(db,
                               u"SELECT * FROM CX_CONTAS WHERE COD_EMP = ? AND COD_FIL = ? AND"
                               " COD_CTA = ?"_s,
                               {company, codFil, codCta});
    if (!q.next())
        return {};
    QString image;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) {
        const QVariant v = q.value(i);
        image += r.fieldName(i).toUpper() + u": "_s + (v.isNull() ? QString() : v.toString())
                 + u"|"_s;
    }
    return image;
}

} // namespace

QString RecusaEventoCaixa(db::Database &db, const EventoCaixa &e)
{
    // The texts are references into the event, valid only during this call. A text of exactly the
    // maximum length passes: 40 characters of description are accepted, 41 refused. The first
    // field that is too long gives the message.
    const struct {
        const QString &texto;
        const char16_t *rotulo;
        int largura;
    } campos[] = {{e.codCta, u"Código", 10},
                  {e.descricao, u"Descrição", 40},
                  {e.historicoPadrao, u"Histórico Padrão", 100}};
    for (const auto &c : campos) {
        if (c.texto.size() > c.largura)
            return u"O campo %1 aceita no máximo %2 caracteres."_s.arg(
                QString::fromUtf16(c.rotulo), QString::number(c.largura));
    }
    // The comparison is exact, so lower case and empty values are refused.
    if (e.debCred != u"D"_s && e.debCred != u"C"_s)
        return u"Tipo deve ser preenchido(a) !"_s;
    // The group list follows the event's branch: a group of another branch is never stored.
    if (!e.codGrupo.isNull()
        && db.scalar(u"SELECT COD_GRUPO FROM CX_GRUPO WHERE COD_EMP = ? AND COD_FIL = ? AND"
                     " COD_GRUPO = ?"_s,
                     {e.codEmp, e.codFil, e.codGrupo})
               .isNull())
        return u"O grupo %1 não pertence à filial %2!"_s.arg(e.codGrupo.toString())
            .arg(e.codFil);
    return {};
}

void GravaEventoCaixa(db::Database &db, const EventoCaixa &e, bool novo, const QString &usuario)
{
    if (const QString recusa = RecusaEventoCaixa(db, e); !recusa.isEmpty())
        throw Error(recusa);
    // The transaction, the locking read and the writes are all inside the lambda, so a repeated
    // attempt starts again with a fresh image of the row.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        const QString antes = imagemEvento(db, e.codEmp, e.codFil, e.codCta);
        if (novo) {
            // A non-empty image means the code is taken in this branch. The exception leaves
            // before the insert and the commit.
            if (!antes.isEmpty())
                throw Error(u"Evento %1 já cadastrado na filial %2!"_s.arg(e.codCta).arg(e.codFil));
            db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, DESCRICAO, DEB_CRED,"
                    " COD_GRUPO, HISTORICO_PADRAO) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                    {e.codEmp, e.codFil, e.codCta, e.descricao, e.debCred, e.codGrupo,
                     e.historicoPadrao});
        } else {
            // The company, branch and code only select the row; a save never changes them.
            db.exec(u"UPDATE CX_CONTAS SET DESCRICAO = ?, DEB_CRED = ?, COD_GRUPO = ?,"
                    " HISTORICO_PADRAO = ? WHERE COD_EMP = ? AND COD_FIL = ? AND COD_CTA = ?"_s,
                    {e.descricao, e.debCred, e.codGrupo, e.historicoPadrao, e.codEmp, e.codFil,
                     e.codCta});
            // The row is read again after the update, so the second image holds what the table now
            // contains.
            app::GravaLogTabelaObrigatorio(db, kRotina, kTabela, usuario, u"SALVAR"_s,
                                           db::DataHoraServidor(db), antes,
                                           imagemEvento(db, e.codEmp, e.codFil, e.codCta));
        }
        tx.commit();
    });
}

void ExcluiEventoCaixa(db::Database &db, int company, int codFil, const QString &codCta,
                       const QString &usuario)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Taken before the delete, as afterwards there would be no row left to describe.
        const QString imagem = imagemEvento(db, company, codFil, codCta);
        db.exec(u"DELETE FROM CX_CONTAS WHERE COD_EMP = ? AND COD_FIL = ? AND COD_CTA = ?"_s,
                {company, codFil, codCta});
        app::GravaLogTabelaObrigatorio(db, kRotina, kTabela, usuario, u"EXCLUIR"_s,
                                       db::DataHoraServidor(db), QString(), imagem);
        tx.commit();
    });
}

} // namespace tarvo::treasury
