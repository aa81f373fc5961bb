#include "treasury/extrato_caixa.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "treasury/livro_caixa.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// A bank's amount text: "." or "," as the decimal mark, no thousands; unreadable reads as 0.
double valorExtrato(const QString &texto)
{
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::abs(v) : 0;
}

db::RowSet totais(double credito, double debito)
{
    db::RowSet r;
    r.columns << u"VR_SALDOFIM"_s << u"VR_CRED"_s << u"VR_DEB"_s;
    const double cred = ArredondaValor(credito, 2);
    const double deb = ArredondaValor(debito, 2);
    r.rows << QVariantList{ArredondaValor(cred - deb, 2), cred, deb};
    return r;
}

} // namespace

db::RowSet SP_ERP_CONSCXEXTRATO(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PORT,
                                int PTIPO)
{
    double credito = 0, debito = 0;
    if (PTIPO == 1 || PTIPO == 2) {
        QSqlQuery q = db.exec(u"SELECT DEB_CRED, VALOR_TRANS FROM CX_EXTRATO WHERE COD_EMP = ? AND"
                              " COD_FIL = ? AND COD_PORT = ?"_s,
                              {PCOD_EMP, PCOD_FIL, PCOD_PORT});
        while (q.next())
            (q.value(0).toString().trimmed() == u"D"_s ? debito : credito) +=
                valorExtrato(q.value(1).toString());
        return totais(credito, debito);
    }
    if (PTIPO == 3) {
        QSqlQuery q = db.exec(u"SELECT DEB_CRED, SUM(VR_MOVIM) FROM CX_MOVIMENTO WHERE COD_EMP = ?"
                              " AND COD_FIL = ? AND COD_PORT = ? AND COALESCE(TIPO_MOVTO, 'N') <>"
                              " 'F' GROUP BY DEB_CRED"_s,
                              {PCOD_EMP, PCOD_FIL, PCOD_PORT});
        while (q.next())
            (q.value(0).toString().trimmed() == u"D"_s ? debito : credito) += q.value(1).toDouble();
        return totais(credito, debito);
    }
    db::RowSet vazio;
    vazio.columns << u"VR_SALDOFIM"_s << u"VR_CRED"_s << u"VR_DEB"_s;
    return vazio;
}

db::RowSet PRC_ERP_CONSCXMOV_ANALITICOIII(db::Database &db,
                                          const PRC_ERP_CONSCXMOV_ANALITICOIII_Args &args)
{
    const QDate inicio = args.PDT_INI.date();
    const QDate fim = args.PDT_FIM.date();
    const SaldoCaixa walk =
        CalculaSaldoCaixa(db, args.PCOD_EMP, args.PCOD_FIL, args.PCOD_PORT, inicio, fim);
    double saldoIni = walk.saldoIni;
    QList<const LinhaSaldoCaixa *> periodo;
    for (const LinhaSaldoCaixa &l : walk.linhas) {
        if (inicio.isValid() && l.data.date() < inicio)
            saldoIni = l.saldo;
        else
            periodo << &l;
    }
    const double saldoFim = periodo.isEmpty() ? saldoIni : periodo.last()->saldo;
    db::RowSet r;
    r.columns << u"DATA"_s << u"COD_CTA"_s << u"HISTORICO"_s << u"VALOR"_s << u"VR_SALDO"_s
              << u"SEQ"_s << u"VR_ENTRADA"_s << u"VR_SAIDA"_s << u"VR_SALDOINI"_s
              << u"VR_SALDOFIM"_s;
    for (const LinhaSaldoCaixa *l : periodo)
        r.rows << QVariantList{l->data,
                               l->codCta,
                               l->historico,
                               ArredondaValor(l->entrada - l->saida, 2),
                               l->saldo,
                               l->seq,
                               l->entrada,
                               l->saida,
                               saldoIni,
                               saldoFim};
    return r;
}

} // namespace tarvo::treasury
