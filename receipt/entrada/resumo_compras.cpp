#include "receipt/entrada/resumo_compras.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "nfe/xml_nfe_proc.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::receipt {

namespace {

// "yyyy-mm-dd" shown as "dd/mm/yyyy", by position as the document writes it.
QString dataDoDocumento(const QString &t)
{
    return t.mid(8, 2) + QLatin1Char('/') + t.mid(5, 2) + QLatin1Char('/') + t.left(4);
}

double v(const Valor &x)
{
    return x.value_or(0);
}

} // namespace

QString MarcaSituacaoResumo(const QString &obs)
{
    if (obs == QStringLiteral("Ainda não conferido") || obs.startsWith(u"Rejeitado, "))
        return QStringLiteral(" # ");
    if (obs == QLatin1String("Vinculado dentro da porcentagem de aceite (Qtd/Valor)") ||
        obs == QLatin1String("Vinculado, gerado novo pedido") ||
        obs == QStringLiteral("Vinculado, fora do % de aceite de QTD"))
        return QStringLiteral(" ! ");
    return QStringLiteral("   ");
}

QString VencimentosNFe(const QList<QString> &datas)
{
    if (datas.isEmpty())
        return QStringLiteral("Não informado no XML");
    QStringList textos;
    for (const QString &d : datas)
        textos << dataDoDocumento(d.trimmed());
    return QStringLiteral(": ") + textos.join(QStringLiteral(" | "));
}

QString VencimentosNFe(xml::XmlDocument &documento)
{
    QList<QString> datas;
    for (const nfe::proc::TXMLDupType &d :
         nfe::proc::GetNfeProcBinding(documento).NFe().infNFe().cobr().items())
        datas << d.dVenc();
    return VencimentosNFe(datas);
}

QString VencimentosPedidoCompra(db::Database &db, const PedidoVinculado &pedido,
                                const QDate &emissao)
{
    QString texto;
    try {
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT I.INTERVALO FROM CC_PEDIDO P INNER JOIN TCPG_ITENS I ON "
                           "(I.COD_EMP = P.COD_EMP AND I.COD_PAGTO = P.COD_CPG) WHERE "
                           "P.COD_EMP = ? AND P.COD_PED = ? ORDER BY I.PARCELA"),
            {pedido.COD_EMP, pedido.COD_PED});
        while (q.next()) {
            const QString data =
                emissao.addDays(q.value(0).toInt()).toString(QStringLiteral("dd/MM/yyyy"));
            texto += (texto.isEmpty() ? QStringLiteral(": ") : QStringLiteral(" | ")) + data;
        }
    } catch (const Error &e) {
        MensagemSistema(QStringLiteral("ERRO ao pesquisar VENCIMENTOS do Pedido de Compra "
                                       "VINCULADO!\rMsg.Original: ") +
                            e.message(),
                        QStringLiteral("E"));
    }
    return texto.isEmpty() ? QStringLiteral("Não informado no Pedido de Compra") : texto;
}

std::optional<ResumoCompras> MontaResumoCompras(NFeEntrada &r)
{
    const VinculoPedidosCompra &vinculo = r.vinculoPedidosCompra;
    QList<LinhaPedCompra> linhas;
    for (const LinhaPedCompra &l : vinculo.cdsPedCompra)
        if (l.PEDIDO > 0)
            linhas << l;
    if (linhas.isEmpty() || vinculo.cdsPedidosVinculados.isEmpty() || !r.cdsdtsXMLEntrada) {
        MensagemSistema(QStringLiteral("Lançamento não possui vínculo com Compras!"),
                        QStringLiteral("I"));
        return std::nullopt;
    }
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaPedCompra &a, const LinhaPedCompra &b) {
                         return a.ITEM_NFE < b.ITEM_NFE;
                     });
    const int tipoValor = LeParametrosAceiteCompras(r.db()).TIPO_VALOR;
    ResumoCompras resumo;
    resumo.fornecedor = r.codigoParceiro.trimmed() + QStringLiteral(" - ") + r.nomeParceiro.trimmed();
    resumo.nfe = QString::number(r.cdsdtsXMLEntrada->NF);
    resumo.vencimentosPedido = VencimentosPedidoCompra(
        r.db(), vinculo.cdsPedidosVinculados.first(), r.cdsdtsXMLEntrada->DtEmissao);
    resumo.vencimentosNFe =
        r.documentoCarregado ? VencimentosNFe(r.XMLDocument) : VencimentosNFe(QList<QString>());
    for (const LinhaPedCompra &l : linhas) {
        LinhaResumoCompras linha{l, MarcaSituacaoResumo(l.OBS), 0, 0};
        if (l.CONF_QTD != QLatin1String("F"))
            linha.diferencaQtd = ArredondaValor(l.QTD_NFE - l.QTD, 3);
        double dif = l.VR_UNIT_NFE - l.VR_UNIT;
        if (tipoValor == 1 || tipoValor == 2)
            dif -= l.DESC_UNIT_NFE;
        if (tipoValor == 1) {
            for (const ItemXMLEntrada &i : r.cdsdtsXMLEntradaItens) {
                const double q = v(i.QtdVinc);
                if (i.ITEM != l.ID_RELACAO || q == 0)
                    continue;
                for (const Valor *x : {&i.VrICMSST, &i.vIPI, &i.vFrete, &i.vSeguro, &i.vOutras})
                    dif += ArredondaValor(v(*x) / q, 2);
            }
        }
        linha.diferencaValor = ArredondaValor(dif, 2);
        resumo.totalDiferencaQtd = ArredondaValor(resumo.totalDiferencaQtd + linha.diferencaQtd, 3);
        resumo.totalDiferencaValor =
            ArredondaValor(resumo.totalDiferencaValor + linha.diferencaValor, 2);
        resumo.linhas << linha;
    }
    return resumo;
}

} // namespace tarvo::receipt
