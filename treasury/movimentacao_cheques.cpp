/*
 * Moves cheques between situations in two steps that share one column, TS_CHEQUE.STATUS: marking
 * swaps a situation's code for its mark, and applying swaps the mark for the destination's code.
 * The reads return each cheque with its mark, and those marks come back in the batch as the
 * condition for applying it. Applying asks for a refusal first, then in a retried transaction
 * locks and compares the batch, writes the cash entry if there is one, and updates the cheques
 * last. A mismatch throws before the commit. Amounts are added as integer cents and become a
 * double only at the end.
 */
#include "treasury/movimentacao_cheques.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/db/value_slices.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QMap>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// leCheque reads these columns by position, so a new one goes at the end, or every index after it
// must shift there too.
const QString kColunas = u"CHEQUE_ID, COD_FIL, COD_BAN, AGENCIA, CONTA_CORRENTE, NUM_CHEQ, STATUS,"
                         " NOME_CHEQUE, CPF_CHEQUE, VALOR_CHEQ, DATA_PAGTO, DATA_MOVTO, DEP_DATA,"
                         " DPR_DATA, DEV_DATA, DEP_COD_CC, DEV_ALINEA"_s;
// The same four values MarcaSituacao produces and SituacaoDaMarca accepts. They are also spelled
// out in the CASE of DesmarcaCheques, so a change to the marks touches all four places.
const QString kMarcas = u"('6', '7', '8', '9')"_s;
const QString kMovidosPorOutro = u"Um ou mais cheques da seleção foram movimentados por outro"
                                 " usuário. Nada foi gravado."_s;

ChequeMovimentacao leCheque(const QSqlQuery &q)
{
    ChequeMovimentacao c;
    c.chequeId = q.value(0).toInt();
    c.codFil = q.value(1).toInt();
    c.codBan = q.value(2).toString().trimmed();
    c.agencia = q.value(3).toString().trimmed();
    c.contaCorrente = q.value(4).toString().trimmed();
    c.numCheq = q.value(5).toString().trimmed();
    // travaSelecionados compares this trimmed text with its own trimmed read, so padding from a
    // fixed-width column cannot look like a change by another user.
    c.status = q.value(6).toString().trimmed();
    c.nome = q.value(7).toString().trimmed();
    c.cpf = q.value(8).toString().trimmed();
    c.valor = q.value(9).toDouble();
    // The time of day is dropped, and a NULL column becomes an invalid QDate, not some default
    // day.
    c.dataPagto = q.value(10).toDateTime().date();
    c.dataMovto = q.value(11).toDateTime().date();
    c.depData = q.value(12).toDateTime().date();
    c.dprData = q.value(13).toDateTime().date();
    c.devData = q.value(14).toDateTime().date();
    c.depCodCc = q.value(15).toInt();
    c.devAlinea = q.value(16).toInt();
    return c;
}

QList<ChequeMovimentacao> leCheques(db::Database &db, const QString &sql,
                                    const QVariantList &params)
{
    QList<ChequeMovimentacao> out;
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        out << leCheque(q);
    return out;
}

