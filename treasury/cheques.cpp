/*
 * Keeps the cheque register TS_CHEQUE and its links to titles: it reads and writes cheques, checks
 * what a cheque may hold, and builds the filtered cheque list. A save goes from GravaCheque, which
 * normalises the bank and checks the lengths, into a transaction where the links are verified,
 * gravaLinhaCheque inserts or updates the row, and the links are written again. Reading and
 * writing share one column order, so kColunasCheque, chequeDaLinha, valoresCheque and the SQL of
 * gravaLinhaCheque have to change together. ConsultaCheques puts its statement together from
 * optional conditions, adding each condition's text and its bound values in the same step.
 */
#include "treasury/cheques.h"

#include "framework/core/errors.h"
#include "framework/core/validators.h"
#include "framework/db/counters.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

// The single character's distance from '0' is the index into the texts: "3" gives 3, "DEPÓSITO
// PROGRAMADO". Blank or longer text gives -1, and characters outside '0' to '4' fall out of the
// range check, so all of these end as "INDEFINIDO".
QString DescricaoStatusCheque(const QString &status)
{
    static const QStringList textos{u"DISPONÍVEL"_s, u"UTILIZADO"_s, u"DEPOSITADO"_s,
                                    u"DEPÓSITO PROGRAMADO"_s, u"DEVOLVIDO"_s};
    const QString s = status.trimmed();
    const int i = s.size() == 1 ? s[0].unicode() - u'0' : -1;
    return i >= 0 && i < textos.size() ? textos[i] : u"INDEFINIDO"_s;
}

// Works like DescricaoStatusCheque but counts from '6': "8" gives index 2, "PROGRAMADO", while "5"
// gives -1 and so an empty text.
QString DescricaoStatusAnterior(const QString &status)
{
    static const QStringList textos{u"DISPONÍVEL"_s, u"DEPOSITADO"_s, u"PROGRAMADO"_s,
                                    u"DEVOLVIDO"_s};
    const QString s = status.trimmed();
    const int i = s.size() == 1 ? s[0].unicode() - u'6' : -1;
    return i >= 0 && i < textos.size() ? textos[i] : QString();
}

// The dot alone decides between the two written forms, and blank text is told apart first.
// ChaveDigitadaCheque writes three dots even when its parts are empty, so its result is always
// recognised as a typed key.
FormaCMC7 FormaDoCMC7(const QString &cmc7)
{
    const QString s = cmc7.trimmed();
    if (s.isEmpty())
        return FormaCMC7::Vazio;
    return s.contains(u'.') ? FormaCMC7::ChaveDigitada : FormaCMC7::LinhaMagnetica;
}

// Blank input returns before the padding, which would otherwise turn it into "000". "34" becomes
// "034", while "0341" is refused for its four characters even though its leading zero adds
// nothing.
QString BancoTresDigitos(const QString &banco)
{
    const QString s = banco.trimmed();
    if (s.isEmpty())
        return s;
    bool digitos = s.size() <= 3;
    // isDigit also accepts the digits of other scripts, so the code point is held below 128 to let
    // only 0 to 9 through.
    for (QChar c : s)
        digitos = digitos && c.isDigit() && c.unicode() < 128;
    if (!digitos)
        throw Error(u"Código do banco inválido."_s);
    return s.rightJustified(3, u'0');
}

// The parts are only trimmed; the bank is not padded here, so a caller that wants "001" passes it
// already through BancoTresDigitos. An empty part keeps its dot, as in "001..123.45" for a missing
// agency, so the positions of the others stay readable.
QString ChaveDigitadaCheque(const DadosBancariosCheque &d)
{
    return QStringList{d.banco.trimmed(), d.agencia.trimmed(), d.conta.trimmed(),
                       d.numero.trimmed()}
        .join(u'.');
}

