/*
 * Keeps off-list discount releases as rows of VD_LIB_DESC_FORA_LISTA and moves them from pending
 * to reserved to used. A row is pending while COD_USER_USO is NULL and its expiry has not passed;
 * RESERVA is 0 when free and otherwise holds the reservation number. Recording, removing and
 * renewing a token first lock a counter key for the customer, while reserving and using rely on
 * conditional updates and their row counts. The two PRC_ functions at the end map numeric or
 * letter modes onto these operations inside a transaction of their own.
 */
#include "sales/liberacao_desconto_lista.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/password_hash.h"
#include "framework/core/rounding.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

#include <sodium.h>

namespace tarvo::sales {

namespace {

QString texto(const char *t)
{
    return QString::fromUtf8(t);
}

// Expiry is judged by the database server's date, so a workstation with a wrong clock cannot
// prolong or shorten a release. Comparisons use >=, so a release still counts on its expiry day.
QDate hoje(db::Database &db)
{
    return db.serverDateTime().date();
}

// The dot keeps pairs apart: company 1 with customer 23 gives "1.23", company 12 with customer 3
// gives "12.3". It also separates these lock keys from the bare company key that numbers the
// releases under the same counter name.
QString chaveCliente(int company, int customer)
{
    return QStringLiteral("%1.%2").arg(company).arg(customer);
}

QString sorteiaSenha()
{
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure and repeated calls are fine.
    if (sodium_init() < 0)
        throw Error(texto("Não foi possível iniciar o gerador de senhas."));
    // Eight digits: typed by the seller from the supervisor's dictation.
    return QString::number(10000000 + randombytes_uniform(90000000));
}

// The pending release row's key (0: none) and its releasing user.
struct Pendente {
    int codLib = 0;
    int userLibe = 0;
};

// Finds the newest unused, unexpired release whatever its price list or RESERVA. A reserved
// release therefore still blocks a new one, and can still be removed or given a new token. Callers
// that go on to write must hold the customer's lock, or the answer may be outdated by then.
Pendente pendente(db::Database &db, int company, int customer)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_LIB, COD_USER_LIBE FROM VD_LIB_DESC_FORA_LISTA"
                                         " WHERE COD_EMP = ? AND COD_CLI = ? AND COD_USER_USO IS"
                                         " NULL AND DATA_EXPIRACAO >= ? ORDER BY COD_LIB DESC"),
                          {company, customer, hoje(db)});
    Pendente p;
    if (q.next()) {
        p.codLib = q.value(0).toInt();
        p.userLibe = q.value(1).toInt();
    }
    return p;
}

void exigeConcessao(db::Database &db, int company, int user)
{
    if (!UsuarioConcedeLiberacao(db, company, user))
        throw Error(texto("Usuário sem permissão para liberar desconto fora da lista de preço!"));
}

// The granting user's own ceiling holds on every road that records a release, not only in the
// release window.
void exigePercentualPermitido(db::Database &db, int company, int user, double percent)
{
    const double maximo = PercentualMaximoLiberacao(db, company, user);
    // Rounded to two decimals as the INSERT stores it, so the check and the stored value agree.
    // With a maximum of 10, 10.004 becomes 10.00 and passes, while 10.006 becomes 10.01 and is
    // refused.
    if (ArredondaValor(percent, 2) > maximo)
        throw Error(texto("Desconto aplicado maior que o desconto permitido pelo usuário!") +
                    QLatin1Char('\r') + texto("Percentual maximo permitido: ") +
                    formatFloat(maximo, 2));
}

} // namespace

// Blanks and letter case are ignored, so " s " grants. A NULL flag reads as empty text and
// refuses.
bool UsuarioConcedeLiberacao(db::Database &db, int company, int user)
{
    return db.scalar(QStringLiteral("SELECT DESC_FORA_LISTA FROM TUSUARIOS WHERE COD_EMPRESA = ?"
                                    " AND COD_USER = ?"),
                     {company, user})
               .toString()
               .trimmed()
               .toUpper() == QLatin1String("S");
}

