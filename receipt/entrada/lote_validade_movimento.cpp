#include "receipt/entrada/lote_validade_movimento.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "stock/lot_routines.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::receipt {

namespace {

// Quantities are compared and kept at their column's three decimals.
qint64 milesimos(double v)
{
    return qRound64(ArredondaValor(v, 3) * 1000);
}

LoteMovimento leLote(const QSqlQuery &q)
{
    LoteMovimento l;
    l.id = q.value(0).toInt();
    l.empresa = q.value(1).toInt();
    l.filial = q.value(2).toInt();
    l.produto = q.value(3).toInt();
    l.numLote = q.value(4).toInt();
    l.lanc = q.value(5).toInt();
    l.dtValidade = db::toDate(q.value(6));
    l.dtFabricacao = db::toDate(q.value(7));
    if (!q.value(8).isNull())
        l.sldInicial = ArredondaValor(q.value(8).toDouble(), 3);
    l.saidas = ArredondaValor(q.value(9).toDouble(), 3);
    l.sldFinal = ArredondaValor(q.value(10).toDouble(), 3);
    l.obs = q.value(11).toString();
    return l;
}

const char *kColunasLote = "ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD, NUM_LOTE, LANC,"
                           " DT_VALIDADE, DT_FABRICACAO, SLD_INICIAL, SAIDAS, SLD_FINAL, OBS";

} // namespace

QString ObsLoteAutomatico()
{
    return QStringLiteral("ESTE LOTE FOI CRIADO AUTOMATICAMENTE PELO SISTEMA");
}

int NumeroLote(const QDate &validade)
{
    return validade.isValid() ? validade.toString(QStringLiteral("ddMMyyyy")).toInt() : 0;
}

QList<LoteMovimento> CarregaLotesProduto(db::Database &db, int empresa, int produto, int lanc)
{
    const QString movimento = lanc > 0 ? QStringLiteral("LANC = ?") : QStringLiteral("LANC IS NULL");
    QVariantList p{empresa, produto};
    if (lanc > 0)
        p << lanc;
    p << 0 << 0;
    QSqlQuery q = db.exec(QStringLiteral("SELECT ") + QString::fromLatin1(kColunasLote) +
                              QStringLiteral(" FROM CE_LOTEVALIDADE WHERE COD_EMP = ? AND"
                                             " COD_PROD = ? AND ") +
                              movimento +
                              QStringLiteral(" AND (COALESCE(SAIDAS, ?) < SLD_INICIAL OR"
                                             " SLD_INICIAL < ?) ORDER BY ID_LOTEVALIDADE"),
                          p);
    QList<LoteMovimento> lotes;
    while (q.next())
        lotes << leLote(q);
    return lotes;
}

LoteMovimento NovoLote(int empresa, int filial, int produto, std::optional<double> quantidade,
                       int contadorNovosLotes)
{
    LoteMovimento l;
    l.provisorio = contadorNovosLotes + 1;
    l.empresa = empresa;
    l.filial = filial;
    l.produto = produto;
    if (quantidade)
        l.sldInicial = ArredondaValor(*quantidade, 3);
    return l;
}

std::optional<QString> RecusaLote(const LoteMovimento &l, const QDate &hoje)
{
    // Rounded to the nearest whole number, halves to even, as the check always did: 0,4 and
    // 0,5 are not above zero.
    if (!l.sldInicial || !(std::nearbyint(*l.sldInicial) > 0))
        return QStringLiteral("Saldo Inicial deve ser maior que zero! ");
    if (!l.dtFabricacao.isValid())
        return QStringLiteral("Por favor, preencha a data de fabricação da linha inserida! ");
    if (l.dtFabricacao > hoje)
        return QStringLiteral("Data de Fabricação maior que data atual! ");
    if (l.dtValidade.isValid() && l.dtValidade < hoje)
        return QStringLiteral("Data de Validade menor que data atual! ");
    if (l.dtValidade.isValid() && l.dtFabricacao > l.dtValidade)
        return QStringLiteral("Data de Validade menor que Data de Fabricação! ");
    return std::nullopt;
}

void AjustaLoteNegativo(LoteMovimento &l, double x)
{
    const double inicial = l.sldInicial.value_or(0);
    if (milesimos(l.saidas) > milesimos(x)) {
        l.sldFinal = l.saidas <= 0 || inicial >= 0 ? inicial - l.saidas : l.saidas + inicial;
    } else {
        l.saidas = -x;
        l.sldFinal = inicial - l.saidas;
    }
    l.saidas = ArredondaValor(l.saidas, 3);
    l.sldFinal = ArredondaValor(l.sldFinal, 3);
    l.obs = ObsLoteAutomatico();
}

void ConfirmaLote(LoteMovimento &l, double saldoLoteNegativo)
{
    l.numLote = NumeroLote(l.dtValidade);
    if (saldoLoteNegativo >= 0) {
        l.sldFinal = ArredondaValor(l.sldInicial.value_or(0) - l.saidas, 3);
        l.obs.clear();
    } else {
        AjustaLoteNegativo(l, saldoLoteNegativo);
    }
}

bool SomaFechaItem(const QList<LoteMovimento> &grade, double quantidadeItem)
{
    if (grade.isEmpty())
        return true;
    qint64 soma = 0;
    for (const LoteMovimento &l : grade)
        soma += milesimos(l.sldInicial.value_or(0));
    return soma == milesimos(quantidadeItem);
}