// SeparaCMC7 fills the parts through its reference arguments. The digit it also returns has no
// field in DadosBancariosCheque and is dropped. A bank part that is not a number of up to three
// digits makes this throw.
DadosBancariosCheque DadosDaLinhaMagnetica(const QString &linha)
{
    DadosBancariosCheque d;
    QString digito;
    SeparaCMC7(linha.trimmed(), d.banco, d.agencia, d.conta, digito, d.numero);
    d.banco = BancoTresDigitos(d.banco);
    return d;
}

// A company without cheques has a null MAX, which toInt turns into 0, so the counter then has no
// registered number to stay above.
int ProximoChequeId(db::Database &db, int company)
{
    if (company <= 0)
        throw Error(u"Informe a empresa."_s);
    // Above the cheques registered before the counter held their numbers.
    const int maior =
        db.scalar(u"SELECT MAX(CHEQUE_ID) FROM TS_CHEQUE WHERE COD_EMP = ?"_s, {company}).toInt();
    return int(db::nextColumnCounterValue(db, u"TPARAMETROS"_s, u"CHEQUE_ID_CR"_s,
                                          {u"COD_EMP"_s}, {company}, maior));
}

// Reads the counter alone, without the look at MAX(CHEQUE_ID) that ProximoChequeId makes, so the
// value shown can be lower than the highest cheque registered.
int ValorContadorCheque(db::Database &db, int company)
{
    return int(db::columnCounterValue(db, u"TPARAMETROS"_s, u"CHEQUE_ID_CR"_s, {u"COD_EMP"_s},
                                      {company}));
}

int ElevaContadorCheque(db::Database &db, int company, int valor)
{
    if (company <= 0)
        throw Error(u"Informe a empresa."_s);
    return int(db::raiseColumnCounter(db, u"TPARAMETROS"_s, u"CHEQUE_ID_CR"_s, {u"COD_EMP"_s},
                                      {company}, valor));
}

namespace {

// The order is a contract: chequeDaLinha reads these 25 columns by position 0 to 24, and
// valoresCheque gives the INSERT its values in the same order. A new column has to be added in
// each of them, and in the marks of the INSERT and the UPDATE.
const QString kColunasCheque =
    u"CHEQUE_ID, COD_EMP, COD_FIL, COD_BAN, AGENCIA, CONTA_CORRENTE, NUM_CHEQ, VALOR_CHEQ,"
    " DATA_PAGTO, DATA_MOVTO, STATUS, OBS, CMC7, NOME_CHEQUE, CPF_CHEQUE, EMITIDO, DT_EMISSAO,"
    " USUARIO_EMISSAO, DT_BAIXA, USUARIO_BAIXA, DEP_DATA, DPR_DATA, DEV_DATA, DEP_COD_CC,"
    " DEV_ALINEA"_s;

// A null column becomes an invalid QDate, which nuloSeInvalida turns back into null on saving, so
// an unset date survives being read and saved.
QDate data(const QVariant &v)
{
    return v.isNull() ? QDate() : db::toDateTime(v).date();
}

// Blank text is stored as null and other text trimmed. As chequeDaLinha reads null as an empty
// string, callers see no difference between the two.
QVariant nuloSeVazio(const QString &s)
{
    return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed());
}

// A plain date is stored as midnight of that day. The QDateTime overload below keeps the time, as
// the issue and write-off moments need.
QVariant nuloSeInvalida(const QDate &d)
{
    return d.isValid() ? QVariant(d.startOfDay()) : QVariant();
}

