/*
 * Saves and deletes three kinds of cash-book register row and builds the refusal texts shown for
 * bad input. Each save or delete runs in one transaction inside runWithRetries: it takes a locked
 * text image of the row, writes, hands the images to the audit log where one is due, and commits.
 * A refusal found inside that block is thrown as Error before the commit is reached. The block may
 * run more than once, so whatever it decides on is read again inside it. The images also serve as
 * an existence test, since an empty one means no row.
 */
#include "treasury/registros_caixa.h"

#include "framework/app/audit_log.h"
#include "framework/core/errors.h"
#include "framework/db/counters.h"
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

// Every column of the row, locked for the change it is taken for; empty when there is none.
QString imagemLinha(db::Database &db, const QString &sql, const QVariantList &params)
{
    // The caller must already have a transaction open, because the lock has to last until its
    // write and commit.
    QSqlQuery q = db::lockRows(db, sql, params);
    if (!q.next())
        return {};
    // One row gives text such as "COD_EMP: 1|COD_FIL: 2|DESCRICAO: |". Any row adds at least its
    // column names, so callers can take an empty result as "no such row". A NULL column and an
    // empty one look the same here.
    QString image;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) {
        const QVariant v = q.value(i);
        image += r.fieldName(i).toUpper() + u": "_s + (v.isNull() ? QString() : v.toString())
                 + u"|"_s;
    }
    return image;
}

// The time comes from the database server, so entries from different workstations share one clock.
// A delete passes an empty antes and the removed row's image as depois; a change passes both.
void audita(db::Database &db, const QString &rotina, const QString &tabela,
            const QString &usuario, const QString &acao, const QString &antes,
            const QString &depois)
{
    app::GravaLogTabelaObrigatorio(db, rotina, tabela, usuario, acao, db::DataHoraServidor(db),
                                   antes, depois);
}

// Selecting every column lets a column added to the table appear in the audit images with no
// change here. The parameters are bound by position: company, branch, then group code.
const QString kGrupo =
    u"SELECT * FROM CX_GRUPO WHERE COD_EMP = ? AND COD_FIL = ? AND COD_GRUPO = ?"_s;
const QString kParametros = u"SELECT * FROM CX_PARAMETROS WHERE COD_EMP = ? AND COD_FIL = ?"_s;

// The limit is inclusive: with largura 30, a text of 30 passes and one of 31 is refused. size()
// counts UTF-16 units, so an accented letter in composed form counts as one.
QString recusaLargura(const QString &texto, const QString &rotulo, int largura)
{
    if (texto.size() > largura)
        return u"O campo %1 aceita no máximo %2 caracteres."_s.arg(rotulo).arg(largura);
    return {};
}

// COD_CTA is both the column read and the one matched, so a row that is found cannot give NULL,
// and a null scalar means there is no such event in this company and branch.
bool eventoDaFilial(db::Database &db, int company, int codFil, const QString &codCta)
{
    return !db.scalar(u"SELECT COD_CTA FROM CX_CONTAS WHERE COD_EMP = ? AND COD_FIL = ? AND"
                      " COD_CTA = ?"_s,
                      {company, codFil, codCta})
                .isNull();
}

} // namespace

// Needs no database, so it can run before a transaction is opened. The checks go in order and stop
// at the first failure; the number check relies on the code having been found non-blank just
// before.
QString RecusaGrupoCaixa(const GrupoCaixa &g)
{
    if (g.codGrupo.isNull() || g.codGrupo.toString().trimmed().isEmpty())
        return u"Código deve ser preenchido(a) !"_s;
    // toInt reports through the flag whether the whole text is an int: "12" passes, while "12a",
    // "1.5" and "3000000000", which overflows, are refused.
    bool numero = false;
    g.codGrupo.toString().toInt(&numero);
    if (!numero)
        return u"O campo Código aceita apenas números."_s;
    if (g.descricao.trimmed().isEmpty())
        return u"Descrição deve ser preenchido(a) !"_s;
    // The width is measured on the untrimmed text because GravaGrupoCaixa stores it untrimmed.
    if (QString r = recusaLargura(g.descricao, u"Descrição"_s, 30); !r.isEmpty())
        return r;
    if (g.tipo < 0 || g.tipo > 2)
        return u"Tipo deve ser preenchido(a) !"_s;
    return {};
}

