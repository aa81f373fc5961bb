#include "purchasing/sugestao_compras_regras.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

SugestoesCompra sugestoesDoResultado(const db::RowSet &rows)
{
    SugestoesCompra out;
    out.reserve(std::size_t(rows.size()));
    const auto col = [&](const char *name) { return rows.columnIndex(QLatin1String(name)); };
    const qsizetype cFil = col("COD_FIL"), cProd = col("COD_PROD"), cExib = col("COD_PROD_EXIB"),
                    cDesc = col("DESCRICAO"), cUnid = col("UNID"), cFatUn = col("FATORUN"),
                    cPeUn = col("PE_UNID"), cFator = col("FATOR"), cPeQtd = col("PE_QTD"),
                    cBar = col("PROCODBAR"), cMin = col("EST_MIN"), cMax = col("EST_MAX"),
                    cPP = col("PONTO_PEDIDO"), cEst = col("ESTOQUE"),
                    cPvA = col("PED_VENDA_EM_ABERTO"), cEstR = col("ESTOQUE_R"),
                    cPcA = col("PED_COMPRA_EM_ABERTO"), cCons = col("CONSUMO_NO_PERIODO"),
                    cCd = col("QTD_ESTOQUE_CD"), cDivCd = col("COD_DIV_CD"),
                    cQtd = col("QTD_COMPRA"), cBon = col("QTD_BONIF_COMPRA"),
                    cVr = col("VR_UNIT_COMPRA"), cVrBase = col("VR_UNIT_BASE"),
                    cLst = col("COD_LSTPRC"), cGer = col("PED_GERADO"), cCla = col("CLASSE"),
                    cFab = col("FABRICANTE"), cVrUlt = col("VR_ULT_COMPRA"),
                    cQtdUlt = col("QTD_ULT_COMPRA"), cDtUlt = col("DATA_ULT_COMPRA"),
                    cEnt = col("QTD_DATA_ENTREGA"), cLead = col("LEAD_TIME"),
                    cDias = col("DIAS_ESTOQUE"), cOrig = col("QTD_COMPRA_ORIGINAL"),
                    cIco = col("ICONE_ALERTA"), cAle = col("ALERTA");
    for (const QVariantList &r : rows.rows) {
        const auto d = [&](qsizetype c) { return c < 0 ? 0.0 : r.value(c).toDouble(); };
        const auto i = [&](qsizetype c) { return c < 0 ? 0 : r.value(c).toInt(); };
        const auto s = [&](qsizetype c) { return c < 0 ? QString() : r.value(c).toString(); };
        SugestaoCompra row;
        row.codFil = i(cFil), row.codProd = i(cProd), row.codProdExib = s(cExib);
        row.descricao = s(cDesc), row.unid = s(cUnid), row.fatorUn = s(cFatUn);
        row.peUnid = s(cPeUn), row.fator = d(cFator), row.peQtd = d(cPeQtd);
        row.procodbar = s(cBar), row.estMin = d(cMin), row.estMax = d(cMax);
        row.pontoPedido = d(cPP), row.estoque = d(cEst), row.pedVendaAberto = d(cPvA);
        row.estoqueR = d(cEstR), row.pedCompraAberto = d(cPcA), row.consumo = d(cCons);
        row.qtdEstoqueCd = d(cCd), row.codDivCd = i(cDivCd), row.qtdCompra = d(cQtd);
        row.qtdBonif = d(cBon), row.vrUnitCompra = d(cVr), row.vrUnitBase = d(cVrBase);
        row.codLstPrc = s(cLst), row.pedGerado = s(cGer).isEmpty() ? u"Não"_s : s(cGer);
        row.classe = s(cCla), row.fabricante = s(cFab), row.vrUltCompra = d(cVrUlt);
        row.qtdUltCompra = d(cQtdUlt), row.dataUltCompra = s(cDtUlt);
        row.qtdDataEntrega = d(cEnt), row.leadTime = i(cLead), row.diasEstoque = i(cDias);
        row.qtdCompraOriginal = d(cOrig), row.iconeAlerta = cIco < 0 ? 11 : i(cIco);
        row.alerta = s(cAle);
        out.push_back(std::move(row));
    }
    return out;
}

QString unidadeDestaque(const SugestaoCompra &row, UnidadeDestaque unidade)
{
    QString u = unidade == UnidadeDestaque::Fator ? row.fatorUn
                : unidade == UnidadeDestaque::PE  ? row.peUnid
                                                  : row.unid;
    return u.trimmed().isEmpty() ? row.unid : u;
}

int diasDoPeriodo(const QDate &inicio, const QDate &fim)
{
    return int(inicio.daysTo(fim));
}