QVariant nuloSeInvalida(const QDateTime &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Expects a query on a valid row whose columns are exactly kColunasCheque. Text is trimmed; a null
// amount reads as 0 and is saved back as 0. The last two columns stay QVariant so that null
// remains distinct from 0.
ChequeRegistro chequeDaLinha(const QSqlQuery &q)
{
    ChequeRegistro c;
    c.chequeId = q.value(0).toInt();
    c.codEmp = q.value(1).toInt();
    c.codFil = q.value(2).toInt();
    c.codBan = q.value(3).toString().trimmed();
    c.agencia = q.value(4).toString().trimmed();
    c.contaCorrente = q.value(5).toString().trimmed();
    c.numCheq = q.value(6).toString().trimmed();
    c.valorCheq = q.value(7).toDouble();
    c.dataPagto = data(q.value(8));
    c.dataMovto = data(q.value(9));
    c.status = q.value(10).toString().trimmed();
    c.obs = q.value(11).toString().trimmed();
    c.cmc7 = q.value(12).toString().trimmed();
    c.nomeCheque = q.value(13).toString().trimmed();
    c.cpfCheque = q.value(14).toString().trimmed();
    c.emitido = q.value(15).toString().trimmed();
    c.dtEmissao = q.value(16).isNull() ? QDateTime() : db::toDateTime(q.value(16));
    c.usuarioEmissao = q.value(17).toString().trimmed();
    c.dtBaixa = q.value(18).isNull() ? QDateTime() : db::toDateTime(q.value(18));
    c.usuarioBaixa = q.value(19).toString().trimmed();
    c.depData = data(q.value(20));
    c.dprData = data(q.value(21));
    c.devData = data(q.value(22));
    c.depCodCc = q.value(23);
    c.devAlinea = q.value(24);
    return c;
}

// A text longer than its column is refused with the field named, never cut.
void exigeCabe(const QString &campo, const QString &valor, int tamanho)
{
    if (valor.trimmed().size() > tamanho)
        throw Error(u"O campo %1 aceita no máximo %2 caracteres."_s.arg(campo).arg(tamanho));
}

// Runs on the bank already padded by BancoTresDigitos. The amount is compared by its absolute
// value: 9999999.99 passes, 10000000.00 and -10000000.00 are refused.
void exigeColunasCheque(const ChequeRegistro &c)
{
    exigeCabe(u"Banco"_s, c.codBan, 3);
    exigeCabe(u"Agência"_s, c.agencia, 20);
    exigeCabe(u"Conta Corrente"_s, c.contaCorrente, 30);
    exigeCabe(u"Número do cheque"_s, c.numCheq, 40);
    exigeCabe(u"Observação"_s, c.obs, 100);
    exigeCabe(u"CMC7"_s, c.cmc7, 45);
    exigeCabe(u"Nome"_s, c.nomeCheque, 50);
    exigeCabe(u"CPF/CNPJ"_s, c.cpfCheque, 50);
    if (qAbs(c.valorCheq) >= 10000000.0)
        throw Error(u"O campo Valor aceita no máximo 7 dígitos inteiros."_s);
}

// The values follow kColunasCheque one for one. The key comes first, company after id, because
// gravaLinhaCheque removes just those two for its UPDATE.
QVariantList valoresCheque(const ChequeRegistro &c)
{
    return {c.chequeId,
            c.codEmp,
            c.codFil,
            nuloSeVazio(c.codBan),
            nuloSeVazio(c.agencia),
            nuloSeVazio(c.contaCorrente),
            nuloSeVazio(c.numCheq),
            c.valorCheq,
            nuloSeInvalida(c.dataPagto),
            nuloSeInvalida(c.dataMovto),
            c.status,
            nuloSeVazio(c.obs),
            nuloSeVazio(c.cmc7),
            nuloSeVazio(c.nomeCheque),
            nuloSeVazio(c.cpfCheque),
            nuloSeVazio(c.emitido),
            nuloSeInvalida(c.dtEmissao),
            nuloSeVazio(c.usuarioEmissao),
            nuloSeInvalida(c.dtBaixa),
            nuloSeVazio(c.usuarioBaixa),
            nuloSeInvalida(c.depData),
            nuloSeInvalida(c.dprData),
            nuloSeInvalida(c.devData),
            c.depCodCc,
            c.devAlinea};
}

// Must run inside the caller's transaction, since both the number drawn and the row lock belong to
// it. A new cheque's id is written back into c, where GravaCheque picks it up for the links. An
// update overwrites every column besides the key, so the caller has to pass a complete record,
// such as one from LeCheque with its changes; a field left at its default replaces what was
// stored.
void gravaLinhaCheque(db::Database &db, ChequeRegistro &c)
{
    if (c.chequeId == 0) {
        c.chequeId = ProximoChequeId(db, c.codEmp);
        db.write(u"INSERT INTO TS_CHEQUE ("_s + kColunasCheque +
                     u") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                     " ?, ?, ?, ?)"_s,
                 valoresCheque(c));
        return;
    }
    // Without this check an UPDATE for a deleted cheque or another company's would match no row
    // and pass unnoticed.
    QSqlQuery atual =
        db::lockRows(db, u"SELECT CHEQUE_ID FROM TS_CHEQUE WHERE COD_EMP = ? AND CHEQUE_ID = ?"_s,
                     {c.codEmp, c.chequeId});
    if (!atual.next())
        throw Error(u"Cheque não encontrado."_s);
    QVariantList v = valoresCheque(c);
    // The id and the company lead the list but stand in the WHERE clause of the UPDATE. They are
    // taken off the front and added at the end, company first, to match the order of its marks.
    v.removeFirst();
    v.removeFirst();
    v << c.codEmp << c.chequeId;
    db.write(u"UPDATE TS_CHEQUE SET COD_FIL = ?, COD_BAN = ?, AGENCIA = ?, CONTA_CORRENTE = ?,"
             " NUM_CHEQ = ?, VALOR_CHEQ = ?, DATA_PAGTO = ?, DATA_MOVTO = ?, STATUS = ?, OBS = ?,"
             " CMC7 = ?, NOME_CHEQUE = ?, CPF_CHEQUE = ?, EMITIDO = ?, DT_EMISSAO = ?,"
             " USUARIO_EMISSAO = ?, DT_BAIXA = ?, USUARIO_BAIXA = ?, DEP_DATA = ?, DPR_DATA = ?,"
             " DEV_DATA = ?, DEP_COD_CC = ?, DEV_ALINEA = ? WHERE COD_EMP = ? AND CHEQUE_ID = ?"_s,
             v);
}

} // namespace

