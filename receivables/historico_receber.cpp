/*
 * Copies a title and its instalments into the deletion history and builds the queries that browse
 * that history and the reversed settlements. Both copy routines need the same PSEQ, since the key
 * plus SEQ is what ties instalments to their deleted title. The copies are written at once, while
 * the searches execute nothing and hand back SQL with its parameters. Placeholders are positional,
 * so a parameter list must follow the question marks of its statement.
 */
#include "receivables/historico_receber.h"

#include "framework/db/counters.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"
#include "framework/db/server_clock.h"

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// Serves as both the target list and the SELECT list of one INSERT, which keeps the columns
// aligned; a column added here must exist in CR_TITULO and CR_TITULO_EXC.
const QString kColunasTitulo =
    u"COD_CLI, DATA, VALOR, COD_PAGTO, COD_PORT, CONTA, MULTA, MORA, NF, BOLETO, SITUACAO,"
    " USUARIO, DT_ALTERA, OBS, USUARIO_INC, DT_INC, OPERACAO"_s;
// PARCELA is absent because the statement names it itself, as part of the key.
const QString kColunasParcela =
    u"VR_PAR, DT_VECTO, DESCONTO, JUROS, DT_PAGTO, VR_PAGO, SITUACAO, BOLID, DT_VECTO_ORIG,"
    " VR_CUSEMIBOL, TIPOLIQ, VR_SALDO, DT_VENCTO_TRANSP, PARC_TRANSP, BANCOB, CARCOB, OCO_REG,"
    " DT_OCO_REG, DT_OCO_RET, OCO_RET, DT_CMP_CAR, DT_GER_ARQ_REM"_s;

// Key values in the order of the WHERE clauses of both copies; a template because the two argument
// structs are unrelated types that share these field names.
template <typename Args>
QVariantList chave(const Args &args)
{
    return {args.PCOD_EMP, args.PCOD_DIV, args.PTITULO, args.PTIPO, args.PSERIE};
}

} // namespace

// SP_ERP_INSERE_TITULO_EXC_CR: the title's row copied with its deletion number, user, the
// server's time and the reason.
void SP_ERP_INSERE_TITULO_EXC_CR(db::Database &db, const SP_ERP_INSERE_TITULO_EXC_CR_Args &args)
{
    db::Transaction tx(db);
    // SEQ, user, time and reason fill the SELECT list, then the key fills the WHERE. The title
    // must still be in CR_TITULO: a key that matches no row copies nothing and is no SQL error.
    QVariantList params{args.PSEQ, args.PUSUARIO, db::DataHoraServidor(db), args.PMOTIVO};
    params += chave(args);
    db.exec(u"INSERT INTO CR_TITULO_EXC (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, SEQ, "_s +
                      kColunasTitulo +
                      u", USUARIO_EXC, DATA_EXC, MOTIVO_EXC) SELECT COD_EMP, COD_DIV, TITULO,"
                      " TIPO, SERIE, ?, "_s +
                      kColunasTitulo +
                      u", ?, ?, ? FROM CR_TITULO WHERE COD_EMP = ? AND COD_DIV = ? AND"
                      " TITULO = ? AND TIPO = ? AND SERIE = ?"_s,
                  params);
    tx.commit();
}


// SP_ERP_INSERE_PARCELA_EXC_CR: every instalment of the title, under the same number.
void SP_ERP_INSERE_PARCELA_EXC_CR(db::Database &db, const SP_ERP_INSERE_PARCELA_EXC_CR_Args &args)
{
    db::Transaction tx(db);
    QVariantList params{args.PSEQ};
    params += chave(args);
    db.exec(u"INSERT INTO CR_PARCELAS_EXC (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, SEQ,"
                  " PARCELA, "_s +
                      kColunasParcela +
                      u") SELECT COD_EMP, COD_DIV, TITULO, TIPO, SERIE, ?, PARCELA, "_s +
                      kColunasParcela +
                      u" FROM CR_PARCELAS WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ? AND"
                      " TIPO = ? AND SERIE = ?"_s,
                  params);
    tx.commit();
}