double quantidadePorRegra(const SugestaoCompra &row, int regra, double n, int dias)
{
    const double real = row.estoqueR;
    const auto diasFaturamento = [&] {
        return dias == 0 ? ArredondaValor(n * row.consumo, 0)
                         : ArredondaValor(row.consumo / dias * n, 0);
    };
    switch (regra) {
    case 1:
        return diasFaturamento();
    case 2:
        return real > 0 ? real - row.estMin : 0;
    case 3:
        return row.estMin + row.estMin * n / 100;
    // Stock above the minimum means nothing to buy, never a negative purchase.
    case 4:
        return row.estMin > 0 ? std::max(row.estMin - real, 0.0) : 0;
    case 5:
        return row.estMax > 0 ? row.estMax - row.estMin : 0;
    case 6: {
        const double q = diasFaturamento() - real;
        return q > 0 ? q : 0;
    }
    case 7: {
        const double q = row.estMax - row.qtdDataEntrega - row.pedCompraAberto;
        return q > 0 ? q : 0;
    }
    default:
        return row.qtdCompra;
    }
}

void aplicaEmbalagem(SugestaoCompra &row, UnidadeDestaque unidade, bool utilizaFator)
{
    if (utilizaFator && row.fator > 1) {
        if (unidade == UnidadeDestaque::Unidade) {
            row.qtdCompra = row.fator > row.qtdCompra
                                ? row.fator
                                : row.fator * ArredondaPorTipo(0, 1, row.qtdCompra / row.fator);
        } else if (unidade == UnidadeDestaque::Fator && row.qtdCompra < 1) {
            row.qtdCompra = 1;
        }
    }
    const bool mudou = row.qtdCompra != row.qtdCompraOriginal;
    row.alerta = mudou ? alertaEmbalagem() : QString();
    row.iconeAlerta = mudou ? 12 : 11;
}

namespace {

double fatorDaUnidade(const SugestaoCompra &row, UnidadeDestaque unidade)
{
    if (unidade == UnidadeDestaque::Fator && row.fator > 0)
        return row.fator;
    if (unidade == UnidadeDestaque::PE && row.peQtd > 0)
        return row.peQtd;
    return 1;
}

} // namespace

double precoNaUnidade(const SugestaoCompra &row, UnidadeDestaque unidade)
{
    const double f = fatorDaUnidade(row, unidade);
    return f == 1 ? row.vrUnitBase : ArredondaValor(row.vrUnitBase * f, 10);
}

void informaPrecoDigitado(SugestaoCompra &row, UnidadeDestaque unidade, double preco)
{
    row.vrUnitCompra = preco;
    row.vrUnitBase = preco / fatorDaUnidade(row, unidade);
}

FontesPreco carregaFontesPreco(db::Database &db, const RegrasSugestao &regras)
{
    FontesPreco fontes;
    if (regras.regraValor == 3) {
        try {
            QSqlQuery q = db.exec(u"SELECT COD_PROD, VR_VENDA FROM VD_LISTAPRECO_ITEM "
                                  "WHERE COD_EMP = ? AND COD_LSTPRC = ?"_s,
                                  {regras.empresa, regras.listaPreco});
            while (q.next())
                fontes.listaPreco.insert(q.value(0).toInt(), q.value(1).toDouble());
        } catch (const std::exception &e) {
            throw Error(u"ERRO ao pesquisar itens da lista de preço pra aplicação da sugestão "
                        "de valor!\rMsg.Original: "_s +
                        QString::fromUtf8(e.what()));
        }
    }
    if (regras.regraValor == 2) {
        const bool porFilial =
            !regras.agrupado &&
            db.scalar(u"SELECT HAB_CUSTOPORFILIAL FROM CE_PARAMETRO"_s).toString() == u"S"_s;
        const int empresa = regras.empresa;
        fontes.custoAtual = [&db, porFilial, empresa](const SugestaoCompra &row) {
            return porFilial ? db.scalar(u"SELECT VR_COMPRA FROM CE_PRODUTOS_FILIAL WHERE "
                                         "COD_EMP = ? AND COD_FIL = ? AND COD_PROD = ?"_s,
                                         {empresa, row.codFil, row.codProd})
                                   .toDouble()
                             : db.scalar(u"SELECT VR_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = ? "
                                         "AND COD_PROD = ?"_s,
                                         {empresa, row.codProd})
                                   .toDouble();
        };
    }
    return fontes;
}

void AplicaSugestoes(std::vector<SugestaoCompra *> rows, const RegrasSugestao &regras,
                     const FontesPreco &fontes, const std::function<void()> &avanca)
{
    for (SugestaoCompra *row : rows) {
        if (regras.regraQuantidade >= 1 && regras.regraQuantidade <= 7)
            row->qtdCompra = quantidadePorRegra(*row, regras.regraQuantidade, regras.variavel,
                                                regras.diasPeriodo);
        row->qtdCompraOriginal = row->qtdCompra;
        aplicaEmbalagem(*row, regras.unidade, regras.utilizaFator);
        if (row->codLstPrc.trimmed().isEmpty()) {
            switch (regras.regraValor) {
            case 1:
                row->vrUnitBase = row->vrUltCompra;
                break;
            case 2:
                row->vrUnitBase = fontes.custoAtual ? fontes.custoAtual(*row) : 0;
                break;
            case 3:
                row->vrUnitBase = fontes.listaPreco.value(row->codProd, 0);
                break;
            default:
                break;
            }
            row->vrUnitCompra = precoNaUnidade(*row, regras.unidade);
        }
        if (avanca)
            avanca();
    }
}

