/*
 * Works out the ICMS credit of an invoice's items, stores it on them and puts a sentence into the
 * invoice's observation. The total returned by the calculation is the amount the sentence builder
 * words and the last function stores. State travels in NotaEmLiberacao: the rate comes from its
 * branch settings, and rows the release has already read or locked are reused when their marker
 * carries this launch number, otherwise they are queried. Nothing here commits, so the caller's
 * transaction decides whether the writes stay.
 */
#include "nfe/liberacao_nf_observacao.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/value_slices.h"
#include "invoicing/nota_por_numero.h"
#include "invoicing/tax_engine.h"
#include "nfe/liberacao_nf.h"

#include <QSqlQuery>

namespace tarvo::nfe {

namespace {

double aliquotaObservacaoNF(const NotaEmLiberacao &nota)
{
    return ArredondaValor(nota.configuracao.value(QStringLiteral("ALIQ_ICMS_ME")).toDouble(), 2);
}

// The rate is tested after rounding to two decimals, so a setting of 0.004 counts as no rate. A
// missing or null rate reads as 0 and also gives false.
bool microEmpresaObservacaoNF(const NotaEmLiberacao &nota)
{
    return nota.configuracao.value(QStringLiteral("MICRO_EMP")).toString().trimmed() ==
               QLatin1String("S") &&
           aliquotaObservacaoNF(nota) != 0;
}

int divisaoObservacaoNF(const NotaEmLiberacao &nota)
{
    // The branch stands in only when the row has no COD_DIV key; a null value under that key
    // converts to 0.
    return nota.lancamento.value(QStringLiteral("COD_DIV"), nota.filial).toInt();
}

// SIT_TRIB is the origin digit and then the CST (two digits) or the CSOSN (three).
bool itemComCreditoObservacaoNF(const QString &sitTrib)
{
    // Both readings start after the origin digit: "041" gives CST "41", while "0101" gives "10"
    // and CSOSN "101", so either match suffices. Text too short to hold a code yields a shorter or
    // empty piece and matches nothing.
    const QString cst = sitTrib.mid(1, 2);
    const QString csosn = sitTrib.mid(1, 3);
    return cst == QLatin1String("00") || cst == QLatin1String("41") ||
           csosn == QLatin1String("101") || csosn == QLatin1String("201");
}

} // namespace

double CalculaICMSSimplesNacional(NotaEmLiberacao &nota)
{
    db::Database &db = *nota.db;
    const double aliquota = aliquotaObservacaoNF(nota);
    const int divisao = divisaoObservacaoNF(nota);
    QList<invoicing::ItemLidoNF> itens;
    // The same run object serves one invoice after another, so the marker must name this launch; 0
    // means nothing was read. The list was read for the run's branch, hence the last condition.
    if (nota.itensLidosDe == nota.codLanc && nota.codLanc != 0 && divisao == nota.filial) {
        itens = nota.itensLidos; // the release's CFOP check has just read them
    } else {
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT ITEM, SIT_TRIB, COALESCE(VR_TOTAL, 0), COALESCE(VR_FRETE, 0),"
                           " COALESCE(VR_SEGURO, 0), COALESCE(VR_DESPACESS, 0) FROM NF_LANC_ITEM"
                           " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ? ORDER BY ITEM"),
            {nota.empresa, divisao, nota.codLanc});
        while (q.next())
            itens << invoicing::ItemLidoNF{q.value(0).toInt(),    QString(),
                                           q.value(1).toString(), q.value(2).toDouble(),
                                           q.value(3).toDouble(), q.value(4).toDouble(),
                                           q.value(5).toDouble()};
    }
    struct CreditoItemSimples {
        int item;
        double credito;
    };
    QList<CreditoItemSimples> creditos;
    for (const invoicing::ItemLidoNF &i : std::as_const(itens)) {
        if (!itemComCreditoObservacaoNF(i.sitTrib))
            continue;
        invoicing::LinhaFiscal linha;
        linha.valor = i.vrTotal;
        linha.frete = i.vrFrete;
        linha.seguro = i.vrSeguro;
        linha.despesas = i.vrDespAcess;
        creditos.append({i.item, invoicing::CalculaCreditoSimplesLinha(linha, aliquota)});
    }
    // Summed in whole cents, so binary fractions cannot drift: 0.10 and 0.20 add up as 10 + 20 =
    // 30, returned as 0.30.
    qint64 centavos = 0;
    for (const CreditoItemSimples &c : creditos)
        centavos += EmCentavos(c.credito);
    // Each item's credit by its number, one statement for up to 100 items.
    constexpr qsizetype kItensPorComando = 100;
    // 250 credits go out as 100, 100 and 50; with no credits no statement runs and the total is 0.
    for (qsizetype inicio = 0; inicio < creditos.size(); inicio += kItensPorComando) {
        const QList<CreditoItemSimples> lote = creditos.mid(inicio, kItensPorComando);
        QString sql = QStringLiteral("UPDATE NF_LANC_ITEM SET VR_ICMS_ME = CASE ITEM");
        QVariantList valores;
        for (const CreditoItemSimples &c : lote) {
            sql += QStringLiteral(" WHEN ? THEN CAST(? AS DOUBLE PRECISION)");
            valores << c.item << c.credito;
        }
        // The CASE has no ELSE, so the IN list must name the same items: any other row reached
        // would get a null credit. Values are bound in the order of the text: item and credit
        // pairs, the key, then the items again.
        sql += QStringLiteral(
                   " END WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ? AND ITEM IN (") +
               db::placeholderList(lote.size()) + QLatin1Char(')');
        valores << nota.empresa << divisao << nota.codLanc;
        for (const CreditoItemSimples &c : lote)
            valores << c.item;
        db.exec(sql, valores);
    }
    return double(centavos) / 100;
}

