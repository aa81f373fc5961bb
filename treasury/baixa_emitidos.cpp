#include "treasury/baixa_emitidos.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/db/value_slices.h"
#include "treasury/cheques.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QMap>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

const QString kBaixadosPorOutro = u"Um ou mais cheques já foram baixados por outro usuário. Nada"
                                  " foi gravado."_s;

// The run's cheques locked in id order; their amounts, each still an open issued cheque.
QMap<int, double> travaEmitidos(db::Database &db, const BaixaEmitidos &b)
{
    QList<int> ids;
    for (const BaixaChequeEmitido &c : b.baixas)
        ids << c.chequeId;
    std::sort(ids.begin(), ids.end());
    QMap<int, double> valores;
    db::forEachSlice(ids, [&](const QString &ph, const QVariantList &slice) {
        QSqlQuery q = db::lockRows(db,
                                   u"SELECT CHEQUE_ID, VALOR_CHEQ, DT_BAIXA, EMITIDO, COD_FIL FROM"
                                   " TS_CHEQUE WHERE COD_EMP = ? AND CHEQUE_ID IN (%1)"
                                   " ORDER BY CHEQUE_ID"_s.arg(ph),
                                   QVariantList{b.company} + slice);
        while (q.next())
            if (q.value(2).isNull() && q.value(3).toString().trimmed() == u"S"_s &&
                q.value(4).toInt() == b.codFil)
                valores.insert(q.value(0).toInt(), q.value(1).toDouble());
    });
    if (valores.size() != ids.size())
        throw Error(kBaixadosPorOutro);
    return valores;
}

void lancaBaixa(db::Database &db, const BaixaEmitidos &b, const ContaCaixa &conta,
                const BaixaChequeEmitido &c, double valor, const QDateTime &agora)
{
    MovimentoCaixa mov;
    mov.codEmp = b.company;
    mov.codFil = b.codFil;
    mov.codPort = b.caixa->codPort;
    mov.codCta = conta.codCta;
    mov.debCred = conta.debCred;
    mov.data = c.dtBaixa.startOfDay();
    mov.vrMovim = valor;
    mov.tipoMovto = u"A"_s;
    mov.usuarioCad = b.nomeUsuario;
    mov.dtHoraCad = agora;
    mov.historico = b.caixa->historico;
    mov.tipoIntegracao = 3;
    std::optional<ContrapartidaCaixa> cp;
    if (b.caixa->codPortCp > 0 && b.caixa->codPortCp != b.caixa->codPort)
        cp = ContrapartidaCaixa{.codPort = b.caixa->codPortCp, .codCta = conta.codCta};
    GravaLancamentoCaixa(db, mov, cp);
}

} // namespace

QList<ChequeEmitido> ChequesEmitidosAbertos(db::Database &db, int company, int codFil,
                                            const QString &banco, const QString &agencia,
                                            const QString &conta)
{
    QList<ChequeEmitido> out;
    QSqlQuery q = db.exec(u"SELECT CHEQUE_ID, NUM_CHEQ, CONTA_CORRENTE, VALOR_CHEQ, DATA_PAGTO"
                          " FROM TS_CHEQUE WHERE COD_EMP = ? AND COD_FIL = ? AND COD_BAN = ? AND"
                          " AGENCIA = ? AND CONTA_CORRENTE = ? AND EMITIDO = 'S' AND DT_BAIXA IS"
                          " NULL ORDER BY DATA_PAGTO, CHEQUE_ID"_s,
                          {company, codFil, BancoTresDigitos(banco), agencia.trimmed(),
                           conta.trimmed()});
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString().trimmed(),
                    q.value(2).toString().trimmed(), q.value(3).toDouble(),
                    q.value(4).toDateTime().date()});
    return out;
}

QString RecusaBaixaEmitidos(db::Database &db, const BaixaEmitidos &b)
{
    if (!b.caixa)
        return QString();
    const std::optional<FechamentoCaixa> f =
        FechamentoPortador(db, b.company, b.codFil, b.caixa->codPort);
    if (!f)
        return u"Inicialização do portador não encontrada!"_s;
    // Each cheque's own date against the closing of the chosen branch's holder.
    for (const BaixaChequeEmitido &c : b.baixas)
        if (c.dtBaixa <= f->data)
            return u"A data do movimento deve ser maior que a data do último fechamento!"_s;
    if (b.caixa->codCta.trimmed().isEmpty())
        return u"Conta de integração Caixa e Bancos deve ser preenchida !"_s;
    return QString();
}

int BaixaChequesEmitidos(db::Database &db, const BaixaEmitidos &b)
{
    const QString recusa = RecusaBaixaEmitidos(db, b);
    if (!recusa.isEmpty())
        throw Error(recusa);
    int baixados = 0;
    db::runWithRetries(db, [&] {
        baixados = 0;
        db::Transaction tx(db);
        const QDateTime agora = db::DataHoraServidor(db);
        const QMap<int, double> valores = travaEmitidos(db, b);
        std::optional<ContaCaixa> conta;
        if (b.caixa) {
            conta = TdmCaixaeBancos(db).Conta(b.company, b.caixa->codCta);
            if (!conta)
                throw Error(u"Conta de integração Caixa e Bancos deve ser preenchida !"_s);
        }
        for (const BaixaChequeEmitido &c : b.baixas) {
            if (conta)
                lancaBaixa(db, b, *conta, c, valores.value(c.chequeId), agora);
            baixados += db.write(u"UPDATE TS_CHEQUE SET DT_BAIXA = ?, USUARIO_BAIXA = ? WHERE"
                                 " COD_EMP = ? AND CHEQUE_ID = ? AND DT_BAIXA IS NULL"_s,
                                 {c.dtBaixa.startOfDay(), b.usuario, b.company, c.chequeId});
        }
        if (baixados != b.baixas.size())
            throw Error(kBaixadosPorOutro);
        tx.commit();
    });
    return baixados;
}

} // namespace tarvo::treasury
