#include "receipt/entrada/financeiro_entrada.h"

#include "commercial/payment_terms.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "nfe/xml_nfe_proc.h"
#include "receivables/titulo_pedido.h"

#include <QSqlQuery>

#include <cmath>
#include <vector>

namespace tarvo::receipt {

namespace {

struct Duplicata {
    QDate vencimento;
    double valor = 0;
};

// The document's duplicates when every one has its due date and value; nothing otherwise
// (also for a document without any).
std::optional<QList<Duplicata>> duplicatasCompletas(NFeEntrada &r)
{
    if (!r.documentoCarregado)
        return std::nullopt;
    const nfe::proc::TXMLCobrType dups =
        nfe::proc::GetNfeProcBinding(r.XMLDocument).NFe().infNFe().cobr();
    QList<Duplicata> lista;
    for (const nfe::proc::TXMLDupType &dup : dups.items()) {
        const QString venc = dup.dVenc().trimmed();
        const QString valor = dup.vDup().trimmed();
        if (venc.isEmpty() || valor.isEmpty())
            return std::nullopt;
        bool ok = false;
        Duplicata d{QDate::fromString(venc, QStringLiteral("yyyy-MM-dd")), valor.toDouble(&ok)};
        if (!d.vencimento.isValid() || !ok)
            return std::nullopt;
        lista.append(d);
    }
    if (lista.isEmpty())
        return std::nullopt;
    return lista;
}

// The supplier's row by its code's index, the company an expression (the customer's is
// db::customerByKey): never analysed, the register's indexes led by the company tie with its
// key and the shallowest, the cities', would be read whole for one supplier.
QString fornecedorPorChave(const db::Database &db)
{
    return db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")) +
           QStringLiteral(" = ? AND COD_FORN = ?");
}

int termoDoParceiro(NFeEntrada &r, const CFOPEntrada &cfop)
{
    const bool cliente = cfop.ESTORNO != QLatin1String("N");
    const QString sql = cliente
        ? QStringLiteral("SELECT CPG FROM TCLIENTES WHERE ") + db::customerByKey(r.db())
        : QStringLiteral("SELECT CPG FROM TFORNECEDOR WHERE ") + fornecedorPorChave(r.db());
    QSqlQuery q = r.db().exec(sql, {r.empresa(), r.codigoParceiroNumero()});
    return q.next() ? q.value(0).toInt() : 0;
}

QList<ParcelaNProc> parcelasDoTermo(NFeEntrada &r, int termo, double total, const QDate &base)
{
    const commercial::PlanoCondicao plano = commercial::LePlanoCondicao(r.db(), r.empresa(), termo);
    QList<ParcelaNProc> parcelas;
    if (plano.parcelas.empty())
        return parcelas;
    const std::vector<double> valores =
        commercial::RateiaPorPercentuais(total, plano.percentuais());
    for (std::size_t i = 0; i < plano.parcelas.size(); ++i) {
        const commercial::ParcelaCondicao &p = plano.parcelas[i];
        ParcelaNProc parcela;
        parcela.PARCELA = int(i) + 1;
        parcela.DT_VENCTO =
            receivables::RetornaVencimento(r.db(), base, plano.tipoVencimento, p.parcela,
                                           p.intervalo, p.diaSemanaVenc, p.diaFixoVenc);
        parcela.VR_PARCELA = valores[i];
        parcelas.append(parcela);
    }
    return parcelas;
}

} // namespace

QString TipoFinanceiroCFOP(const QString &est, const QString &estorno)
{
    const bool entrada = est == QLatin1String("E");
    const bool semEstorno = estorno == QLatin1String("N");
    return entrada == semEstorno ? QStringLiteral("P") : QStringLiteral("R");
}

bool PossuiItemPedidoVenda(const NFeEntrada &r)
{
    for (const ItemXMLEntrada &item : r.cdsdtsXMLEntradaItens)
        if (!item.Cod_PedVda.trimmed().isEmpty())
            return true;
    return false;
}

std::optional<FinanceiroNProc> MontaFinanceiroNProc(NFeEntrada &r)
{
    const CFOPEntrada *cfop = r.cfopEscolhido();
    if (!cfop || cfop->CONTAS != QLatin1String("S") || PossuiItemPedidoVenda(r) ||
        !r.cdsdtsXMLEntrada)
        return std::nullopt;
    const CabecalhoXMLEntrada &cab = *r.cdsdtsXMLEntrada;
    FinanceiroNProc f;
    f.FINANC_TIPO = TipoFinanceiroCFOP(cfop->EST, cfop->ESTORNO);
    const bool receber = f.FINANC_TIPO == QLatin1String("R");
    const double vrNF = ArredondaValor(cab.VrNF.value_or(0), 2);
    f.VR_TOTAL = receber ? -vrNF : vrNF;
    f.DT_EMISSAO = cab.DtEmissao;
    f.FPG = cab.CPG;
    // A supplier's document takes the result account the supplier register gives it.
    if (cfop->ESTORNO == QLatin1String("N")) {
        const int conta = r.db()
                              .scalar(QStringLiteral("SELECT CONTA_RESULTADO_RED FROM TFORNECEDOR"
                                                     " WHERE ") +
                                          fornecedorPorChave(r.db()),
                                      {r.empresa(), r.codigoParceiroNumero()})
                              .toInt();
        if (conta > 0)
            f.CONTA_RESULTADO_RED = conta;
    }
    if (const std::optional<QList<Duplicata>> dups = duplicatasCompletas(r)) {
        int n = 0;
        for (const Duplicata &d : *dups) {
            const double valor = ArredondaValor(d.valor, 2);
            f.parcelas.append({++n, d.vencimento, receber ? -valor : valor, QString()});
        }
    } else {
        // The term splits the signed total, so a receivable's instalments come out negative.
        f.parcelas = parcelasDoTermo(r, termoDoParceiro(r, *cfop), f.VR_TOTAL, cab.DtEmissao);
    }
    f.parcelasXML = f.parcelas;
    return f;
}

QList<int> IntervalosCondicaoPedido(db::Database &db, int empresa, int pedido)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT I.INTERVALO FROM CC_PEDIDO P JOIN TCPG_ITENS I"
                       " ON I.COD_EMP = P.COD_EMP AND I.COD_PAGTO = P.COD_CPG"
                       " WHERE P.COD_EMP = ? AND P.COD_PED = ? ORDER BY I.PARCELA"),
        {empresa, pedido});
    QList<int> intervalos;
    while (q.next())
        intervalos.append(q.value(0).toInt());
    return intervalos;
}