// Works on its own copy: {7, 3, 7} becomes {3, 7}. Ascending ids make concurrent batches reach the
// rows in one order, and without repeats the size can be compared with the count of updated rows.
QList<int> ordenados(QList<int> ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// What a destination writes beside the status, with its values.
QString colunasDestino(const MovimentacaoCheques &m, const QDateTime &agora, QVariantList &params)
{
    // Each case appends its values in the order of its placeholders and returns a fragment ending
    // in a comma, because the caller continues with STATUS = ? and its value.
    const QDateTime data = m.data.startOfDay();
    switch (m.destino) {
    case SituacaoCheque::Depositado:
        params << data << m.codCc << m.usuario << agora;
        return u"DEP_DATA = ?, DEP_COD_CC = ?, DEP_USUARIO = ?, DEP_USU_DTHORA = ?, "_s;
    case SituacaoCheque::Programado:
        params << data << m.codCc << m.usuario << agora;
        // Programado shares the account, user and stamp columns with Depositado; only the date
        // column differs.
        return u"DPR_DATA = ?, DEP_COD_CC = ?, DEP_USUARIO = ?, DEP_USU_DTHORA = ?, "_s;
    case SituacaoCheque::Devolvido:
        params << data << m.codAlinea << m.usuario << agora;
        return u"DEV_DATA = ?, DEV_ALINEA = ?, DEV_USUARIO = ?, DEV_USU_DTHORA = ?, "_s;
    case SituacaoCheque::Disponivel:
        break;
    }
    // Disponível sets no column beside the status, so the deposit and return columns keep what
    // they held.
    return QString();
}

// The batch's cheques locked in id order, each still with the mark the clerk saw; their total.
std::int64_t travaSelecionados(db::Database &db, const MovimentacaoCheques &m)
{
    // The map yields its keys in ascending order, which gives the lock order, and a cheque listed
    // twice counts once in the total.
    QMap<int, QString> visto;
    for (const ChequeMovimentacao &c : m.selecionados)
        visto.insert(c.chequeId, c.status);
    // Status and amount are read again under the lock, so the total comes from the table and not
    // from the amounts the window was showing.
    QMap<int, std::pair<QString, double>> lido;
    db::forEachSlice(visto.keys(), [&](const QString &ph, const QVariantList &slice) {
        QSqlQuery q = db::lockRows(db,
                                   u"SELECT CHEQUE_ID, STATUS, VALOR_CHEQ FROM TS_CHEQUE WHERE"
                                   " COD_EMP = ? AND CHEQUE_ID IN (%1) ORDER BY CHEQUE_ID"_s.arg(ph),
                                   QVariantList{m.company} + slice);
        while (q.next())
            lido.insert(q.value(0).toInt(), {q.value(1).toString().trimmed(), q.value(2).toDouble()});
    });
    std::int64_t centavos = 0;
    for (auto it = visto.cbegin(); it != visto.cend(); ++it) {
        const auto l = lido.constFind(it.key());
        // Fails when the row was not found in this company, when its status changed (seen as '6',
        // now '2'), or when the status agrees but is no mark, as with a cheque passed in with '0'.
        if (l == lido.cend() || l->first != it.value() || !SituacaoDaMarca(l->first))
            throw Error(kMovidosPorOutro);
        centavos += EmCentavos(l->second);
    }
    return centavos;
}

LancamentoGravado lancaCaixa(db::Database &db, const MovimentacaoCheques &m, double total,
                             const QDateTime &agora)
{
    // The caller must have checked that m.caixa is set; it is dereferenced here without a test.
    const LancamentoCheques &l = *m.caixa;
    // Asked again although RecusaMovimentacao already did, because that ran before the transaction
    // began.
    if (!FechamentoPortador(db, m.company, m.codFil, l.codPort))
        throw Error(u"Inicialização do portador não encontrada!"_s);
    TdmCaixaeBancos caixa(db);
    const std::optional<ContaCaixa> conta = caixa.Conta(m.company, l.codCta);
    if (!conta)
        throw Error(u"Conta de integração Caixa e Bancos deve ser preenchida !"_s);
    MovimentoCaixa mov;
    mov.codEmp = m.company;
    mov.codFil = m.codFil;
    mov.codPort = l.codPort;
    // Code and direction both come from the account row just read, not from the text in the
    // request.
    mov.codCta = conta->codCta;
    mov.debCred = conta->debCred;
    mov.data = DataLancamentoMovimentacao(db, m).startOfDay();
    mov.vrMovim = total;
    mov.tipoMovto = u"A"_s;
    mov.usuarioCad = m.usuario;
    mov.dtHoraCad = agora;
    mov.historico = l.historico;
    mov.tipoIntegracao = 2;
    // Stays empty for holder 0 and for a counterpart equal to the holder itself: codPort 5 with
    // codPortCp 5 gives a single entry. A real counterpart uses the same account code.
    std::optional<ContrapartidaCaixa> cp;
    if (l.codPortCp > 0 && l.codPortCp != l.codPort)
        cp = ContrapartidaCaixa{.codPort = l.codPortCp, .codCta = conta->codCta};
    return GravaLancamentoCaixa(db, mov, cp);
}

} // namespace

QString CodigoSituacao(SituacaoCheque s)
{
    // Indexed by the enum's value, so the order must follow SituacaoCheque. The codes are not
    // consecutive: Depositado is index 1 but code "2".
    static const QString codigos[] = {u"0"_s, u"2"_s, u"3"_s, u"4"_s};
    return codigos[int(s)];
}

QString MarcaSituacao(SituacaoCheque s)
{
    // The mark follows the enum's order, not the code: Programado is 2, so its mark is "8" while
    // its code is "3".
    return QString::number(6 + int(s));
}

QString CaptionSituacao(SituacaoCheque s)
{
    static const QString captions[] = {u"Disponível"_s, u"Depositado"_s, u"Programado"_s,
                                       u"Devolvido"_s};
    return captions[int(s)];
}

std::optional<SituacaoCheque> SituacaoDaMarca(const QString &status)
{
    const QString s = status.trimmed();
    // The length test comes first, so an empty text never reaches s[0] and "67" is refused. For
    // "8" the subtraction below gives 2, Programado.
    if (s.size() != 1 || s[0] < u'6' || s[0] > u'9')
        return std::nullopt;
    return SituacaoCheque(s[0].unicode() - u'6');
}

