/*
 * Lists a creditor's payable instalments, deletes a title while keeping a copy of it, marks an
 * instalment's boleto, and answers the small lookups around those tasks. Most statements address a
 * title by the four values that chave puts in a fixed order. The two writing operations run inside
 * a transaction under runWithRetries, so their bodies may be executed more than once and must
 * start from fresh state each time. Deletion turns on whether any instalment has a payment date,
 * which is also how the rest of this code tells paid from open.
 */
#include "payables/manutencao_titulo_pagar.h"

#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// Ends inside the WHERE so that an open or paid condition can be appended. It binds company,
// creditor and flag, in that order. The listing sorts by column position, so moving a column here
// changes the sort.
const char16_t kColunas[] =
    u"SELECT P.COD_FORN, T.COD_DIV, T.TITULO, P.BOLETO, T.TIPO_TITULO, T.DT_EMISSAO,"
    " T.VR_TOTAL, P.DT_PAGTO, P.DT_VENCTO, P.DT_VENCTO_ORIG, P.VR_PARCELA, P.VR_PAGO AS VLR_PAGO,"
    " P.PARCELA, P.OBS, T.DOC, T.ESPECIE, T.SERIE, T.CONTA_RESULTADO_RED, T.COD_CUSTOS, P.JUROS,"
    " P.DESCONTOS, T.COD_BARRAS"
    " FROM CP_PARCELAS P JOIN CP_TITULOS T ON T.COD_EMP = P.COD_EMPR AND T.COD_FORN = P.COD_FORN"
    " AND T.TITULO = P.COD_TITULO AND T.TIPO_TITULO = P.TIPO"
    " WHERE P.COD_EMPR = ? AND P.COD_FORN = ? AND T.FLAG = ?";

// A null SITUACAO is turned into a blank first; compared directly, null <> 'F' would not be true
// and the open instalment would vanish from the list.
const char16_t kAbertas[] = u" AND P.DT_PAGTO IS NULL AND COALESCE(T.SITUACAO, ' ') <> 'F'";
// Binds the first and last payment day, both included. No row can satisfy this and kAbertas
// together, since one needs a payment date and the other its absence.
const char16_t kPagas[] = u" AND P.DT_PAGTO BETWEEN ? AND ?";

const QString kSistema = u"Contas a Pagar"_s;

// The order company, creditor, title, type must match the question marks of every statement using
// it; values before or after the key are added around this list.
QVariantList chave(const ChaveTituloCP &t)
{
    return {t.empresa, t.fornecedor, t.titulo, t.tipo.trimmed()};
}

} // namespace

db::RowSet PRC_ERP_CONS_TIT_PAGAR(db::Database &db, const PRC_ERP_CONS_TIT_PAGAR_Args &a)
{
    const QString colunas = QString::fromUtf16(kColunas);
    const QVariantList credor{a.PCOD_EMP, a.PCOD_FORN, a.PFLAG.trimmed()};
    // Due date, title number and instalment number, by position. Positions also work for the union
    // below, where the ordering applies to the combined result.
    const QString ordem = u" ORDER BY 9, 3, 13"_s;
    QSqlQuery q;
    // 1 lists the paid, 2 paid and open together, any other value the open only. In the union the
    // creditor's three values are bound twice, with the dates between them. UNION ALL adds no
    // duplicates, as the two conditions exclude each other.
    if (a.PTIPO_PESQ == 1)
        q = db.exec(colunas + QString::fromUtf16(kPagas) + ordem, QVariantList(credor)
                                                                      << a.PDT_INI << a.PDT_FIM);
    else if (a.PTIPO_PESQ == 2)
        // Two arms, each served by the creditor's instalments index.
        q = db.exec(colunas + QString::fromUtf16(kPagas) + u" UNION ALL "_s + colunas +
                        QString::fromUtf16(kAbertas) + ordem,
                    QVariantList(credor) << a.PDT_INI << a.PDT_FIM << credor);
    else
        q = db.exec(colunas + QString::fromUtf16(kAbertas) + ordem, credor);
    return db::RowSet::fromQuery(q, 2);
}