namespace {

const QString &campoTexto(const SugestaoCompra &row, CampoFiltro campo)
{
    switch (campo) {
    case CampoFiltro::DescProduto:
        return row.descricao;
    case CampoFiltro::Fabricante:
        return row.fabricante;
    case CampoFiltro::Classe:
        return row.classe;
    default:
        return row.codProdExib;
    }
}

} // namespace

bool passaFiltro(const SugestaoCompra &row, const FiltroGrid &f)
{
    const QString texto = f.texto.trimmed().toUpper();
    if (!texto.isEmpty() && !campoTexto(row, f.campo).toUpper().contains(texto))
        return false;
    if (f.estoquesMinMax && !(row.estMin > 0 && row.estMax > 0))
        return false;
    if (f.estoquePositivo && !(row.estoqueR > 0))
        return false;
    if (f.estoqueZero && !(row.estoqueR <= 0))
        return false;
    if (f.pedidosCompraAbertos && !(row.pedCompraAberto > 0))
        return false;
    if (f.consumoNoPeriodo && !(row.consumo > 0))
        return false;
    if (f.quantidadeCompra && row.qtdCompra == 0)
        return false;
    if (f.alertaSugestao && row.iconeAlerta == 11)
        return false;
    return true;
}

} // namespace tarvo::purchasing

namespace tarvo::purchasing {

bool ofereceParaPedido(const SugestaoCompra &row)
{
    return row.qtdCompra > 0 && row.vrUnitCompra > 0 && row.pedGerado == u"Não"_s;
}

PedidoSugestao montaPedidoSugestao(const std::vector<SugestaoCompra *> &rows,
                                   UnidadeDestaque unidade,
                                   const ParametrosPedidoSugestao &parametros)
{
    PedidoSugestao pedido;
    for (const SugestaoCompra *row : rows) {
        if (!ofereceParaPedido(*row))
            continue;
        if (parametros.bloqueiaSemEstoqueCd &&
            !(row->qtdEstoqueCd > 0 && row->qtdCompra <= row->qtdEstoqueCd)) {
            if (pedido.recusados.isEmpty())
                pedido.recusados = u"ATENÇÃO!\r\rNão foi possível incluir os produtos abaixo no "
                                   "pedido por insuficiência de saldo em estoque na filial CD "
                                   "fornecedora!\r\r"_s;
            pedido.recusados += QString::number(row->codProd) + u" - "_s + row->descricao + u"\r"_s;
            continue;
        }
        auto it =
            std::find_if(pedido.itens.begin(), pedido.itens.end(),
                         [&](const ItemPedidoSugestao &i) { return i.codProd == row->codProd; });
        double qtd = row->qtdCompra, bonif = row->qtdBonif, vr = row->vrUnitCompra;
        const double f = unidade == UnidadeDestaque::Fator && row->fator > 0 ? row->fator
                         : unidade == UnidadeDestaque::PE && row->peQtd > 0  ? row->peQtd
                                                                             : 1;
        if (f != 1) {
            qtd = ArredondaValor(qtd * f, 4);
            bonif = ArredondaValor(bonif * f, 4);
            vr = ArredondaValor(vr / f, 2);
        }
        if (it != pedido.itens.end()) {
            it->qtd += qtd;
            it->qtdBonif += bonif;
        } else {
            pedido.itens.push_back({row->codProd, row->codProdExib.trimmed(), row->descricao,
                                    row->unid, row->codLstPrc, qtd, bonif, vr});
        }
        if (parametros.maxItens > 0 && int(pedido.itens.size()) == parametros.maxItens) {
            pedido.limiteAtingido = true;
            break;
        }
    }
    return pedido;
}

void MarcaItensPedidoGerado(const std::vector<SugestaoCompra *> &rows,
                            const QList<int> &produtosGravados)
{
    for (SugestaoCompra *row : rows) {
        if (row->qtdCompra > 0 && row->vrUnitCompra > 0 && produtosGravados.contains(row->codProd))
            row->pedGerado = u"Sim"_s;
    }
}

bool repeteGeracaoPedido(bool limiteAtingido, bool gravado,
                         const std::vector<SugestaoCompra *> &rows)
{
    return limiteAtingido && gravado &&
           std::any_of(rows.begin(), rows.end(),
                       [](const SugestaoCompra *r) { return ofereceParaPedido(*r); });
}

} // namespace tarvo::purchasing