// The field checks depend only on the argument, so they run once, outside the retry block. Whether
// the key is taken depends on the table and is looked up again on each attempt.
void GravaGrupoCaixa(db::Database &db, const GrupoCaixa &g, bool novo, const QString &usuario)
{
    if (const QString recusa = RecusaGrupoCaixa(g); !recusa.isEmpty())
        throw Error(recusa);
    // The conversion cannot fail here, since RecusaGrupoCaixa has already refused a code that is
    // not an int.
    const int cod = g.codGrupo.toInt();
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        const QString antes = imagemLinha(db, kGrupo, {g.codEmp, g.codFil, cod});
        if (novo) {
            if (!antes.isEmpty())
                throw Error(u"Grupo %1 já cadastrado na filial %2!"_s.arg(cod).arg(g.codFil));
            db.write(u"INSERT INTO CX_GRUPO (COD_EMP, COD_FIL, COD_GRUPO, DESCRICAO, TIPO)"
                     " VALUES (?, ?, ?, ?, ?)"_s,
                     {g.codEmp, g.codFil, cod, g.descricao, g.tipo});
        } else {
            db.write(u"UPDATE CX_GRUPO SET DESCRICAO = ?, TIPO = ? WHERE COD_EMP = ? AND"
                     " COD_FIL = ? AND COD_GRUPO = ?"_s,
                     {g.descricao, g.tipo, g.codEmp, g.codFil, cod});
            // The second image is read after the UPDATE in the same transaction, so it shows the
            // row as the database holds it, including columns this save does not set.
            audita(db, u"UF_frmCXGrupo"_s, u"CX_GRUPO"_s, usuario, u"SALVAR"_s, antes,
                   imagemLinha(db, kGrupo, {g.codEmp, g.codFil, cod}));
        }
        tx.commit();
    });
}

void ExcluiGrupoCaixa(db::Database &db, int company, int codFil, int codGrupo,
                      const QString &usuario)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // The image has to be taken before the DELETE; afterwards there would be nothing left to
        // log.
        const QString imagem = imagemLinha(db, kGrupo, {company, codFil, codGrupo});
        db.write(u"DELETE FROM CX_GRUPO WHERE COD_EMP = ? AND COD_FIL = ? AND COD_GRUPO = ?"_s,
                 {company, codFil, codGrupo});
        audita(db, u"UF_frmCXGrupo"_s, u"CX_GRUPO"_s, usuario, u"EXCLUIR"_s, QString(), imagem);
        tx.commit();
    });
}

// The branch number is looked up as COD_DIV. It is padded to at least three digits and never cut:
// 7 gives "007-" and 1234 gives "1234-", each followed by the trimmed name. With no matching row
// the name part stays empty.
QString NomeFilialCaixa(db::Database &db, int company, int codFil)
{
    const QVariant nome = db.scalar(
        u"SELECT NOME_FANTASIA FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
        {company, codFil});
    return QString::number(codFil).rightJustified(3, u'0') + u"-"_s + nome.toString().trimmed();
}