// Takes no lock: the record is a picture of the moment of reading, and GravaCheque locks the row
// itself when saving.
std::optional<ChequeRegistro> LeCheque(db::Database &db, int company, int chequeId)
{
    QSqlQuery q = db.exec(u"SELECT "_s + kColunasCheque +
                              u" FROM TS_CHEQUE WHERE COD_EMP = ? AND CHEQUE_ID = ?"_s,
                          {company, chequeId});
    if (!q.next())
        return std::nullopt;
    return chequeDaLinha(q);
}

// The outer joins keep a link whose title or customer cannot be found; it comes back with an empty
// name instead of disappearing from the list. The title is joined without the instalment, which
// belongs to the link alone.
QList<VinculoChequeReceber> VinculosReceberCheque(db::Database &db, int company, int chequeId)
{
    QSqlQuery q = db.exec(
        u"SELECT L.COD_FIL, L.TITULO_CR, L.TIPO, L.SERIE, L.PARCELA, C.NOME_FANTASIA"
        " FROM TS_CHEQUE_TITULO_CR L LEFT JOIN CR_TITULO T ON T.COD_EMP = L.COD_EMP"
        " AND T.COD_DIV = L.COD_FIL AND T.TITULO = L.TITULO_CR AND T.TIPO = L.TIPO"
        " AND T.SERIE = L.SERIE LEFT JOIN TCLIENTES C ON "_s +
            db::customerCompany(db, u"C"_s) +
            u" = T.COD_EMP AND C.COD_CLI = T.COD_CLI WHERE L.CHEQUE_ID = ? AND L.COD_EMP = ?"
        " ORDER BY L.COD_FIL, L.TITULO_CR, L.PARCELA"_s,
        {chequeId, company});
    QList<VinculoChequeReceber> out;
    while (q.next())
        out << VinculoChequeReceber{q.value(0).toInt(), q.value(1).toInt(),
                                    q.value(2).toString().trimmed(),
                                    q.value(3).toString().trimmed(), q.value(4).toInt(),
                                    q.value(5).toString().trimmed()};
    return out;
}