bool ValidaFinanceiroPedido(const QList<int> &intervalos, const QDate &emissao,
                            const QList<ParcelaNProc> &parcelas, int toleranciaDias)
{
    if (intervalos.size() != parcelas.size())
        return false;
    if (toleranciaDias <= 0)
        return true;
    QDate anterior = emissao;
    qint64 soma = 0;
    for (int i = 0; i < parcelas.size(); ++i) {
        soma += anterior.daysTo(parcelas[i].DT_VENCTO);
        anterior = parcelas[i].DT_VENCTO;
        if (std::llabs(soma - intervalos[i]) > toleranciaDias)
            return false;
    }
    return true;
}

QString msgFinanceiroNaoCondizPedido()
{
    return QStringLiteral(
        "Financeiro da NF não condiz com o do pedido de compras, impossível continuar!");
}

std::optional<QString> ValidaTotalParcelas(const QString &habValidaTotal,
                                           const QList<ParcelaNProc> &parcelas, double vrNF)
{
    if (habValidaTotal != QLatin1String("S"))
        return std::nullopt;
    double soma = 0;
    for (const ParcelaNProc &p : parcelas)
        soma += p.VR_PARCELA;
    const double s = ArredondaValor(std::fabs(soma), 2);
    const double total = ArredondaValor(vrNF, 2);
    if (EmCentavos(s) == EmCentavos(total))
        return std::nullopt;
    return QStringLiteral("Somatória das Parcelas difere do Total do Movimento de Entrada.\r"
                          "Realize os ajustes para igualar os totais:\r"
                          "Total das Parcelas: R$ ") +
           formatFloat(QStringLiteral("#,##0.00"), s) + QStringLiteral("\rTotal da Entrada  : R$ ") +
           formatFloat(QStringLiteral("#,##0.00"), total);
}

bool VencimentosValidos(const QList<ParcelaNProc> &parcelas, const QDate &hoje)
{
    for (const ParcelaNProc &p : parcelas)
        if (!p.DT_VENCTO.isValid() || p.DT_VENCTO < hoje)
            return false;
    return true;
}

QString msgVencimentoAnterior()
{
    return QStringLiteral("Data de vencimento da parcela não pode ser menor que a data atual!");
}

std::optional<QString> ValidaParcela(const ParcelaNProc &parcela)
{
    if (EmCentavos(parcela.VR_PARCELA) == 0)
        return QStringLiteral("Informe o Valor da Parcela!");
    if (!parcela.DT_VENCTO.isValid())
        return QStringLiteral("Informe a Data do Vencimento!");
    return std::nullopt;
}

bool LinhaDigitavelCompleta(const QString &linha)
{
    int digitos = 0;
    for (const QChar c : linha)
        if (c.isDigit())
            ++digitos;
    return digitos > 43;
}

QString msgLinhaDigitavelInvalida(const QString &nomeUsuario)
{
    return nomeUsuario +
           QStringLiteral(", a quantidade de caracteres é inválida para a Linha Digitável do "
                          "boleto!\rPor favor, digite um código válido.");
}

} // namespace tarvo::receipt