// Reads the database but takes no lock itself, so its answer holds for a save only when
// GravaParametrosCaixa calls it inside its transaction.
QString RecusaParametrosCaixa(db::Database &db, const ParametrosFilialCaixa &p, bool novo)
{
    // The members are references into p, so the table copies no account and must not outlive this
    // call. Its order decides which account is reported first when both are wrong.
    const struct {
        const QString &conta;
        const char16_t *rotulo;
    } contas[] = {{p.codCtaLiqRec, u"Cta. Liq. Recebto."}, {p.codCtaLiqPag, u"Cta. Liq. Pagto."}};
    for (const auto &c : contas) {
        const QString rotulo = QString::fromUtf16(c.rotulo);
        if (c.conta.trimmed().isEmpty())
            return rotulo + u" deve ser preenchido(a) !"_s;
        // The lists offer only the branch's events: nothing else is stored.
        if (!eventoDaFilial(db, p.codEmp, p.codFil, c.conta.trimmed()))
            return u"O evento %1 (%2) não pertence à filial %3!"_s.arg(c.conta.trimmed(), rotulo)
                .arg(p.codFil);
    }
    if (p.habLancPartidaDobrada != u"S"_s && p.habLancPartidaDobrada != u"N"_s)
        return u"Habilita Lançamento de Partida-Dobrada deve ser preenchido(a) !"_s;
    if (p.dtIntegracao != 0 && p.dtIntegracao != 1)
        return u"Data da Integração deve ser preenchido(a) !"_s;
    // Only a new row is tested; for a change, the existing row is the one being changed.
    if (novo && !db.scalar(kParametros, {p.codEmp, p.codFil}).isNull())
        return u"Já existe um parâmetro cadastrado para a filial "_s
               + NomeFilialCaixa(db, p.codEmp, p.codFil) + u". Operação cancelada"_s;
    return {};
}

// Unlike the group save, the whole check sits inside the retry block, because it depends on table
// contents that may differ between attempts.
void GravaParametrosCaixa(db::Database &db, const ParametrosFilialCaixa &p, bool novo,
                          const QString &usuario)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        const QString antes = imagemLinha(db, kParametros, {p.codEmp, p.codFil});
        // Checked again under the row's lock: a row saved meanwhile is found here.
        if (const QString recusa = RecusaParametrosCaixa(db, p, novo); !recusa.isEmpty())
            throw Error(recusa);
        // Trimmed the same way as in RecusaParametrosCaixa, so the code stored is exactly the one
        // that was looked up.
        const QString rec = p.codCtaLiqRec.trimmed();
        const QString pag = p.codCtaLiqPag.trimmed();
        if (novo) {
            db.write(u"INSERT INTO CX_PARAMETROS (COD_EMP, COD_FIL, COD_CTA_LIQREC,"
                     " COD_CTA_LIQPAG, HAB_LANCPARTIDADOBRADA, DT_INTEGRACAO) VALUES (?, ?, ?, ?,"
                     " ?, ?)"_s,
                     {p.codEmp, p.codFil, rec, pag, p.habLancPartidaDobrada, p.dtIntegracao});
        } else {
            db.write(u"UPDATE CX_PARAMETROS SET COD_CTA_LIQREC = ?, COD_CTA_LIQPAG = ?,"
                     " HAB_LANCPARTIDADOBRADA = ?, DT_INTEGRACAO = ? WHERE COD_EMP = ? AND"
                     " COD_FIL = ?"_s,
                     {rec, pag, p.habLancPartidaDobrada, p.dtIntegracao, p.codEmp, p.codFil});
            audita(db, u"UF_frmCXParametros"_s, u"CX_PARAMETROS"_s, usuario, u"SALVAR"_s, antes,
                   imagemLinha(db, kParametros, {p.codEmp, p.codFil}));
        }
        tx.commit();
    });
}

void ExcluiParametrosCaixa(db::Database &db, int company, int codFil, const QString &usuario)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Read before the DELETE, as this text is all the audit entry keeps of the row.
        const QString imagem = imagemLinha(db, kParametros, {company, codFil});
        db.write(u"DELETE FROM CX_PARAMETROS WHERE COD_EMP = ? AND COD_FIL = ?"_s,
                 {company, codFil});
        audita(db, u"UF_frmCXParametros"_s, u"CX_PARAMETROS"_s, usuario, u"EXCLUIR"_s,
               QString(), imagem);
        tx.commit();
    });
}