// A NULL maximum converts to 0, which makes exigePercentualPermitido refuse every percentage that
// rounds above zero.
double PercentualMaximoLiberacao(db::Database &db, int company, int user)
{
    return db
        .scalar(QStringLiteral("SELECT DESC_FORA_LISTA_PERCENT_MAX FROM TUSUARIOS WHERE"
                               " COD_EMPRESA = ? AND COD_USER = ?"),
                {company, user})
        .toDouble();
}

// The left joins keep releases that nobody has used yet or whose user or customer row is missing.
// User codes are matched together with the company, since a code alone does not identify a user.
void AbreLiberacoesCliente(db::Dataset &cds, int company, int customer)
{
    cds.Close();
    cds.setSql(QStringLiteral(
        "SELECT L.COD_USER_LIBE, L.DATA_LIBE, L.COD_CLI, L.COD_LISTA, L.DATA_EXPIRACAO,"
        " L.COD_USER_USO, L.DATA_USO, UL.NOME AS USUARIO_LIBERACAO, C.NOME_FANTASIA,"
        " UU.NOME AS USUARIO_USO,"
        " CASE WHEN L.COD_USER_USO IS NULL AND L.DATA_EXPIRACAO >= ? THEN 'S' ELSE 'N' END"
        " AS VALIDO, L.PERC_DESC_FORA_LISTA, L.COD_EMP, L.RESERVA"
        " FROM VD_LIB_DESC_FORA_LISTA L"
        " LEFT JOIN TUSUARIOS UL ON UL.COD_EMPRESA = L.COD_EMP AND UL.COD_USER = L.COD_USER_LIBE"
        " LEFT JOIN TUSUARIOS UU ON UU.COD_EMPRESA = L.COD_EMP AND UU.COD_USER = L.COD_USER_USO"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = L.COD_EMP AND C.COD_CLI = L.COD_CLI"
        " WHERE L.COD_EMP = ? AND L.COD_CLI = ? ORDER BY L.COD_LIB DESC"));
    // Parameters are positional: the date comes first because its placeholder sits in the CASE of
    // the select list, ahead of those in the WHERE clause.
    cds.setParams({hoje(*cds.database()), company, customer});
    cds.Open();
}

