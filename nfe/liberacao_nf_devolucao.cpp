#include "nfe/liberacao_nf_devolucao.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "invoicing/nota_por_numero.h"
#include "nfe/liberacao_nf.h"
#include "nfe/liberacao_nf_falha.h"
#include "payables/despesa_pedido.h"
#include "sales/estorno_pedido.h"
#include "sales/pedido_auditoria.h"

#include <QSqlQuery>

#include <functional>

namespace tarvo::nfe {

namespace {

// A statement the step reports by its own text, the return invoice's launch and the failure.
void devolucaoPasso(const NotaEmLiberacao &nota, const char *texto,
                    const std::function<void()> &passo)
{
    try {
        passo();
    } catch (const FalhaLiberacaoNF &) {
        throw;
    } catch (const std::exception &e) {
        throw FalhaDeExcecaoLiberacaoNF(QString::fromUtf8(texto) + QString::number(nota.codLanc),
                                        e);
    }
}

QString devolucaoFlag(const QVariant &value)
{
    return value.toString().trimmed();
}

bool devolucaoHabilita(const QVariant &flag)
{
    const QString f = devolucaoFlag(flag);
    return f.isEmpty() || f == QLatin1String("S");
}

struct DevolucaoNotaOriginal {
    int empresa = 0;
    int filial = 0;
    QVariant nf;
    QVariant serie;
};

} // namespace

void CancelaPedidosDevolucaoNF(NotaEmLiberacao &nota)
{
    db::Database &db = *nota.db;
    const int empresa = nota.empresa;

    QList<int> pedidos;
    devolucaoPasso(
        nota, "Erro na pesquisa do vinculo do Pedido x NF de devolução. Lançamento:", [&] {
            QSqlQuery q = db.exec(
                QStringLiteral("SELECT D.COD_PED FROM NF_DEV_TOTAL_PEDNF D"
                               " INNER JOIN PV_PEDIDO P ON (P.COD_EMP = D.COD_EMP AND"
                               " P.COD_PED = D.COD_PED)"
                               " WHERE D.COD_EMP = ? AND D.COD_LANC = ?"
                               " AND COALESCE(TRIM(P.SITUACAO), '') <> 'C' ORDER BY D.COD_PED"),
                {empresa, nota.codLanc});
            while (q.next())
                pedidos << q.value(0).toInt();
        });

    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);

    for (const int pedido : pedidos) {
        std::optional<DevolucaoNotaOriginal> original;
        devolucaoPasso(
            nota,
            "Erro na pesquisa da NF original referente a Devolução vinculada. Lançamento:", [&] {
                // Each link's invoice by its key, in the links' order (see
                // invoicing::ValorDaNotaDoVinculo).
                const auto daNota = [&](const QString &coluna) {
                    return invoicing::ValorDaNotaDoVinculo(db, QStringLiteral("P"),
                                                           QStringLiteral("COD_DIV"), coluna);
                };
                QSqlQuery q = db.exec(
                    QStringLiteral("SELECT P.COD_EMP, P.COD_DIV, ") +
                        daNota(QStringLiteral("L.NF")) + QStringLiteral(", ") +
                        daNota(QStringLiteral("L.SERIE")) +
                        QStringLiteral(" FROM NF_PEDIDO P WHERE P.COD_EMP = ? AND P.COD_PED = ?"
                                       " AND ") +
                        daNota(QStringLiteral("1")) +
                        QStringLiteral(" IS NOT NULL ORDER BY P.COD_LANC"),
                    {empresa, pedido});
                if (q.next())
                    original = DevolucaoNotaOriginal{q.value(0).toInt(), q.value(1).toInt(),
                                                     q.value(2), q.value(3)};
            });

        // Conditional on the order still being open: a release of the same return on another
        // workstation that got here first leaves nothing to do for this order.
        int desvinculados = 0;
        devolucaoPasso(
            nota, "Erro realizar desvinculo do pedido referente a devolução. Lançamento:", [&] {
                desvinculados = db.write(
                    QStringLiteral("UPDATE PV_PEDIDO SET NF = 0, SERIE = '0', COD_FIL_NF = NULL"
                                   " WHERE COD_EMP = ? AND COD_PED = ?"
                                   " AND COALESCE(TRIM(SITUACAO), '') <> 'C'"),
                    {empresa, pedido});
            });
        if (desvinculados == 0)
            continue;

        // The billing invoice's title goes with its instalments; paid money is not ours to drop.
        if (original && !original->nf.isNull() && !original->serie.isNull()) {
            const QVariantList chave{original->empresa, original->filial, original->nf,
                                     original->serie.toString().trimmed()};
            const QString onde = QStringLiteral(" WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ?"
                                                " AND TIPO = 'NF' AND TRIM(SERIE) = ?");
            int pagas = 0;
            devolucaoPasso(
                nota,
                "Erro realizar deleção do financeiro da NF original, referente a devolução. "
                "Lançamento:",
                [&] {
                    pagas = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CR_PARCELAS") + onde +
                                          QStringLiteral(" AND (DT_PAGTO IS NOT NULL OR"
                                                         " COALESCE(VR_PAGO, 0) > 0)"),
                                      chave)
                                .toInt();
                    if (pagas > 0)
                        return;
                    db.exec(QStringLiteral("DELETE FROM CR_PARCELAS") + onde, chave);
                    db.exec(QStringLiteral("DELETE FROM CR_TITULO") + onde, chave);
                });
            if (pagas > 0)
                throw FalhaLiberacaoNF(
                    QStringLiteral("O título da NF %1 série %2, que faturou o pedido %3, tem "
                                   "parcela baixada ou paga em parte: a devolução não pode "
                                   "cancelar o pedido. Lançamento:%4")
                        .arg(original->nf.toString(), original->serie.toString().trimmed())
                        .arg(pedido)
                        .arg(nota.codLanc),
                    QStringLiteral("Estorne a baixa do título antes de liberar a devolução."),
                    QStringLiteral("FalhaLiberacaoNF"));
        }