// The order of steps matters: the holder check, then the counter, then the duplicate search, then
// the write. Searching before the counter's lock would let two simultaneous saves both find no
// duplicate and both write.
int GravaParametroLancamentoCaixa(db::Database &db, const ParametroLancamentoCaixa &p,
                                  const QString &usuario)
{
    const QString sql = u"SELECT * FROM CX_PARAMLANCTO WHERE COD_EMP = ? AND COD_PARAM = ?"_s;
    // Declared outside the block so it can be returned after the commit; each attempt assigns it
    // afresh.
    int codParam = 0;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // The trimmed type is used for both the duplicate search and the write, so "NF" and "NF "
        // count as one type.
        const QString tipo = p.tipoDocto.trimmed();
        // The holder list follows the row's branch: another branch's holder is never stored.
        if (db.scalar(u"SELECT COD_PORT FROM CX_PORTADOR WHERE COD_EMP = ? AND COD_FIL = ? AND"
                      " COD_PORT = ?"_s,
                      {p.codEmp, p.codFil, p.codPort})
                .isNull())
            throw Error(u"O portador %1 não pertence à filial %2!"_s.arg(p.codPort).arg(p.codFil));
        // The counter's lock keeps two saves of one company in turn.
        const qint64 proximo = db::nextCounterValue(
            db, u"CX_PARAMLANCTO"_s, QString::number(p.codEmp),
            db.scalar(u"SELECT MAX(COD_PARAM) FROM CX_PARAMLANCTO WHERE COD_EMP = ?"_s, {p.codEmp})
                .toLongLong());
        // A change leaves its own row out: saving row 7 with its key unchanged searches for
        // COD_PARAM <> 7 and finds nothing. A new row has no number yet, so -1 stands in and
        // excludes no numbered row.
        const QVariant outro = db.scalar(
            u"SELECT COD_PARAM FROM CX_PARAMLANCTO WHERE COD_EMP = ? AND COD_FIL = ? AND"
            " TIPO_DOCTO = ? AND COD_FPG = ? AND COD_PARAM <> ?"_s,
            {p.codEmp, p.codFil, tipo, p.codFpg, p.codParam.value_or(-1)});
        if (!outro.isNull())
            throw Error(u"Já existe uma parametrização de lançamento para este tipo de documento,"
                        " filial e forma de pagamento. Operação cancelada"_s);
        if (p.codParam) {
            codParam = *p.codParam;
            const QString antes = imagemLinha(db, sql, {p.codEmp, codParam});
            db.write(u"UPDATE CX_PARAMLANCTO SET COD_FIL = ?, TIPO_DOCTO = ?, COD_FPG = ?,"
                     " COD_PORT = ?, DESCRICAO = ? WHERE COD_EMP = ? AND COD_PARAM = ?"_s,
                     {p.codFil, tipo, p.codFpg, p.codPort, p.descricao, p.codEmp, codParam});
            audita(db, u"UF_frmCXParamLancamento"_s, u"CX_PARAMLANCTO"_s, usuario, u"SALVAR"_s,
                   antes, imagemLinha(db, sql, {p.codEmp, codParam}));
        } else {
            codParam = int(proximo);
            db.write(u"INSERT INTO CX_PARAMLANCTO (COD_EMP, COD_PARAM, COD_FIL, TIPO_DOCTO, COD_FPG,"
                     " COD_PORT, DESCRICAO) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                     {p.codEmp, codParam, p.codFil, tipo, p.codFpg, p.codPort, p.descricao});
        }
        tx.commit();
    });
    return codParam;
}

// The key is company and number without the branch, because COD_PARAM is numbered per company.
void ExcluiParametroLancamentoCaixa(db::Database &db, int company, int codParam,
                                    const QString &usuario)
{
    const QString sql = u"SELECT * FROM CX_PARAMLANCTO WHERE COD_EMP = ? AND COD_PARAM = ?"_s;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        const QString imagem = imagemLinha(db, sql, {company, codParam});
        db.write(u"DELETE FROM CX_PARAMLANCTO WHERE COD_EMP = ? AND COD_PARAM = ?"_s,
                 {company, codParam});
        audita(db, u"UF_frmCXParamLancamento"_s, u"CX_PARAMLANCTO"_s, usuario, u"EXCLUIR"_s,
               QString(), imagem);
        tx.commit();
    });
}

} // namespace tarvo::treasury