QString TextoCreditoSimplesNacional(double total, double aliquota)
{
    // The closing blank matters, because the text is later joined to the stored observation
    // without a separator.
    return QStringLiteral("Permite o aproveitamento do credito do ICMS no valor de R$ ") +
           floatToText(ArredondaValor(total, 2)) + QStringLiteral(" correspondente a") +
           QStringLiteral(" aliquota de ") + formatFloat(QStringLiteral("#,##0.00"), aliquota) +
           QStringLiteral(" % nos termos do art.23 da LC 123/06. ");
}

void AtualizaObservacaoNF(NotaEmLiberacao &nota, const QString &texto, double totalCredito)
{
    db::Database &db = *nota.db;
    const QVariantList chave{nota.empresa, nota.filial, nota.codLanc};
    // Composed on the stored text, whole: the run's copy may be stale, and a memo has no
    // length to cut it to. The row is locked as it is read, so that another workstation's text
    // composed at the same time waits and is kept; the release holds it already, with its text.
    QString gravada;
    if (nota.lancamentoTravadoDe == nota.codLanc && nota.codLanc != 0) {
        gravada = nota.lancamento.value(QStringLiteral("OBS")).toString();
    } else {
        QSqlQuery linha = db::lockRows(db,
                                       QStringLiteral("SELECT OBS FROM NF_LANC WHERE ") +
                                           invoicing::CondicaoNotaPorChave(db),
                                       chave);
        gravada = linha.next() ? linha.value(0).toString() : QString();
        // Ends the read before the same row is updated; the lock lasts as long as the transaction.
        linha.finish();
    }
    // Text already present is not looked for, so a second call with the same sentence would put it
    // in twice.
    const QString obs = (texto + gravada).trimmed();
    // In the other case the total is ignored and the invoice's rate and credit columns keep what
    // they held.
    if (microEmpresaObservacaoNF(nota))
        db.exec(QStringLiteral("UPDATE NF_LANC SET OBS = ?, ALIQ_ICMS_ME = ?, VR_ICMS_ME = ?"
                               " WHERE ") +
                    invoicing::CondicaoNotaPorChave(db),
                {obs, aliquotaObservacaoNF(nota), ArredondaValor(totalCredito, 2), nota.empresa,
                 nota.filial, nota.codLanc});
    else
        db.exec(QStringLiteral("UPDATE NF_LANC SET OBS = ? WHERE ") +
                    invoicing::CondicaoNotaPorChave(db),
                {obs, nota.empresa, nota.filial, nota.codLanc});
    // The header step appends the transparency sentence to this copy and writes OBS again, so a
    // stale copy would erase the text just stored.
    nota.lancamento.insert(QStringLiteral("OBS"), obs);
}

} // namespace tarvo::nfe