// COD_FORN holds a supplier's code or an expense account's, and FLAG tells which. Both tables are
// joined by the same code and the CASE picks the name: code 12 with 'D' shows the description of
// account 12 even when a supplier 12 exists.
QList<VinculoChequePagar> VinculosPagarCheque(db::Database &db, int company, int chequeId)
{
    QSqlQuery q = db.exec(
        u"SELECT L.COD_FIL, L.TITULO_CP, L.TIPO, L.PARCELA, L.FLAG, CASE"
        " WHEN L.FLAG = 'F' THEN F.FANTASIA WHEN L.FLAG = 'D' THEN D.DESCRICAO"
        " ELSE 'NAO DEFINIDO' END FROM TS_CHEQUE_TITULO_CP L"
        " LEFT JOIN TFORNECEDOR F ON F.COD_EMP = L.COD_EMP AND F.COD_FORN = L.COD_FORN"
        " LEFT JOIN CP_CONTASDESP D ON D.COD_EMP = L.COD_EMP AND D.COD_CONTA = L.COD_FORN"
        " WHERE L.CHEQUE_ID = ? AND L.COD_EMP = ? ORDER BY L.COD_FIL, L.TITULO_CP, L.PARCELA"_s,
        {chequeId, company});
    QList<VinculoChequePagar> out;
    while (q.next())
        out << VinculoChequePagar{q.value(0).toInt(), q.value(1).toInt(),
                                  q.value(2).toString().trimmed(), q.value(3).toInt(),
                                  q.value(4).toString().trimmed(),
                                  q.value(5).toString().trimmed()};
    return out;
}

// The scalar is null when no row matches, so the constant 1 is enough to tell that the instalment
// exists. Type and series are trimmed here just as GravaCheque trims them when it stores the link.
void VerificaVinculoReceber(db::Database &db, int company, const VinculoChequeReceber &v)
{
    const bool existe =
        !db.scalar(u"SELECT 1 FROM CR_PARCELAS WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ?"
                   " AND TIPO = ? AND SERIE = ? AND PARCELA = ?"_s,
                   {company, v.codFil, v.tituloCr, v.tipo.trimmed(), v.serie.trimmed(),
                    v.parcela})
             .isNull();
    if (!existe)
        throw Error(u"Titulo inválido"_s);
}

