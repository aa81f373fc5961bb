/*
 * Holds the rules of a purchase order: status texts, unit conversion, item totals and limits,
 * dates, prices, distribution-centre stock and instalments. The functions keep no state between
 * calls; they work on their arguments and on what they query. Checks hand back a message or a flag
 * and leave the reaction to the caller, except the lead-time lookup, which shows its own error.
 * Instalments take two steps: they are computed from the payment condition, then written into the
 * dataset, whose values can be summed again.
 */
#include "purchasing/pedido_compra_regras.h"

#include "commercial/payment_terms.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "receivables/titulo_pedido.h"

#include <optional>

namespace tarvo::purchasing {

// The XML flag refines the text only for situation "A"; in the others it is ignored.
QString DescricaoSituacaoPedido(const QString &situacao, const QString &geradoXml)
{
    const QString s = situacao.trimmed();
    if (s == QLatin1String("A")) {
        const QString x = geradoXml.trimmed();
        if (x == QLatin1String("P"))
            return QStringLiteral("PENDENTE DE TRANSMISSÃO");
        if (x == QLatin1String("N"))
            return QStringLiteral("DISPONÍVEL PARA TRANSMISSÃO");
        if (x == QLatin1String("S"))
            return QStringLiteral("PEDIDO TRANSMITIDO");
        // Open, with a flag other than P, N or S, or with none.
        return QStringLiteral("ABERTO");
    }
    if (s == QLatin1String("P"))
        return QStringLiteral("APROVADO");
    if (s == QLatin1String("C"))
        return QStringLiteral("CANCELADO");
    if (s == QLatin1String("F"))
        return QStringLiteral("FINALIZADO");
    if (s == QLatin1String("D"))
        return QStringLiteral("FINALIZADO-RECEBIDO/DIVERG.");
    if (s == QLatin1String("N"))
        return QStringLiteral("EM PROCESSO(EDI)");
    return QStringLiteral("INDEFINIDO");
}

QString DescricaoSituacaoItem(const QString &situacao)
{
    static const char *const textos[][2] = {
        {"ABE", "ABERTO"},
        {"FIN", "FINALIZADO"},
        {"INE", "NAO ENTREGUE"},
        {"DIQ", "DIVERGENCIA - QUANTIDADE DENTRO % ACEITE"},
        {"DIV", "DIVERGENCIA - VALOR DENTRO % ACEITE"},
        {"DIP", "DIVERGENCIA - PEDIDO PARCIAL GERADO"},
    };
    const QString s = situacao.trimmed();
    for (const auto &t : textos)
        if (s == QLatin1String(t[0]))
            return QLatin1String(t[1]);
    // An unknown code gives an empty text, whereas the order's version answers "INDEFINIDO".
    return QString();
}

QString msgQuantidadeInvalida()
{
    return QStringLiteral("Quantidade não pode ser menor ou igual a zero!");
}

// Changes unid and qtd in place, to the product's base unit. False means only that the quantity
// was refused; a unit that matches no alternative stays as it came and still returns true.
bool ConvertUnid(const UnidadesProduto &produto, QString &unid, double &qtd)
{
    // Written as a negation so that a NaN is refused along with zero and negatives.
    if (!(qtd > 0))
        return false;
    if (unid != produto.unid) {
        // With a factor of 12, a quantity of 2 in fatorUn becomes 24 in the base unit. A factor of
        // zero or less converts nothing.
        if (unid == produto.fatorUn && produto.fator > 0) {
            unid = produto.unid;
            qtd = ArredondaValor(qtd * produto.fator, 4);
        }
        if (unid == produto.peUnid.trimmed() && produto.peQtd > 0) {
            unid = produto.unid;
            qtd = ArredondaValor(qtd * produto.peQtd, 4);
        }
    }
    return true;
}

// Also returns the parsed unit value through vrUnit. The total keeps 10 decimals, so it is not yet
// an amount rounded to cents.
double CalculaTotalItem(const QString &textoQtd, const QString &textoVrUnit, double &vrUnit)
{
    vrUnit = TextoParaValor(textoVrUnit);
    return ArredondaValor(TextoParaValor(textoQtd) * vrUnit, 10);
}

QString msgLimiteItens()
{
    return QStringLiteral("Pedido de compra atingiu o limite máximo de itens permitido!");
}

// Asked before adding an item: with a maximum of 50, 49 existing items pass and 50 are refused.
// Zero or less means no limit.
bool ValidaLimiteItens(int maximo, int itens)
{
    return !(maximo > 0 && itens >= maximo);
}

QDate DataDigitada(const QString &texto)
{
    const QString t = texto.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yy"));
    // Moves a two-digit year into 2000 to 2099. If it was read as 1924, (2000 - 1924 + 99) / 100
    // is 1 in whole numbers, so 100 years are added, giving 2024; a year already in 2024 gives 0
    // and stays.
    if (d.isValid())
        return d.addYears(100 * ((2000 - d.year() + 99) / 100));
    // Text with a four-digit year does not fit the short pattern and is read here.
    return QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
}

RecusaDatas ValidaDatas(const QString &textoPrevEntrega, const QDate &dataPedido)
{
    // The slashes are removed first so that an input mask with nothing typed counts as empty.
    QString vazio = textoPrevEntrega;
    vazio.remove(QLatin1Char('/'));
    if (vazio.trimmed().isEmpty())
        return {QStringLiteral("Dt. de Entrega deve ser preenchida!")};
    // Without a valid order date there is nothing to compare with, so the delivery text is not
    // parsed either.
    if (!dataPedido.isValid())
        return {};
    const QDate entrega = DataDigitada(textoPrevEntrega);
    if (!entrega.isValid())
        return {QStringLiteral("A data ") + textoPrevEntrega + QStringLiteral(" é inválida."),
                true};
    // Delivery on the day of the order is accepted.
    if (entrega < dataPedido)
        return {QStringLiteral("Data de Previsão Entrega ") + textoPrevEntrega +
                QStringLiteral(" é menor que a Data do Pedido!")};
    return {};
}

// Only ever moves the delivery date later, to the order date plus the lead time. The branch's lead
// time wins; when it is zero the product's general one is used.
QDate AjustaPrevisaoEntrega(db::Database &db, int company, int branch, int product,
                            const QDate &dataPedido, const QDate &prevEntrega)
{
    // Returns nullopt when the query fails, after showing the error, so that a failure is not
    // mistaken for a lead time of zero.
    const auto dias = [&](const char *sql, const QVariantList &chave,
                          const char *erro) -> std::optional<int> {
        try {
            return db::emSavepoint(db, [&] { return db.scalar(QLatin1String(sql), chave).toInt(); });
        } catch (const std::exception &e) {
            MensagemSistema(QString::fromUtf8(erro) + QString::number(product) +
                                QStringLiteral("!\nMsg.Original: ") + QString::fromUtf8(e.what()),
                            QStringLiteral("E"));
            return std::nullopt;
        }
    };
    std::optional<int> prazo =
        dias("SELECT COALESCE(DIAS_ENTREGA, 0) FROM CE_PRODUTOS_FILIAL WHERE COD_EMP = ? AND "
             "COD_FIL = ? AND COD_PROD = ?",
             {company, branch, product}, "ERRO ao pesquisar LEAD TIME (FILIAL) do produto ");
    // A failed branch lookup keeps the date given and does not try the general one.
    if (!prazo)
        return prevEntrega;
    if (*prazo == 0)
        prazo = dias("SELECT COALESCE(DIAS_ENTREGA, 0) FROM CE_PRODUTOS WHERE COD_EMP = ? AND "
                     "COD_PROD = ?",
                     {company, product}, "ERRO ao pesquisar LEAD TIME do produto ");
    if (!prazo || !dataPedido.isValid())
        return prevEntrega;
    const QDate minima = dataPedido.addDays(*prazo);
    // For an order of 10 March and a lead time of 5 days the minimum is 15 March: a forecast of 12
    // March becomes the 15th, one of 20 March stays, and a missing one becomes the 15th.
    return !prevEntrega.isValid() || prevEntrega < minima ? minima : prevEntrega;
}

// One branch with a replenishment list is enough to make this true for the whole company.
bool ModoReposicao(db::Database &db, int company)
{
    return !db.scalar(QStringLiteral("SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ? AND "
                                     "TRIM(COALESCE(COD_LSTPRC_REPOSICAO, '')) <> '' "
                                     "ORDER BY COD_DIV LIMIT 1"),
                      {company})
                .isNull();
}

QString msgProdutoForaDaLista()
{
    return QStringLiteral("Produto não encontrado na lista de preço, informar o valor.");
}

// A branch with a replenishment list takes its price from that list alone. Otherwise the price is
// the product's purchase value, which a branch cost may replace.
PrecoItem PrecoItemCompra(db::Database &db, int company, int branch, int product,
                          double vrCompraProduto)
{
    PrecoItem p;
    const QString lista =
        branch > 0 ? db.scalar(QStringLiteral("SELECT COD_LSTPRC_REPOSICAO FROM TDIVISAO WHERE "
                                              "COD_EMP = ? AND COD_DIV = ?"),
                               {company, branch})
                         .toString()
                         .trimmed()
                   : QString();
    if (!lista.isEmpty()) {
        // A negative list price is raised to zero, and so counts as not being in the list.
        p.vrUnit = qMax(0.0, db.scalar(QStringLiteral("SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM "
                                                      "WHERE COD_EMP = ? AND COD_LSTPRC = ? AND "
                                                      "COD_PROD = ?"),
                                       {company, lista, product})
                                 .toDouble());
        if (p.vrUnit > 0)
            p.codLstPrc = lista;
        else
            p.foraDaLista = true;
        // Returns even without a price: vrUnit stays 0 and foraDaLista is set, with no fall back
        // to the purchase value.
        return p;
    }
    p.vrUnit = vrCompraProduto;
    // Anything but "N" turns the branch cost on, an empty parameter included.
    const bool porFilial =
        db.scalar(QStringLiteral("SELECT HAB_CUSTOPORFILIAL FROM CE_PARAMETRO LIMIT 1"))
            .toString()
            .trimmed() != QLatin1String("N");
    if (porFilial) {
        const double custo =
            // Through the company's few branches, each looked up by the table's key.
            db.scalar(QStringLiteral("SELECT PF.VR_COMPRA FROM TDIVISAO D INNER JOIN "
                                     "CE_PRODUTOS_FILIAL PF ON PF.COD_EMP = D.COD_EMP AND "
                                     "PF.COD_FIL = D.COD_DIV AND PF.COD_PROD = ? "
                                     "WHERE D.COD_EMP = ? ORDER BY D.COD_DIV LIMIT 1"),
                      {product, company})
                .toDouble();
        // A zero cost does not overwrite the product's purchase value.
        if (custo != 0)
            p.vrUnit = custo;
    }
    return p;
}

// An empty result lets the item pass. A null qtd checks only that there is some stock, for use
// before a quantity is known.
RecusaEstoqueCD ValidaEstoqueCD(db::Database &db, int company, int branch, int product,
                                bool bloqueia, const double *qtd)
{
    if (!bloqueia || branch <= 0)
        return {};
    double estoque = 0;
    try {
        // The branch's COD_CENTRO_DISTRIB_FORN is matched to another branch's COD_DIV_INTEGRACAO,
        // and the stock is read under that branch's own COD_DIV.
        estoque = db::emSavepoint(db, [&] {
            return db.scalar(QStringLiteral(
                                 "SELECT COALESCE(E.ESTOQUE, 0) FROM TDIVISAO F "
                                 "INNER JOIN TDIVISAO CD ON CD.COD_EMP = F.COD_EMP AND "
                                 "CD.COD_DIV_INTEGRACAO = F.COD_CENTRO_DISTRIB_FORN "
                                 "INNER JOIN CE_ESTOQUEFILIAL E ON E.COD_EMP = CD.COD_EMP AND "
                                 "E.COD_FIL = CD.COD_DIV AND E.COD_PROD = ? "
                                 "WHERE F.COD_EMP = ? AND F.COD_DIV = ?"),
                             {product, company, branch})
                .toDouble();
        });
    } catch (const std::exception &e) {
        // A failed query also blocks the item, with kind "E", rather than letting it through
        // unchecked.
        return {QStringLiteral("ERRO ao consultar saldo em estoque da filial CD!\nMsg.Original: ") +
                    QString::fromUtf8(e.what()),
                QStringLiteral("E")};
    }
    if (!(estoque > 0))
        return {QStringLiteral("Produto está sem saldo em estoque na filial CD fornecedora! "
                               "Imposível continuar!"),
                QStringLiteral("I"), true};
    // With 10 in stock, 10 passes and 10.5 is refused.
    if (qtd && *qtd > estoque)
        return {QStringLiteral("Quantidade solicitada é maior que a quantidade em estoque (") +
                    formatFloat(QStringLiteral("#,0.000;-#,0.000"), estoque) +
                    QStringLiteral(") na filial CD fornecedora! Imposível continuar!")};
    return {};
}

QString msgSemCondicao()
{
    return QStringLiteral("Não foi possível gerar financeiro através da condição de pagamento "
                          "selecionada.");
}

std::vector<ParcelaGerada> GeraParcelasCompra(db::Database &db, int company, int condicao,
                                              double total, const QDate &base)
{
    const commercial::PlanoCondicao plano = commercial::LePlanoCondicao(db, company, condicao);
    std::vector<ParcelaGerada> out;
    // A condition without instalments gives an empty list, the case for the caller to detect.
    if (plano.parcelas.empty())
        return out;
    // The whole total is shared out in one call, and valores[i] belongs to plano.parcelas[i].
    const std::vector<double> valores =
        commercial::RateiaPorPercentuais(total, plano.percentuais());
    for (size_t i = 0; i < plano.parcelas.size(); ++i) {
        const commercial::ParcelaCondicao &p = plano.parcelas[i];
        out.push_back({p.parcela, valores[i],
                       receivables::RetornaVencimento(db, base, plano.tipoVencimento, p.parcela,
                                                      p.intervalo, p.diaSemanaVenc,
                                                      p.diaFixoVenc)});
    }
    return out;
}

// Replaces whatever the dataset holds with the generated instalments; an empty list just clears
// it.
void PreencheParcelas(db::Dataset &parcelas, const std::vector<ParcelaGerada> &geradas,
                      int company, int fornecedor, int pedido)
{
    parcelas.CheckBrowseMode();
    // Keeps bound controls from following each delete and append. Both exits below must enable
    // them again.
    parcelas.DisableControls();
    try {
        parcelas.First();
        while (!parcelas.IsEmpty())
            parcelas.Delete();
        for (const ParcelaGerada &g : geradas) {
            parcelas.Append();
            parcelas.FieldByName(QStringLiteral("COD_EMP")).SetValue(company);
            parcelas.FieldByName(QStringLiteral("COD_FORN")).SetValue(fornecedor);
            // The order number is stored as the title code.
            parcelas.FieldByName(QStringLiteral("COD_TITULO")).SetValue(pedido);
            parcelas.FieldByName(QStringLiteral("PARCELA")).SetValue(g.parcela);
            parcelas.FieldByName(QStringLiteral("VR_PARCELA")).SetValue(g.valor);
            parcelas.FieldByName(QStringLiteral("DT_VENCTO")).SetValue(g.vencimento);
            // Both dates start equal, so a later change to DT_VENCTO can still be compared with
            // the generated date.
            parcelas.FieldByName(QStringLiteral("DT_VENCTO_ORIG")).SetValue(g.vencimento);
            parcelas.Post();
        }
        parcelas.First();
    } catch (...) {
        parcelas.EnableControls();
        throw;
    }
    parcelas.EnableControls();
}

// An inactive dataset sums to zero. The scan moves the cursor, so the current row is bookmarked
// and restored afterwards.
double SomaParcelas(db::Dataset &parcelas)
{
    double soma = 0;
    if (!parcelas.Active())
        return 0;
    const db::Bookmark marca = parcelas.GetBookmark();
    // Rounding at each step keeps binary residue from building up: 33.33 + 33.33 + 33.34 gives
    // 100.00, which can be compared with the order's total.
    for (parcelas.First(); !parcelas.Eof(); parcelas.Next())
        soma = ArredondaValor(soma + parcelas.FieldByName(QStringLiteral("VR_PARCELA")).AsFloat(),
                              2);
    if (parcelas.BookmarkValid(marca))
        parcelas.GotoBookmark(marca);
    return soma;
}

} // namespace tarvo::purchasing