// Input, permission and ceiling are checked before the transaction starts, so a refused request
// takes no lock. The plain token exists only in the return value; if the caller loses it,
// NovaSenhaLiberacao has to issue another.
QString IncluiLiberacao(db::Database &db, int company, int customer, const QString &priceList,
                        int user, const QDate &expiry, double percent)
{
    if (customer <= 0)
        throw Error(texto("Cliente não informado!"));
    if (priceList.trimmed().isEmpty())
        throw Error(texto("Lista não informada!"));
    // Written as a negation so that NaN is refused too; percent <= 0 would let it through.
    if (!(percent > 0))
        throw Error(texto("Percentual de desconto deve ser maior que 0"));
    exigeConcessao(db, company, user);
    exigePercentualPermitido(db, company, user, percent);
    db::Transaction tx(db);
    // One pending release per customer, whichever workstation records it.
    db::lockCounter(db, QStringLiteral("VD_LIB_DESC_FORA_LISTA"), chaveCliente(company, customer));
    // This test must follow the lock. Otherwise two workstations could both find nothing pending
    // and both insert a release for the customer.
    if (pendente(db, company, customer).codLib != 0)
        throw Error(texto("Já existe uma liberação pendente"));
    const QString senha = sorteiaSenha();
    const qint64 codLib = db::nextCounterValue(db, QStringLiteral("VD_LIB_DESC_FORA_LISTA"),
                                               QString::number(company));
    db.exec(
        QStringLiteral("INSERT INTO VD_LIB_DESC_FORA_LISTA (COD_EMP, COD_LIB, COD_CLI, COD_LISTA,"
                       " COD_USER_LIBE, DATA_LIBE, DATA_EXPIRACAO, PERC_DESC_FORA_LISTA, RESERVA,"
                       " SENHA_HASH) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
        {company, codLib, customer, priceList.trimmed(), user, db.serverDateTime(), expiry,
         ArredondaValor(percent, 2), hashPassword(senha)});
    tx.commit();
    return senha;
}

// Takes the same customer lock as IncluiLiberacao, so a removal and a new release for one customer
// cannot interleave.
bool RemoveLiberacaoPendente(db::Database &db, int company, int customer, int user)
{
    db::Transaction tx(db);
    db::lockCounter(db, QStringLiteral("VD_LIB_DESC_FORA_LISTA"), chaveCliente(company, customer));
    const Pendente p = pendente(db, company, customer);
    if (p.codLib == 0)
        return false;
    // The releasing user may remove the release even after losing the right to grant; anybody else
    // needs that right now.
    if (p.userLibe != user && !UsuarioConcedeLiberacao(db, company, user))
        throw Error(texto("Somente o usuário que liberou ou quem pode liberar descontos remove "
                          "a liberação pendente!"));
    db.exec(QStringLiteral("DELETE FROM VD_LIB_DESC_FORA_LISTA WHERE COD_EMP = ? AND COD_LIB = ?"),
            {company, p.codLib});
    tx.commit();
    return true;
}

// Overwriting the hash is what ends the earlier token. RESERVA, expiry and percentage stay as they
// were, so a reservation already held survives the change.
QString NovaSenhaLiberacao(db::Database &db, int company, int customer, int user)
{
    exigeConcessao(db, company, user);
    db::Transaction tx(db);
    db::lockCounter(db, QStringLiteral("VD_LIB_DESC_FORA_LISTA"), chaveCliente(company, customer));
    const Pendente p = pendente(db, company, customer);
    if (p.codLib == 0)
        throw Error(texto("Não existe nenhuma liberação pendendete!"));
    const QString senha = sorteiaSenha();
    db.exec(QStringLiteral("UPDATE VD_LIB_DESC_FORA_LISTA SET SENHA_HASH = ? WHERE COD_EMP = ?"
                           " AND COD_LIB = ?"),
            {hashPassword(senha), company, p.codLib});
    tx.commit();
    return senha;
}

// With reservation 0 the last condition comes down to unreserved releases. A release held under 57
// is found by a caller passing 57, but not by one passing 0 or 58. This is a plain read without a
// lock, so the result secures nothing until ReservaLiberacao succeeds.
obj_Liberac LiberacaoPendente(db::Database &db, int company, int customer, int reservation)
{
    obj_Liberac lib;
    lib.COD_CLI = customer;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT COD_LISTA, DATA_EXPIRACAO, PERC_DESC_FORA_LISTA FROM"
                       " VD_LIB_DESC_FORA_LISTA WHERE COD_EMP = ? AND COD_CLI = ? AND COD_USER_USO"
                       " IS NULL AND DATA_EXPIRACAO >= ? AND (RESERVA = 0 OR RESERVA = ?)"
                       " ORDER BY COD_LIB DESC"),
        {company, customer, hoje(db), reservation});
    if (q.next()) {
        lib.COD_LISTA = q.value(0).toString().trimmed();
        lib.data = q.value(1).toDate();
        lib.percentual = q.value(2).toDouble();
        lib.pendente = true;
    }
    return lib;
}

int ReservaLiberacao(db::Database &db, int company, int customer, int reservation,
                     const QString &priceList)
{
    db::Transaction tx(db);
    // A caller that already has a number keeps it, and the update then also matches a row carrying
    // that number. Reserving again is thus harmless and returns the same value.
    const int nova = reservation > 0
                         ? reservation
                         : int(db::nextCounterValue(db, QStringLiteral("RESERVA_DESC_FORA_LISTA"),
                                                    QString::number(company)));
    QSqlQuery q =
        db.exec(QStringLiteral("UPDATE VD_LIB_DESC_FORA_LISTA SET RESERVA = ? WHERE COD_EMP = ? AND"
                               " COD_CLI = ? AND COD_LISTA = ? AND COD_USER_USO IS NULL AND"
                               " DATA_EXPIRACAO >= ? AND (RESERVA = 0 OR RESERVA = ?)"),
                {nova, company, customer, priceList.trimmed(), hoje(db), nova});
    // Test and write are one statement, so when two workstations compete, the later update matches
    // no row and ends here. The message covers a wrong list, an expired release and one held by
    // another reservation, which the row count cannot tell apart.
    if (q.numRowsAffected() != 1)
        throw Error(texto("Não foi possível reservar a liberação de desconto do cliente: não há "
                          "liberação pendente para esta lista ou ela já está reservada."));
    tx.commit();
    return nova;
}

