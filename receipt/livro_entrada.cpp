#include "receipt/livro_entrada.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>
#include <QStringList>

#include <vector>

namespace tarvo::receipt {

namespace {

double r2(double v) { return ArredondaValor(v, 2); }

} // namespace

ValoresLivroEntrada RegraLivroEntrada(const ItemLivroEntrada &item)
{
    static const QStringList tributadas{QStringLiteral("00"), QStringLiteral("10"),
                                        QStringLiteral("20"), QStringLiteral("70"),
                                        QStringLiteral("90"), QStringLiteral("900")};
    static const QStringList reduzidas{QStringLiteral("20"), QStringLiteral("70")};
    static const QStringList isentas{QStringLiteral("30"),  QStringLiteral("40"),
                                     QStringLiteral("41"),  QStringLiteral("103"),
                                     QStringLiteral("300"), QStringLiteral("400")};
    const QString cst = item.cst.trimmed();
    const double operacao = r2(item.vrTotal + item.frete + item.seguro + item.despesas);
    ValoresLivroEntrada v;
    v.contabil = r2(operacao + item.ipi + item.icmsSt + item.fcpSt);
    const bool tributada = tributadas.contains(cst) && item.aliqIcms > 0;
    if (tributada) {
        v.baseIcms = r2(item.baseIcms);
        v.icms = r2(item.icms);
    }
    if (tributada && reduzidas.contains(cst)) {
        // The kept share in whole hundredths of a percent, as the exit book takes it: 100 − 97.84
        // in doubles is off in the last digits, enough to tip a half cent.
        const double mantida = double(10000 - EmCentavos(item.redBaseIcms));
        v.isentas = r2(operacao - r2(operacao * mantida / 10000.0));
    }
    else if (isentas.contains(cst))
        v.isentas = operacao;
    v.outras = r2(v.contabil - v.baseIcms - v.isentas);
    return v;
}

namespace {

// One rule for both books' tables; the names come from the two fixed pairs below.
void atualizaLivro(db::Database &db, const QString &cabecalho, const QString &itens, int company,
                   int lanc)
{
    db::Transaction tx(db);
    struct Linha {
        int item = 0;
        ValoresLivroEntrada v;
    };
    std::vector<Linha> linhas;
    {
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT ITEM, CST, ICMS, RED_BASE_ICMS, VR_TOTAL, VR_FRETE, VR_SEGURO,"
                           " VR_DESPACESS, VLR_IPI, VR_ICMS_ST, VLR_FCP_ST,"
                           " VR_LV_BASE_CALC_ICMS, VR_LV_ICMS FROM %1"
                           " WHERE COD_EMP = ? AND LANC = ? ORDER BY ITEM")
                .arg(itens),
            {company, lanc});
        while (q.next()) {
            ItemLivroEntrada i;
            i.cst = q.value(1).toString();
            i.aliqIcms = q.value(2).toDouble();
            i.redBaseIcms = q.value(3).toDouble();
            i.vrTotal = q.value(4).toDouble();
            i.frete = q.value(5).toDouble();
            i.seguro = q.value(6).toDouble();
            i.despesas = q.value(7).toDouble();
            i.ipi = q.value(8).toDouble();
            i.icmsSt = q.value(9).toDouble();
            i.fcpSt = q.value(10).toDouble();
            i.baseIcms = q.value(11).toDouble();
            i.icms = q.value(12).toDouble();
            linhas.push_back({q.value(0).toInt(), RegraLivroEntrada(i)});
        }
    }
    ValoresLivroEntrada total;
    const QString porItem = QStringLiteral("UPDATE %1 SET VR_LV_CONTABIL = ?,"
                                           " VR_LV_BASE_CALC_ICMS = ?, VR_LV_ICMS = ?,"
                                           " VR_LV_ISENTAS = ?, VR_LV_OUTRAS = ? WHERE COD_EMP = ?"
                                           " AND LANC = ? AND ITEM = ?")
                                .arg(itens);
    for (const Linha &l : linhas) {
        db.write(porItem, {l.v.contabil, l.v.baseIcms, l.v.icms, l.v.isentas, l.v.outras, company,
                           lanc, l.item});
        total.contabil += l.v.contabil;
        total.baseIcms += l.v.baseIcms;
        total.icms += l.v.icms;
        total.isentas += l.v.isentas;
        total.outras += l.v.outras;
    }
    db.exec(QStringLiteral("UPDATE %1 SET VR_LV_CONTABIL = ?, VR_LV_BASE_CALC_ICMS = ?,"
                           " VR_LV_ICMS = ?, VR_LV_ISENTAS = ?, VR_LV_OUTRAS = ?"
                           " WHERE COD_EMP = ? AND LANC = ?")
                .arg(cabecalho),
            {r2(total.contabil), r2(total.baseIcms), r2(total.icms), r2(total.isentas),
             r2(total.outras), company, lanc});
    tx.commit();
}

} // namespace

void SP_ERP_ATUALIZA_LIVRO_ENTRADA_PORLANC_NPROC(db::Database &db, int PCOD_EMP, int PCOD_LANC)
{
    atualizaLivro(db, QStringLiteral("CE_MOVIM_NPROC"), QStringLiteral("CE_MOVIM_ITEM_NPROC"),
                  PCOD_EMP, PCOD_LANC);
}

void SP_ERP_ATUALIZA_LIVRO_ENTRADA_PORLANC(db::Database &db, int PCOD_EMP, int PCOD_LANC,
                                           [[maybe_unused]] const QString &PNF_COMP)
{
    atualizaLivro(db, QStringLiteral("CE_MOVIM"), QStringLiteral("CE_MOVIM_ITEM"), PCOD_EMP,
                  PCOD_LANC);
}

} // namespace tarvo::receipt