QList<ChequeMovimentacao> ChequesOrigem(db::Database &db, const FiltroOrigemCheques &f)
{
    QString sql = u"SELECT "_s + kColunas +
                  u" FROM TS_CHEQUE WHERE COD_EMP = ? AND STATUS = ? AND COD_FIL = ?"_s;
    // Filtering on the plain code keeps marked cheques out of the origin list, since their STATUS
    // no longer holds it.
    QVariantList params{f.company, CodigoSituacao(f.origem), f.codFil};
    // Condition and values are added together, so the placeholders stay aligned with params
    // whichever filters are filled in.
    const auto data = [&](const char16_t *coluna, const QDate &d) {
        if (!d.isValid())
            return;
        // Whole days, whatever time a writer stamped.
        sql += u" AND %1 >= ? AND %1 < ?"_s.arg(QString::fromUtf16(coluna));
        // For 10 March the range runs from 10 March 00:00 up to, but not including, 11 March
        // 00:00.
        params << d.startOfDay() << d.addDays(1).startOfDay();
    };
    data(u"DATA_PAGTO", f.dataPagto);
    data(u"DATA_MOVTO", f.dataMovto);
    const auto texto = [&](const char16_t *coluna, const QString &t) {
        if (t.trimmed().isEmpty())
            return;
        // The column name is pasted into the SQL and must stay a literal from this function; the
        // user's text is bound as a parameter.
        sql += u" AND %1 = ?"_s.arg(QString::fromUtf16(coluna));
        params << t.trimmed();
    };
    texto(u"COD_BAN", f.banco);
    texto(u"AGENCIA", f.agencia);
    texto(u"CONTA_CORRENTE", f.contaCorrente);
    return leCheques(db, sql + u" ORDER BY DATA_PAGTO, CHEQUE_ID"_s, params);
}

// Has no branch filter, unlike ChequesOrigem: the batch covers all branches of the company.
QList<ChequeMovimentacao> ChequesSelecionados(db::Database &db, int company)
{
    // One indexed read per mark: the company's marks are few among its cheques.
    return leCheques(db,
                     u"SELECT "_s + kColunas + u" FROM TS_CHEQUE WHERE COD_EMP = ? AND STATUS IN "_s +
                         kMarcas + u" ORDER BY DATA_PAGTO, CHEQUE_ID"_s,
                     {company});
}

double TotalCheques(const QList<ChequeMovimentacao> &cheques)
{
    // Adding cents keeps binary fractions from piling up: 0.10 and 0.20 are added as 10 and 20. An
    // empty list gives 0.
    std::int64_t centavos = 0;
    for (const ChequeMovimentacao &c : cheques)
        centavos += EmCentavos(c.valor);
    return double(centavos) / 100.0;
}

int MarcaCheques(db::Database &db, int company, SituacaoCheque origem, const QList<int> &ids)
{
    int marcados = 0;
    db::runWithRetries(db, [&] {
        // The body may run again after a lost race, so the count restarts with each attempt.
        marcados = 0;
        db::Transaction tx(db);
        db::forEachSlice(ordenados(ids), [&](const QString &ph, const QVariantList &slice) {
            // The status condition settles a contest between workstations: a cheque already marked
            // elsewhere matches no row, stays as it is and is left out of the count.
            marcados += db.write(u"UPDATE TS_CHEQUE SET STATUS = ? WHERE COD_EMP = ? AND STATUS = ?"
                                 " AND CHEQUE_ID IN (%1)"_s.arg(ph),
                                 QVariantList{MarcaSituacao(origem), company,
                                              CodigoSituacao(origem)} +
                                     slice);
        });
        tx.commit();
    });
    return marcados;
}

int DesmarcaCheques(db::Database &db, int company, std::optional<SituacaoCheque> para,
                    const QList<int> &ids)
{
    int devolvidos = 0;
    db::runWithRetries(db, [&] {
        devolvidos = 0;
        db::Transaction tx(db);
        db::forEachSlice(ordenados(ids), [&](const QString &ph, const QVariantList &slice) {
            if (para) {
                devolvidos += db.write(u"UPDATE TS_CHEQUE SET STATUS = ? WHERE COD_EMP = ? AND"
                                       " STATUS IN "_s + kMarcas + u" AND CHEQUE_ID IN (%1)"_s.arg(ph),
                                       QVariantList{CodigoSituacao(*para), company} + slice);
                // Leaves only the lambda for this slice; the following slices are still processed.
                return;
            }
            // Each back to the situation its mark records.
            devolvidos += db.write(
                u"UPDATE TS_CHEQUE SET STATUS = CASE STATUS WHEN '6' THEN '0' WHEN '7' THEN '2'"
                " WHEN '8' THEN '3' ELSE '4' END WHERE COD_EMP = ? AND STATUS IN "_s +
                    kMarcas + u" AND CHEQUE_ID IN (%1)"_s.arg(ph),
                QVariantList{company} + slice);
        });
        tx.commit();
    });
    return devolvidos;
}