int GravaCheque(db::Database &db, ChequeRegistro cheque,
                const QList<VinculoChequeReceber> &vinculos)
{
    // Padding comes before the length checks and outside the retried block: these refusals depend
    // only on the input, so they are raised before any transaction is opened.
    cheque.codBan = BancoTresDigitos(cheque.codBan);
    exigeColunasCheque(cheque);
    QList<VinculoChequeReceber> validos;
    for (const VinculoChequeReceber &v : vinculos)
        if (v.tituloCr != 0)
            validos << v;
    const int novo = cheque.chequeId;
    int id = 0;
    // The block may run more than once, so nothing in it changes the captured cheque or the
    // filtered links.
    db::runWithRetries(db, [&] {
        // Each run starts from a fresh copy because gravaLinhaCheque writes the drawn id into it.
        // If that id survived a rolled back run, the next one would take the new cheque for an
        // existing one and fail to find it.
        ChequeRegistro c = cheque;
        c.chequeId = novo;
        db::Transaction tx(db);
        for (const VinculoChequeReceber &v : validos)
            VerificaVinculoReceber(db, c.codEmp, v);
        // Only the presence of links sets the status. A save without links keeps the status the
        // caller gave, also when it removes the last link of a cheque.
        if (!validos.isEmpty())
            c.status = u"1"_s;
        gravaLinhaCheque(db, c);
        // The old links are removed whole and the current ones inserted, so links dropped by the
        // caller need no comparison. For a new cheque the DELETE simply finds nothing.
        db.write(u"DELETE FROM TS_CHEQUE_TITULO_CR WHERE CHEQUE_ID = ? AND COD_EMP = ?"_s,
                 {c.chequeId, c.codEmp});
        for (const VinculoChequeReceber &v : validos)
            db.write(u"INSERT INTO TS_CHEQUE_TITULO_CR (CHEQUE_ID, COD_EMP, COD_FIL, TITULO_CR,"
                     " TIPO, SERIE, PARCELA) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                     {c.chequeId, c.codEmp, v.codFil, v.tituloCr, v.tipo.trimmed(),
                      v.serie.trimmed(), v.parcela});
        tx.commit();
        // Set after the commit, so the id returned belongs to a cheque that is really stored.
        id = c.chequeId;
    });
    return id;
}

// The row is locked before its status is read, so the status tested is still the one in force at
// the DELETE. A null status reads as empty text, differs from "0" and is refused too.
void ExcluiCheque(db::Database &db, int company, int chequeId)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        QSqlQuery q = db::lockRows(
            db, u"SELECT STATUS FROM TS_CHEQUE WHERE COD_EMP = ? AND CHEQUE_ID = ?"_s,
            {company, chequeId});
        if (!q.next())
            throw Error(u"Não existe nenhum cheque disponível para exclusão neste momento!"_s);
        if (q.value(0).toString().trimmed() != u"0"_s)
            throw Error(u"Cheque não disponível, exclusão não permitida"_s);
        // A cheque can stand at "0" and still have links, since GravaCheque is not the only
        // possible source of a status. Both link tables are therefore asked, and neither is left
        // with rows pointing to a cheque that is gone.
        if (!db.scalar(u"SELECT 1 FROM TS_CHEQUE_TITULO_CR WHERE CHEQUE_ID = ? AND COD_EMP = ?"_s,
                       {chequeId, company})
                 .isNull())
            throw Error(u"Não é possível excluir este Cheque, pois está relacionado com um Título"
                        " do Contas a Receber"_s);
        if (!db.scalar(u"SELECT 1 FROM TS_CHEQUE_TITULO_CP WHERE CHEQUE_ID = ? AND COD_EMP = ?"_s,
                       {chequeId, company})
                 .isNull())
            throw Error(u"Não é possível excluir este Cheque, pois está relacionado com um Título"
                        " do Contas a Pagar"_s);
        db.write(u"DELETE FROM TS_CHEQUE WHERE COD_EMP = ? AND CHEQUE_ID = ?"_s,
                 {company, chequeId});
        tx.commit();
    });
}

// The bank is padded to match the stored form, so "1" finds an account under "001". A bank that is
// no valid code throws instead of returning false.
bool ExisteContaCorrente(db::Database &db, int company, const QString &banco,
                         const QString &agencia, const QString &conta, std::optional<int> filial)
{
    QString sql = u"SELECT 1 FROM TS_CONTACORRENTE WHERE COD_EMP = ? AND COD_BAN = ? AND"
                  " AGENCIA = ? AND CONTACORRENTE = ?"_s;
    QVariantList p{company, BancoTresDigitos(banco), agencia.trimmed(), conta.trimmed()};
    if (filial) {
        sql += u" AND COD_FIL = ?"_s;
        p << *filial;
    }
    return !db.scalar(sql, p).isNull();
}