        // The order's latest audit row; without one the order counts as enabled for both.
        sales::EntradaAuditoriaPedido entrada;
        entrada.COD_EMP = empresa;
        entrada.COD_PED = pedido;
        entrada.COD_PAGTO = 0;
        entrada.COD_VEND = 0;
        entrada.TIPO_MOVTO = 0;
        for (QVariant *flag :
             {&entrada.MOVTO_TIPO, &entrada.MOVTO_HAB_VENDA, &entrada.MOVTO_HAB_ESTOQUE,
              &entrada.MOVTO_HAB_FINANCEIRO, &entrada.MOVTO_DEVOLUCAO, &entrada.MOVTO_DESCONTO,
              &entrada.MOVTO_EXIGE_LIB_FAT})
            *flag = QString();
        {
            QSqlQuery q = db.exec(
                QStringLiteral("SELECT COD_PAGTO, COD_VEND, DT_ENTREGA, QTD_ITENS, VR_PEDIDO,"
                               " TIPO_MOVTO_NOVO, MOVTO_TIPO, MOVTO_HAB_VENDA, MOVTO_HAB_ESTOQUE,"
                               " MOVTO_HAB_FINANCEIRO, MOVTO_DEVOLUCAO, MOVTO_DESCONTO,"
                               " MOVTO_EXIGE_LIB_FAT, MOVTO_COD_TRAT_FISC_EST,"
                               " MOVTO_COD_TRAT_FISC_FORA FROM PV_PEDIDO_AUDITORIA"
                               " WHERE COD_EMP = ? AND COD_PED = ? ORDER BY ID_ALT DESC"),
                {empresa, pedido});
            if (q.next()) {
                const auto numero = [&q](int c) { return q.value(c).isNull() ? 0 : q.value(c); };
                const auto texto = [&q](int c) { return QVariant(q.value(c).toString()); };
                entrada.COD_PAGTO = numero(0);
                entrada.COD_VEND = numero(1);
                entrada.DT_ENTREGA = q.value(2);
                entrada.QTD_ITENS = q.value(3).toInt();
                entrada.VR_PEDIDO = q.value(4).toDouble();
                entrada.TIPO_MOVTO = numero(5);
                entrada.MOVTO_TIPO = texto(6);
                entrada.MOVTO_HAB_VENDA = texto(7);
                entrada.MOVTO_HAB_ESTOQUE = texto(8);
                entrada.MOVTO_HAB_FINANCEIRO = texto(9);
                entrada.MOVTO_DEVOLUCAO = texto(10);
                entrada.MOVTO_DESCONTO = texto(11);
                entrada.MOVTO_EXIGE_LIB_FAT = texto(12);
                entrada.MOVTO_COD_TRAT_FISC_EST = q.value(13);
                entrada.MOVTO_COD_TRAT_FISC_FORA = q.value(14);
            }
        }

        if (devolucaoHabilita(entrada.MOVTO_HAB_VENDA)) {
            payables::SP_ERP_EXCVBEXTRATO_DEVOLPEDVDA(db, empresa, nota.filial, pedido);
            payables::SP_ERP_INCVBEXTRATO_DEDTPMOVPEDVDA(db, empresa, nota.filial, pedido);
        }
        if (devolucaoHabilita(entrada.MOVTO_HAB_ESTOQUE))
            sales::EstornaEstoquePedido(db, empresa, pedido, nota.filial, usuario.nickname,
                                        sales::MotivoEstornoEstoque::Cancelamento);

        devolucaoPasso(
            nota, "Erro realizar cancelamento do pedido referente a devolução. Lançamento:", [&] {
                const QDateTime agora = db.serverDateTime();
                db.exec(
                    QStringLiteral("UPDATE PV_PEDIDO SET SITUACAO = 'C', USUARIO = ?, OBS = ?,"
                                   " USUARIO_CANCEL = ?, DATA_HORA_CANCEL = ?, MOTIVO_CANCEL = ?"
                                   " WHERE COD_EMP = ? AND COD_PED = ?"),
                    {usuario.nickname,
                     QStringLiteral("CANCELADO EM ") +
                         agora.date().toString(QStringLiteral("dd/MM/yyyy")),
                     usuario.nickname, agora,
                     QStringLiteral("PED. CANCELADO PELO PROCESSO INTEGRADO DE DEVOL."), empresa,
                     pedido});
            });
        devolucaoPasso(nota,
                       "Erro realizar gravação da auditoria de cancelamento do pedido referente a "
                       "devolução. Lançamento:",
                       [&] {
                           sales::GravaAuditoriaPedido(db, entrada, QStringLiteral("CANCELADO"),
                                                       usuario.name);
                       });
    }
}

} // namespace tarvo::nfe