QDate DataLancamentoMovimentacao(db::Database &db, const MovimentacaoCheques &m)
{
    if (m.destino == SituacaoCheque::Disponivel)
        return db::DataServidor(db).date();
    return m.data;
}

// Checks run in a fixed order and the first failure is the one reported. Nothing is written or
// locked, so AplicaMovimentacaoCheques still verifies the marks itself.
QString RecusaMovimentacao(db::Database &db, const MovimentacaoCheques &m)
{
    if (m.selecionados.isEmpty())
        return u"Não há nenhum cheque selecionado para depósito!"_s;
    switch (m.destino) {
    case SituacaoCheque::Depositado:
        if (!m.data.isValid())
            return u"Data para depósito não foi selecionada!"_s;
        if (m.codCc <= 0)
            return u"Conta Corrente para Depósito não selecionada!"_s;
        break;
    case SituacaoCheque::Programado:
        if (!m.data.isValid())
            return u"Data para depósito programado não foi selecionada!"_s;
        if (m.codCc <= 0)
            return u"Conta Corrente para Depósito Programado não selecionada!"_s;
        break;
    case SituacaoCheque::Devolvido:
        if (!m.data.isValid())
            return u"Data para devolução não foi selecionada!"_s;
        if (m.codAlinea <= 0)
            return u"Alínea da Devolução não selecionada!"_s;
        break;
    case SituacaoCheque::Disponivel:
        break;
    }
    // Without a cash entry there is no holder, so the date is not compared with any closing.
    if (!m.caixa)
        return QString();
    const std::optional<FechamentoCaixa> f =
        FechamentoPortador(db, m.company, m.codFil, m.caixa->codPort);
    if (!f)
        return u"Inicialização do portador não encontrada!"_s;
    // The entry's own date against the closing, not the moment of the click.
    if (DataLancamentoMovimentacao(db, m) <= f->data)
        return u"A data do movimento deve ser maior que a data do último fechamento!"_s;
    // Only a blank code is caught here; whether the account exists is found out in lancaCaixa.
    if (m.caixa->codCta.trimmed().isEmpty())
        return u"Conta de integração Caixa e Bancos deve ser preenchida !"_s;
    return QString();
}

ResultadoMovimentacao AplicaMovimentacaoCheques(db::Database &db, const MovimentacaoCheques &m)
{
    const QString recusa = RecusaMovimentacao(db, m);
    if (!recusa.isEmpty())
        throw Error(recusa);
    ResultadoMovimentacao out;
    db::runWithRetries(db, [&] {
        // A retry must start from an empty result, because out.cheques accumulates over the
        // slices.
        out = {};
        db::Transaction tx(db);
        // One server time serves the whole batch, so the cash entry and the cheques' stamps agree.
        const QDateTime agora = db::DataHoraServidor(db);
        // Must come before the cash entry: it locks the rows and supplies the total that the entry
        // records.
        out.total = double(travaSelecionados(db, m)) / 100.0;
        if (m.caixa)
            out.lancamento = lancaCaixa(db, m, out.total, agora);
        QList<int> ids;
        for (const ChequeMovimentacao &c : m.selecionados)
            ids << c.chequeId;
        db::forEachSlice(ordenados(ids), [&](const QString &ph, const QVariantList &slice) {
            QVariantList params;
            // Built anew for each slice because params is consumed with that slice's ids; the
            // order is destination values, status, company, ids.
            const QString colunas = colunasDestino(m, agora, params);
            params << CodigoSituacao(m.destino) << m.company;
            out.cheques += db.write(u"UPDATE TS_CHEQUE SET "_s + colunas +
                                        u"STATUS = ? WHERE COD_EMP = ? AND STATUS IN "_s + kMarcas +
                                        u" AND CHEQUE_ID IN (%1)"_s.arg(ph),
                                    params + slice);
        });
        // Compared with distinct ids: for 4, 4 and 9 exactly two rows must change. Throwing here
        // skips the commit, so the cash entry does not stand without its cheques.
        if (out.cheques != ordenados(ids).size())
            throw Error(kMovidosPorOutro);
        tx.commit();
    });
    return out;
}

} // namespace tarvo::treasury