namespace {

// A column name cannot be a bound value, so the order is chosen among fixed texts here. Each of
// these columns is in the select list of ConsultaCheques, which DISTINCT asks of ORDER BY columns;
// a new order has to keep to that.
QString colunaOrdem(FiltroCheques::Ordem o)
{
    switch (o) {
    case FiltroCheques::Ordem::Banco:
        return u"C.COD_BAN"_s;
    case FiltroCheques::Ordem::Agencia:
        return u"C.AGENCIA"_s;
    case FiltroCheques::Ordem::ContaCorrente:
        return u"C.CONTA_CORRENTE"_s;
    case FiltroCheques::Ordem::NumCheque:
        return u"C.NUM_CHEQ"_s;
    case FiltroCheques::Ordem::DataPagto:
        break;
    }
    return u"C.DATA_PAGTO"_s;
}

// Expects sql to hold its WHERE already, as each condition starts with AND. The marks are
// positional, so every condition adds its values to p in the order its marks appear.
void condicoesCheques(const FiltroCheques &f, QString &sql, QVariantList &p)
{
    const auto igual = [&](const QString &coluna, const QString &valor) {
        if (valor.trimmed().isEmpty())
            return;
        sql += u" AND "_s + coluna + u" = ?"_s;
        p << valor.trimmed();
    };
    // One valid date alone sets no limit. The end is exclusive at the next midnight, so a last day
    // of 31 January becomes "before 1 February" and keeps cheques stored with a time on the 31st.
    if (f.dataIni.isValid() && f.dataFim.isValid()) {
        sql += u" AND C.DATA_PAGTO >= ? AND C.DATA_PAGTO < ?"_s;
        p << f.dataIni.startOfDay() << f.dataFim.addDays(1).startOfDay();
    }
    igual(u"C.NUM_CHEQ"_s, f.numCheq);
    igual(u"C.COD_BAN"_s, f.codBan.trimmed().isEmpty() ? QString() : BancoTresDigitos(f.codBan));
    igual(u"C.AGENCIA"_s, f.agencia);
    igual(u"C.CONTA_CORRENTE"_s, f.contaCorrente);
    if (f.status) {
        // NOT IN is never true for a null, so null statuses have to be asked for separately.
        if (f.status->isEmpty()) {
            sql += u" AND (C.STATUS IS NULL OR C.STATUS NOT IN ('0', '1', '2', '3', '4'))"_s;
        } else {
            // One mark is written per status: "0" and "3" give "IN (?, ?)" with both values bound
            // in that order.
            QStringList marcas;
            for (const QString &s : *f.status) {
                marcas << u"?"_s;
                p << s;
            }
            sql += u" AND C.STATUS IN ("_s + marcas.join(u", "_s) + u")"_s;
        }
    }
    // EXISTS rather than a join, so a cheque paying several titles of the customer is not
    // repeated.
    if (f.codCli > 0) {
        sql += u" AND EXISTS (SELECT 1 FROM TS_CHEQUE_TITULO_CR L2 JOIN CR_TITULO T2"
               " ON T2.COD_EMP = L2.COD_EMP AND T2.TITULO = L2.TITULO_CR AND T2.COD_DIV ="
               " L2.COD_FIL AND T2.TIPO = L2.TIPO AND T2.SERIE = L2.SERIE WHERE L2.CHEQUE_ID ="
               " C.CHEQUE_ID AND L2.COD_EMP = C.COD_EMP AND T2.COD_CLI = ?)"_s;
        p << f.codCli;
    }
    // The alias K exists only when ConsultaCheques joined the customers, so without comCliente the
    // name is ignored.
    if (f.comCliente && !f.nomeCliente.trimmed().isEmpty()) {
        sql += u" AND UPPER(K.NOME_FANTASIA)"_s + db::likeOperator();
        p << db::likeContains(f.nomeCliente.trimmed().toUpper());
    }
}

} // namespace