void TransfereLotesTemporarios(const QList<LoteMovimento> &grade, QList<LoteMovimento> &mantidos)
{
    for (const LoteMovimento &l : grade) {
        bool achou = false;
        for (LoteMovimento &m : mantidos) {
            if (m.mesmoLote(l)) {
                m = l;
                achou = true;
                break;
            }
        }
        if (!achou)
            mantidos << l;
    }
}

std::optional<QString> LotesComSaidas(db::Database &db, int empresa, int lanc, int produto)
{
    QVariantList p{empresa, lanc};
    QString sql = QStringLiteral("SELECT NUM_LOTE, ID_LOTEVALIDADE FROM CE_LOTEVALIDADE WHERE"
                                 " COD_EMP = ? AND LANC = ?");
    if (produto > 0) {
        sql += QStringLiteral(" AND COD_PROD = ?");
        p << produto;
    }
    sql += QStringLiteral(" AND SAIDAS > ? ORDER BY ID_LOTEVALIDADE LIMIT 1");
    p << 0;
    QSqlQuery q = db.exec(sql, p);
    if (!q.next())
        return std::nullopt;
    return QStringLiteral("Lote %1 código %2 já possui saídas. Verifique manualmente este lote.")
        .arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
}

std::optional<QString> EstornaLotesValidade(db::Database &db, int empresa, int lanc, int produto)
{
    QVariantList p{empresa, lanc};
    QString filtro = QStringLiteral(" FROM CE_LOTEVALIDADE WHERE COD_EMP = ? AND LANC = ?");
    if (produto > 0) {
        filtro += QStringLiteral(" AND COD_PROD = ?");
        p << produto;
    }
    // An output registered between the check and the deletion would lose its batch.
    if (db.inTransaction())
        db::lockRows(db, QStringLiteral("SELECT ID_LOTEVALIDADE") + filtro, p);
    if (std::optional<QString> saidas = LotesComSaidas(db, empresa, lanc, produto))
        return saidas;
    db.exec(QStringLiteral("DELETE") + filtro, p);
    return std::nullopt;
}

int ContaLoteValidade(db::Database &db, int id, int lanc)
{
    if (lanc > 0)
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CE_LOTEVALIDADE WHERE"
                                        " ID_LOTEVALIDADE = ? AND LANC = ?"),
                         {id, lanc})
            .toInt();
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CE_LOTEVALIDADE WHERE"
                                    " ID_LOTEVALIDADE = ?"),
                     {id})
        .toInt();
}

void GravaLotesMovimento(db::Database &db, int empresa, int lanc, const QString &apelido,
                         const QList<LoteMovimento> &lotes)
{
    if (lotes.isEmpty())
        return;
    if (!db.inTransaction())
        throw Error(QStringLiteral("Os lotes do item são gravados dentro da gravação do "
                                   "lançamento."));
    const QDateTime agora = db.serverDateTime();
    for (const LoteMovimento &l : lotes) {
        const bool desteMovimento = l.id > 0 && ContaLoteValidade(db, l.id, lanc) > 0;
        const bool existente = desteMovimento || (l.id > 0 && ContaLoteValidade(db, l.id, 0) > 0);
        const char *mensagem = desteMovimento ? "Erro ao atualizar lote de validade cod(09) "
                                                "Msg.Original: "
                               : existente    ? "Erro ao inserir lote de validade cod(10) "
                                                "Msg.Original: "
                                              : "Erro ao inserir lote de validade cod(11) "
                                                "Msg.Original: ";
        try {
            const double inicial = ArredondaValor(l.sldInicial.value_or(0), 3);
            if (existente) {
                stock::SP_ERP_ATUALIZA_LOTEVALIDADE(
                    db, {.PID_LOTEVAL = l.id,
                         .PCOD_EMP = empresa,
                         .PCOD_FIL = l.filial,
                         .PCOD_PROD = l.produto,
                         .PNUM_LOTE = NumeroLote(l.dtValidade),
                         .PLANC = lanc,
                         .PDT_VALIDADE = l.dtValidade,
                         .PDT_FABRIC = l.dtFabricacao,
                         .PSLD_INICIAL = inicial,
                         .PSAIDAS = ArredondaValor(l.saidas, 3),
                         .PSLD_FINAL = ArredondaValor(l.sldFinal, 3),
                         .POBS = l.obs,
                         .PDT_ALTERACAO = agora,
                         .PUSR_ALTERACAO = apelido,
                         .PTIPO_INCLUSAO = 1});
            } else {
                stock::SP_ERP_LANCA_LOTEVALIDADE(
                    db, {.PID_LOTEVAL = app::ProximoCodigo(db, QStringLiteral("ID_LOTEVALIDADE"),
                                                           QStringLiteral("CE_LOTEVALIDADE")),
                         .PCOD_EMP = empresa,
                         .PCOD_FIL = l.filial,
                         .PCOD_PROD = l.produto,
                         .PNUM_LOTE = NumeroLote(l.dtValidade),
                         .PLANC = lanc,
                         .PDT_VALIDADE = l.dtValidade,
                         .PDT_FABRIC = l.dtFabricacao,
                         .PSLD_INICIAL = inicial,
                         .PSAIDAS = ArredondaValor(l.saidas, 3),
                         .PSLD_FINAL = ArredondaValor(l.sldFinal, 3),
                         .POBS = l.obs,
                         .PDT_CADASTRO = agora,
                         .PUSR_CADASTRO = apelido,
                         .PTIPO_INCLUSAO = 1});
            }
        } catch (const std::exception &e) {
            throw Error(QString::fromUtf8(mensagem) + errorMessage(e));
        }
    }
}

} // namespace tarvo::receipt