void CancelaReservaLiberacao(db::Database &db, int company, int customer, int reservation)
{
    // Zero means no reservation, so there is nothing to give back. Past this point the row count
    // is not checked: cancelling a number that holds nothing changes nothing and raises no error.
    if (reservation <= 0)
        return;
    db.exec(QStringLiteral("UPDATE VD_LIB_DESC_FORA_LISTA SET RESERVA = 0 WHERE COD_EMP = ? AND"
                           " COD_CLI = ? AND RESERVA = ? AND COD_USER_USO IS NULL"),
            {company, customer, reservation});
}

// Setting COD_USER_USO takes the row out of every pending query, and clearing the hash leaves
// nothing for a token to match. RESERVA > 0 stops a caller who passes 0 from using a release that
// was never reserved.
void UtilizaLiberacao(db::Database &db, int company, int customer, int user,
                      const QString &priceList, int reservation)
{
    QSqlQuery q = db.exec(
        QStringLiteral("UPDATE VD_LIB_DESC_FORA_LISTA SET COD_USER_USO = ?, DATA_USO = ?,"
                       " RESERVA = 0, SENHA_HASH = NULL WHERE COD_EMP = ? AND COD_CLI = ? AND"
                       " COD_LISTA = ? AND RESERVA = ? AND RESERVA > 0 AND COD_USER_USO IS NULL"),
        {user, db.serverDateTime(), company, customer, priceList.trimmed(), reservation});
    if (q.numRowsAffected() != 1)
        throw Error(texto("A liberação de desconto fora da lista não está mais reservada para "
                          "este pedido."));
}

// One checker serves the whole process, created at the first call. The refusal counts must outlive
// a single check, so a local object in VerificaSenhaLiberacao would forget them.
app::ReleasePasswordCheck &VerificacaoSenhasLiberacaoDesconto()
{
    static app::ReleasePasswordCheck check;
    return check;
}

app::ResultadoLiberacao VerificaSenhaLiberacao(db::Database &db, int company, int customer,
                                               const QString &priceList, const QString &typed)
{
    // Captures by reference, so it may run only while this call is active. RESERVA is not tested,
    // hence a reserved release can still be verified.
    const auto hash = [&]() -> QString {
        // Customer, list and expiry as the check always had them; only a pending release has a
        // hash, and a used one has none.
        return db
            .scalar(
                QStringLiteral("SELECT SENHA_HASH FROM VD_LIB_DESC_FORA_LISTA WHERE COD_EMP = ? AND"
                               " COD_CLI = ? AND COD_LISTA = ? AND COD_USER_USO IS NULL AND"
                               " DATA_EXPIRACAO >= ? ORDER BY COD_LIB DESC"),
                {company, customer, priceList.trimmed(), hoje(db)})
            .toString();
    };
    // The key names company and customer but not the list, such as "DESC_FORA_LISTA 1.23", so
    // changing the price list does not start a fresh refusal count.
    return VerificacaoSenhasLiberacaoDesconto().check(
        db, QStringLiteral("DESC_FORA_LISTA ") + chaveCliente(company, customer), hash,
        typed.trimmed(),
        QStringLiteral("(desconto fora da lista, cliente %1, lista %2)")
            .arg(customer)
            .arg(priceList.trimmed()));
}

namespace {

} // namespace