// Looks for one unpaid instalment and reports true when there is none, so a title without any
// instalments also counts as settled.
bool TituloLiquidado(db::Database &db, const ChaveTituloCP &t)
{
    return db
        .scalar(u"SELECT 1 FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_FORN = ? AND"
                " COD_TITULO = ? AND TIPO = ? AND DT_PAGTO IS NULL"_s,
                chave(t))
        .isNull();
}

// True from the first paid instalment on: with one of three paid, this is true while
// TituloLiquidado is false. Without instalments it is false.
bool TituloTemParcelaPaga(db::Database &db, const ChaveTituloCP &t)
{
    return !db.scalar(u"SELECT 1 FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_FORN = ? AND"
                      " COD_TITULO = ? AND TIPO = ? AND DT_PAGTO IS NOT NULL"_s,
                      chave(t))
                .isNull();
}

QString MensagemExclusaoParcelasPagas()
{
    return u"Exclusão não permitida, parcelas pagas ou título liquidado !"_s;
}

// Checks the right, then in one transaction locks the title, refuses if something was paid, copies
// title and instalments to the _EXC tables and deletes them. Returns the sequence number that the
// copies share.
int ExcluiTituloPagar(db::Database &db, const ExclusaoTituloPagar &e)
{
    // Stands before the try, so an error raised here reaches the caller without the "Não foi
    // possível excluir" prefix.
    app::exigeDireitoRotina(db, e.chave.empresa, e.usuario, kSistema, u"Titulos"_s,
                            app::Direito::Excluir);
    const QString flag = e.despesa ? u"D"_s : u"F"_s;
    const QVariantList k = chave(e.chave);
    int seq = 0;
    bool pagas = false;
    try {
        db::runWithRetries(db, [&] {
            db::Transaction tx(db);
            // Reset on every attempt, so that a result left by an earlier try cannot decide the
            // outcome of the last one.
            pagas = false;
            // The title row is locked before the instalments are examined. The flag is part of the
            // search: a supplier's title asked for as an expense is not found and ends in the
            // error below.
            if (!db::lockRows(db,
                              u"SELECT TITULO FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ?"
                              " AND TITULO = ? AND TIPO_TITULO = ? AND FLAG = ?"_s,
                              QVariantList(k) << flag)
                     .next())
                throw Error(u"Título não encontrado!"_s);
            if (TituloTemParcelaPaga(db, e.chave)) {
                // Only noted here and raised after the catch: thrown at this point, the message
                // would be wrapped in the general failure text. Nothing has been written yet, so
                // leaving without a commit loses nothing.
                pagas = true;
                return;
            }
            // The number ties the title's copy to those of its instalments. In the copy below, it
            // is bound first, then the four values describing the deletion (branch, user, reason,
            // server time), and last the key and flag of the WHERE.
            seq = app::ProximoCodigo(db, u"SEQ"_s, u"CP_TITULOS_EXC"_s);
            // The copies by the whole key: another creditor's title of that number stays.
            db.exec(u"INSERT INTO CP_TITULOS_EXC (COD_EMP, SEQ, COD_FORN, TITULO, TIPO_TITULO,"
                    " COD_DIV, DT_EMISSAO, VR_TOTAL, OBS, FLAG, DOC, ESPECIE, SERIE,"
                    " CENTRO_CUSTOS, FPG, SITUACAO, USUARIO, DT_ALTERA, OPERACAO, COD_DIV_EXC,"
                    " USUARIO_EXC, MOTIVO_EXC, DATA_EXC)"
                    " SELECT COD_EMP, ?, COD_FORN, TITULO, TIPO_TITULO, COD_DIV, DT_EMISSAO,"
                    " VR_TOTAL, OBS, FLAG, DOC, ESPECIE, SERIE, CENTRO_CUSTOS, FPG, SITUACAO,"
                    " USUARIO, DT_ALTERA, OPERACAO, ?, ?, ?, ? FROM CP_TITULOS"
                    " WHERE COD_EMP = ? AND COD_FORN = ? AND TITULO = ? AND TIPO_TITULO = ?"
                    " AND FLAG = ?"_s,
                    QVariantList{seq, e.filial, e.nomeUsuario.trimmed(), e.motivo.trimmed(),
                                 db.serverDateTime()}
                        << k << flag);
            // Both copies are selected from the live rows, so they have to run before the deletes.
            db.exec(u"INSERT INTO CP_PARCELAS_EXC (COD_EMPR, SEQ, COD_FORN, COD_TITULO, TIPO,"
                    " PARCELA, VR_PARCELA, DT_VENCTO, DT_PAGTO, VR_PAGO, JUROS, DESCONTOS,"
                    " BOLETO, DT_VENCTO_ORIG)"
                    " SELECT COD_EMPR, ?, COD_FORN, COD_TITULO, TIPO, PARCELA, VR_PARCELA,"
                    " DT_VENCTO, DT_PAGTO, VR_PAGO, JUROS, DESCONTOS, BOLETO, DT_VENCTO_ORIG"
                    " FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_FORN = ? AND COD_TITULO = ?"
                    " AND TIPO = ?"_s,
                    QVariantList{seq} << k);
            // Removes the instalments by the title's whole key, without the flag, before the title
            // itself goes.
            db.exec(u"DELETE FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_FORN = ? AND"
                    " COD_TITULO = ? AND TIPO = ?"_s,
                    k);
            db.exec(u"DELETE FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ? AND TITULO = ?"
                    " AND TIPO_TITULO = ? AND FLAG = ?"_s,
                    QVariantList(k) << flag);
            // Copies and deletes become permanent together; a failure in any of them skips this
            // line.
            tx.commit();
        });
    } catch (const std::exception &ex) {
        // Every failure of the attempt, the missing title included, is reported with the title's
        // number first and its cause after a carriage return.
        throw Error(u"Não foi possível excluir o título "_s + QString::number(e.chave.titulo) +
                    u"\r"_s + errorMessage(ex));
    }
    if (pagas)
        throw Error(MensagemExclusaoParcelasPagas());
    return seq;
}