// Without comCliente each cheque is one row. With it, the join gives a row per link and DISTINCT
// folds those with the same name: a cheque paying three instalments of one customer and one of
// another gives two rows. A cheque without links stays, with an empty name.
QList<ChequeLido> ConsultaCheques(db::Database &db, const FiltroCheques &f)
{
    if (f.company <= 0)
        throw Error(u"Informe a empresa."_s);
    QString sql = u"SELECT "_s + (f.comCliente ? u"DISTINCT "_s : QString()) +
                  u"C.CHEQUE_ID, C.COD_FIL, C.COD_BAN, C.AGENCIA, C.CONTA_CORRENTE, C.NUM_CHEQ,"
                  " C.CMC7, C.STATUS, C.NOME_CHEQUE, C.CPF_CHEQUE, C.VALOR_CHEQ, C.DATA_PAGTO,"
                  " C.DATA_MOVTO, C.DPR_DATA, "_s +
                  (f.comCliente ? u"K.NOME_FANTASIA"_s : u"NULL"_s) + u" FROM TS_CHEQUE C"_s;
    if (f.comCliente)
        sql += u" LEFT JOIN TS_CHEQUE_TITULO_CR L ON L.CHEQUE_ID = C.CHEQUE_ID AND L.COD_EMP ="
               " C.COD_EMP LEFT JOIN CR_TITULO T ON T.COD_EMP = L.COD_EMP AND T.TITULO ="
               " L.TITULO_CR AND T.TIPO = L.TIPO AND T.COD_DIV = L.COD_FIL AND T.SERIE = L.SERIE"
               " LEFT JOIN TCLIENTES K ON "_s +
               db::customerCompany(db, u"K"_s) + u" = T.COD_EMP AND K.COD_CLI = T.COD_CLI"_s;
    sql += u" WHERE C.COD_EMP = ?"_s;
    QVariantList p{f.company};
    condicoesCheques(f, sql, p);
    // The id breaks ties, so cheques with equal dates or banks keep a stable order between calls.
    sql += u" ORDER BY "_s + colunaOrdem(f.ordem) + u", C.CHEQUE_ID"_s;
    QList<ChequeLido> out;
    QSqlQuery q = db.exec(sql, p);
    while (q.next()) {
        ChequeLido c;
        c.chequeId = q.value(0).toInt();
        c.codFil = q.value(1).toInt();
        c.codBan = q.value(2).toString().trimmed();
        c.agencia = q.value(3).toString().trimmed();
        c.contaCorrente = q.value(4).toString().trimmed();
        c.numCheq = q.value(5).toString().trimmed();
        c.cmc7 = q.value(6).toString().trimmed();
        c.status = q.value(7).toString().trimmed();
        c.nome = q.value(8).toString().trimmed();
        c.cpf = q.value(9).toString().trimmed();
        c.valor = q.value(10).toDouble();
        c.dataPagto = data(q.value(11));
        c.dataMovto = data(q.value(12));
        c.dprData = data(q.value(13));
        c.nomeFantasia = q.value(14).toString().trimmed();
        out << c;
    }
    return out;
}

// The bank data are joined by blanks, not dots, so FormaDoCMC7 would not see this text as a typed
// key.
LinhaPagamentoCheque LinhaPagamentoDoCheque(const ChequeLido &cheque, int codFpg,
                                            const QDate &hoje)
{
    LinhaPagamentoCheque l;
    l.chequeId = cheque.chequeId;
    l.codFpg = codFpg;
    l.valorPago = cheque.valor;
    l.cmc7 = QStringList{cheque.codBan, cheque.agencia, cheque.contaCorrente, cheque.numCheq}
                 .join(u' ');
    // With today at 10 May, a cheque good for 20 May is paid on 20 May and one good for 5 May on
    // 10 May. A cheque without a date is paid today.
    l.dtPagto = !cheque.dataPagto.isValid() || hoje >= cheque.dataPagto ? hoje : cheque.dataPagto;
    return l;
}

} // namespace tarvo::treasury