// The outer transaction is committed only after the chosen mode finishes; an exception from any
// mode skips the commit. PSENHA is filled by mode 1 alone, and rows by modes 0, 3 and 4.
PRC_ERP_DESCONTO_FORA_LISTA_Result
PRC_ERP_DESCONTO_FORA_LISTA(db::Database &db, const PRC_ERP_DESCONTO_FORA_LISTA_Args &args)
{
    db::Transaction tx(db);
    PRC_ERP_DESCONTO_FORA_LISTA_Result result;
    const int company = args.PCOD_EMP;
    const int customer = args.PCOD_CLI;
    const int reserva = args.PRESERVASENHA;
    const QString lista = args.PCOD_LISTA;
    switch (args.TTIPOEXEC) {
    case 0: {
        db::Dataset cds(db);
        AbreLiberacoesCliente(cds, company, customer);
        // The dataset supplies the SQL and its parameters in matching order; the same query is run
        // again to obtain the rows as a RowSet.
        QSqlQuery q = db.exec(cds.sql(), cds.params());
        result.rows = db::RowSet::fromQuery(q);
        break;
    }
    case 1:
        // The token goes back only to the granting caller.
        result.PSENHA = IncluiLiberacao(db, company, customer, lista, args.PCOD_USER_LIBE,
                                        args.PDATA_EXPIRACAO, args.PPERC_DESCONTO);
        break;
    case 2:
        RemoveLiberacaoPendente(db, company, customer, args.PCOD_USER_LIBE);
        break;
    case 3:
    case 4: {
        int nova = reserva;
        // Mode 4 reserves first and then shares the read with mode 3. Reading with the number just
        // obtained is what lets the reserved row be found; the caller's old 0 would miss it.
        if (args.TTIPOEXEC == 4)
            nova = ReservaLiberacao(db, company, customer, reserva, lista);
        const obj_Liberac lib = LiberacaoPendente(db, company, customer, nova);
        db::RowSet rows;
        rows.columns = {QStringLiteral("COD_CLI"), QStringLiteral("COD_LISTA"),
                        QStringLiteral("DATA_EXPIRACAO"), QStringLiteral("PERC_DESC_FORA_LISTA"),
                        QStringLiteral("RESERVA")};
        if (lib.pendente)
            rows.rows.append(QVariantList{customer, lib.COD_LISTA, lib.data, lib.percentual, nova});
        result.rows = rows;
        break;
    }
    case 5:
        CancelaReservaLiberacao(db, company, customer, reserva);
        break;
    case 6:
        UtilizaLiberacao(db, company, customer, args.PCOD_USER_USO, lista, reserva);
        break;
    default:
        throw Error(texto("Tipo de execução inválido."));
    }
    tx.commit();
    return result;
}

// The mode is trimmed but case-sensitive, so "c" is refused. PSENHA starts as the caller's text:
// 'V' hands it back unchanged, while 'C' replaces it with the new token and leaves PVALIDA empty.
PRC_ERP_DESCONTO_FORA_LISTA_SENHA_Result
PRC_ERP_DESCONTO_FORA_LISTA_SENHA(db::Database &db,
                                  const PRC_ERP_DESCONTO_FORA_LISTA_SENHA_Args &args)
{
    db::Transaction tx(db);
    PRC_ERP_DESCONTO_FORA_LISTA_SENHA_Result result;
    result.PSENHA = args.PSENHA;
    const int company = args.PCOD_EMP;
    const int customer = args.PCOD_CLI;
    const QString modo = args.PCRIPT_DESCRIPT.trimmed();
    if (modo == QLatin1String("C")) {
        result.PSENHA = NovaSenhaLiberacao(db, company, customer, args.PCOD_USER);
    } else if (modo == QLatin1String("V")) {
        const app::ResultadoLiberacao r =
            VerificaSenhaLiberacao(db, company, customer, args.PCOD_LISTA, args.PSENHA);
        // Every outcome other than Concedida becomes "N", so the caller cannot tell a wrong token
        // from another kind of refusal.
        result.PVALIDA = r == app::ResultadoLiberacao::Concedida ? QStringLiteral("S")
                                                                 : QStringLiteral("N");
    } else {
        // A token carries nothing that could be decoded.
        throw Error(texto("Tipo de execução inválido."));
    }
    tx.commit();
    return result;
}

} // namespace tarvo::sales