// Switches between "S" and "N", with a blank counting as "N". Any other mark, a lowercase "s"
// included, gives nullopt: there is no next mark for it.
std::optional<QString> ProximaMarcaBoleto(const QString &atual)
{
    const QString a = atual.trimmed();
    if (a == u"S"_s)
        return u"N"_s;
    if (a.isEmpty() || a == u"N"_s)
        return u"S"_s;
    return std::nullopt;
}

// Sets the mark on one instalment and, for titles whose TIPO_INCLUSAO is "0", repeats it on the
// CE_MOVIM row. That row has a single COBRANCA for the title, so it holds the mark of the
// instalment set last.
void MarcaBoletoParcela(db::Database &db, const MarcaBoletoParcela_Args &a)
{
    const QVariantList k = chave(a.chave);
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        db.exec(u"UPDATE CP_PARCELAS SET BOLETO = ? WHERE COD_EMPR = ? AND COD_FORN = ? AND"
                " COD_TITULO = ? AND TIPO = ? AND PARCELA = ?"_s,
                QVariantList{a.valor} << k << a.parcela);
        QSqlQuery t = db.exec(u"SELECT TIPO_INCLUSAO, COD_BARRAS FROM CP_TITULOS WHERE"
                              " COD_EMP = ? AND COD_FORN = ? AND TITULO = ? AND TIPO_TITULO = ?"_s,
                              k);
        // When the title is not found, or has another TIPO_INCLUSAO, the stock row is left alone
        // and the instalment's update is still committed.
        if (t.next() && t.value(0).toString().trimmed() == u"0"_s) {
            const QString barras = t.value(1).toString().trimmed();
            // The title's number serves as LANC here, and the branch is the one passed by the
            // caller, not read from the title.
            const QVariantList entrada{a.chave.empresa, a.chave.fornecedor, a.chave.titulo,
                                       a.filial};
            // Without a barcode on the title only the mark is written, so one already stored in
            // CE_MOVIM is not blanked.
            if (barras.isEmpty())
                db.exec(u"UPDATE CE_MOVIM SET COBRANCA = ? WHERE COD_EMP = ? AND COD_FORN = ?"
                        " AND LANC = ? AND COD_DIV = ?"_s,
                        QVariantList{a.valor} << entrada);
            else
                db.exec(u"UPDATE CE_MOVIM SET COBRANCA = ?, COD_BARRAS = ? WHERE COD_EMP = ?"
                        " AND COD_FORN = ? AND LANC = ? AND COD_DIV = ?"_s,
                        QVariantList{a.valor, barras} << entrada);
        }
        tx.commit();
    });
}