namespace {

QDateTime dia(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

} // namespace

int ProximaSeqTituloExc(db::Database &db)
{
    // COALESCE turns the NULL of an empty history into 0, so the counter gets a usable floor.
    const qint64 maior =
        db.scalar(u"SELECT COALESCE(MAX(SEQ), 0) FROM CR_TITULO_EXC"_s).toLongLong();
    return static_cast<int>(db::nextCounterValue(db, u"CR_TITULO_EXC"_s, QString(), maior));
}

ComandoHistorico PesquisaTitulosExc(const db::Database &db, const FiltroTitulosExc &f)
{
    ComandoHistorico c;
    // Left joins keep a deleted title in the list even when its customer, division or payment
    // terms no longer exist.
    c.sql = u"SELECT E.*, C.NOME_FANTASIA AS NOME_CLI, D.RAZAO_SOCIAL, G.DESCRICAO AS DESC_CPG"
            " FROM CR_TITULO_EXC E"
            " LEFT JOIN TCLIENTES C ON "_s +
            db::customerCompany(db, u"C"_s) +
            u" = E.COD_EMP AND C.COD_CLI = E.COD_CLI"
            " LEFT JOIN TDIVISAO D ON D.COD_EMP = E.COD_EMP AND D.COD_DIV = E.COD_DIV"
            " LEFT JOIN TCPG G ON G.COD_EMP = E.COD_EMP AND G.COD_PAGTO = E.COD_PAGTO"
            " WHERE E.COD_EMP = ?"_s;
    c.params << f.empresa;
    if (!f.todos) {
        const QString texto = f.texto.trimmed();
        if (f.opcao == 2) {
            c.sql += u" AND E.DATA_EXC >= ? AND E.DATA_EXC < ?"_s;
            // Half-open range: a period of 1 to 31 March becomes >= 1 March 00:00 and < 1 April
            // 00:00, so a deletion at 18:30 on the 31st is still found.
            c.params << dia(f.inicio) << dia(f.fim.addDays(1));
        } else {
            // The title number is cast to text so that a partial number can be matched; options
            // other than 0 and 2 search the name.
            const QString coluna = f.opcao == 0 ? u"CAST(E.TITULO AS VARCHAR(20))"_s
                                                : u"C.NOME_FANTASIA"_s;
            if (f.semelhanca) {
                c.sql += u" AND UPPER("_s + coluna + u")"_s + db::likeOperator();
                c.params << db::likeContains(texto.toUpper());
            } else if (f.opcao == 0) {
                bool ok = false;
                const int titulo = texto.toInt(&ok);
                c.sql += u" AND E.TITULO = ?"_s;
                // Text that is not a number is bound as -1, so the query stays valid and looks for
                // title -1 instead of failing.
                c.params << (ok ? titulo : -1);
            } else {
                c.sql += u" AND C.NOME_FANTASIA = ?"_s;
                c.params << texto;
            }
        }
    }
    c.sql += u" ORDER BY E.DATA, E.TITULO, E.SEQ"_s;
    return c;
}

ComandoHistorico ParcelasTituloExc(int empresa, int filial, int titulo, const QString &tipo,
                                   const QString &serie, int seq)
{
    // SEQ is part of the filter because one title key can have several deleted copies. The branch
    // is bound fourth, unlike its place in the signature.
    return {u"SELECT P.*, B.SEUNUMERO FROM CR_PARCELAS_EXC P"
            " LEFT JOIN CB_BOLETOCOBRANCA B ON B.COD_EMP = P.COD_EMP AND B.NOSSONUMERO = P.BOLID"
            " WHERE P.COD_EMP = ? AND P.TITULO = ? AND P.TIPO = ? AND P.COD_DIV = ? AND"
            " P.SERIE = ? AND P.SEQ = ? ORDER BY P.PARCELA"_s,
            {empresa, titulo, tipo, filial, serie, seq}};
}

ComandoHistorico PesquisaEstornosBaixa(int empresa, const QDate &inicio, const QDate &fim)
{
    return {u"SELECT * FROM CR_TITULO_CANC_BX WHERE COD_EMP = ? AND DATA >= ? AND DATA < ?"
            " ORDER BY ID_CANC_BX"_s,
            {empresa, dia(inicio), dia(fim.addDays(1))}};
}

ComandoHistorico ParcelasEstornadas(int empresa, int idCancBx)
{
    // The reversal number is bound before the company here and in the two queries below; both are
    // ints, so a swap would compile unnoticed.
    return {u"SELECT * FROM CR_PARCELAS_CANC_BX WHERE ID_CANC_BX = ? AND COD_EMP = ?"
            " ORDER BY TITULO, PARCELA"_s,
            {idCancBx, empresa}};
}

ComandoHistorico RecebimentosParcelasEstornados(int empresa, int idCancBx)
{
    return {u"SELECT * FROM CR_RECEBIMENTO_PARCELAS_CANC_BX WHERE ID_CANC_BX = ? AND"
            " COD_EMP = ? ORDER BY LOTE, PARCELA"_s,
            {idCancBx, empresa}};
}

ComandoHistorico RecebimentosPagamentoEstornados(int empresa, int idCancBx)
{
    return {u"SELECT * FROM CR_RECEBIMENTO_PAGTO_CANC_BX WHERE ID_CANC_BX = ? AND COD_EMP = ?"
            " ORDER BY SEQ"_s,
            {idCancBx, empresa}};
}

} // namespace tarvo::receivables