// Joins two groups: accounts without per-user control, open to everyone (a null setting counts as
// 'N'), and controlled ones linked to this user. With a code, both are narrowed to that account,
// so an empty result means the user may not see it or it does not exist.
db::RowSet ContasDespesaVisiveis(db::Database &db, int empresa, int usuario,
                                 std::optional<int> codigo)
{
    const QString umaConta = codigo ? u" AND C.COD_CONTA = ?"_s : QString();
    // The optional code appears in both halves of the union and is bound twice. For company 1,
    // user 7 and account 30 the values are 1, 30, 1, 7, 30; without an account, 1, 1, 7.
    QVariantList valores{empresa};
    if (codigo)
        valores << *codigo;
    valores << empresa << usuario;
    if (codigo)
        valores << *codigo;
    QSqlQuery q = db.exec(
        u"SELECT C.COD_CONTA, C.DESCRICAO FROM CP_CONTASDESP C WHERE C.COD_EMP = ?"
        " AND COALESCE(C.HAB_VISUL_POR_USUARIO, 'N') <> 'S'"_s +
            umaConta +
            u" UNION SELECT C.COD_CONTA, C.DESCRICAO FROM CP_CONTASDESP C JOIN"
            " CP_CONTASDESP_USUARIOS L ON L.COD_EMP = C.COD_EMP AND L.COD_CONTA = C.COD_CONTA"
            " WHERE C.COD_EMP = ? AND L.COD_USER = ? AND C.HAB_VISUL_POR_USUARIO = 'S'"_s +
            umaConta + u" ORDER BY 2, 1"_s,
        valores);
    return db::RowSet::fromQuery(q, 2);
}

bool PermiteTitulosFornecedor(db::Database &db, int empresa, int usuario)
{
    return app::UsuarioTemRotina(db, empresa, usuario,
                                 {kSistema, kMenuTitulosFornecedor, kItemTitulosFornecedor});
}

// Searches CE_MOVIM for an entry numbered like the title from the same creditor, in any branch. A
// value returned therefore equals the title's number; what matters is whether there is one.
std::optional<int> EntradaDoTitulo(db::Database &db, int empresa, int credor, int titulo)
{
    const QVariant lanc = db.scalar(u"SELECT LANC FROM CE_MOVIM WHERE COD_EMP = ? AND LANC = ? AND"
                                    " COD_FORN = ? LIMIT 1"_s,
                                    {empresa, titulo, credor});
    if (lanc.isNull())
        return std::nullopt;
    return lanc.toInt();
}

// The two statements differ only in the column compared, DOC or TITULO, so one list of values fits
// both. The title's type is not a filter, so a number may bring back instalments of several
// titles, sorted by title and instalment.
db::RowSet PesquisaTituloPorNumero(db::Database &db, int empresa, int credor, const QString &flag,
                                   bool porDocumento, int numero)
{
    QSqlQuery q = db.exec(
        porDocumento
            ? u"SELECT P.COD_FORN, T.TITULO, P.PARCELA, P.DT_PAGTO FROM CP_TITULOS T JOIN"
              " CP_PARCELAS P ON P.COD_EMPR = T.COD_EMP AND P.COD_FORN = T.COD_FORN AND"
              " P.COD_TITULO = T.TITULO AND P.TIPO = T.TIPO_TITULO WHERE T.COD_EMP = ? AND"
              " T.COD_FORN = ? AND T.FLAG = ? AND T.DOC = ? ORDER BY T.TITULO, P.PARCELA"_s
            : u"SELECT P.COD_FORN, T.TITULO, P.PARCELA, P.DT_PAGTO FROM CP_TITULOS T JOIN"
              " CP_PARCELAS P ON P.COD_EMPR = T.COD_EMP AND P.COD_FORN = T.COD_FORN AND"
              " P.COD_TITULO = T.TITULO AND P.TIPO = T.TIPO_TITULO WHERE T.COD_EMP = ? AND"
              " T.COD_FORN = ? AND T.FLAG = ? AND T.TITULO = ? ORDER BY T.TITULO, P.PARCELA"_s,
        {empresa, credor, flag.trimmed(), numero});
    return db::RowSet::fromQuery(q, 2);
}

} // namespace tarvo::payables
