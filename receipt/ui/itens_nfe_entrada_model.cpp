#include "receipt/ui/itens_nfe_entrada_model.h"

#include "framework/core/format_float.h"
#include "receipt/entrada/nfe_entrada.h"

#include <algorithm>
#include <functional>

namespace tarvo::receipt {

namespace {

// A column: its title, its text, and how many decimals its number shows (-1: a text).
struct ColunaItem {
    const char *titulo;
    std::function<QVariant(const ItemXMLEntrada &)> valor;
    int casas = -1;
};

QVariant opcional(const Valor &v)
{
    return v ? QVariant(*v) : QVariant();
}

const std::vector<ColunaItem> &colunas()
{
    using I = ItemXMLEntrada;
    static const std::vector<ColunaItem> c{
        {"CFOP(NFe)", [](const I &i) { return QVariant(i.CFOP); }},
        {"CFOP(Contra Partida)", [](const I &i) { return QVariant(i.CFOP_ContraPartida); }},
        {"Cód.Prod(Nfe)", [](const I &i) { return QVariant(i.CodProd); }},
        {"Produto", [](const I &i) { return QVariant(i.Produto); }},
        {"Quantidade", [](const I &i) { return QVariant(i.Qtd); }},
        {"UnidNFe", [](const I &i) { return QVariant(i.UnidNFe); }},
        {"Valor Unitário", [](const I &i) { return QVariant(i.VrUnit); }},
        {"ProdutoVinc",
         [](const I &i) { return i.ProdutoVinc > 0 ? QVariant(i.ProdutoVinc) : QVariant(); }},
        {"Qtd Entrada", [](const I &i) { return opcional(i.QtdVinc); }, 4},
        {"UnidProdCad", [](const I &i) { return QVariant(i.UnidProdCad); }},
        {"Vr. Unit. Entrada", [](const I &i) { return opcional(i.VrUnitVinc); }, 10},
        {"Aliq.ICMS", [](const I &i) { return opcional(i.pICMS); }, 2},
        {"Bc.ICMS", [](const I &i) { return opcional(i.vBCICMS); }, 2},
        {"Red.Bc.ICMS", [](const I &i) { return opcional(i.RedBCICMS); }, 2},
        {"Vr.ICMS", [](const I &i) { return opcional(i.vICMS); }, 2},
        {"Alíq. Interna", [](const I &i) { return opcional(i.AliqInt); }, 2},
        {"Red.BC-ST", [](const I &i) { return opcional(i.RedBCST); }, 2},
        {"Bc.ICMS-ST", [](const I &i) { return opcional(i.BCICMSST); }, 2},
        {"Vr.ICMS ST", [](const I &i) { return opcional(i.VrICMSST); }, 2},
        {"CST PIS", [](const I &i) { return QVariant(i.CST_PIS); }},
        {"Aliq. PIS", [](const I &i) { return opcional(i.pPIS); }, 2},
        {"BC PIS", [](const I &i) { return opcional(i.BC_PIS); }, 2},
        {"Vr. PIS", [](const I &i) { return opcional(i.vPIS); }, 2},
        {"CST COFINS", [](const I &i) { return QVariant(i.CST_COFINS); }},
        {"Aliq. COFINS", [](const I &i) { return opcional(i.pCOFINS); }, 2},
        {"BC COFINS", [](const I &i) { return opcional(i.BC_COFINS); }, 2},
        {"Vr. COFINS", [](const I &i) { return opcional(i.vCOFINS); }, 2},
        {"Aliq.IPI", [](const I &i) { return opcional(i.pIPI); }, 2},
        {"BC IPI", [](const I &i) { return opcional(i.BC_IPI); }, 2},
        {"Vr. IPI", [](const I &i) { return opcional(i.vIPI); }, 2},
        {"Vr. Frete", [](const I &i) { return opcional(i.vFrete); }, 2},
        {"Vr. Seguro", [](const I &i) { return opcional(i.vSeguro); }, 2},
        {"Vr. Desc.", [](const I &i) { return opcional(i.vDesc); }, 2},
        {"Nº Ped. Compra", [](const I &i) { return QVariant(i.xPed); }},
        {"Item Ped. Compra",
         [](const I &i) { return i.nItemPed ? QVariant(*i.nItemPed) : QVariant(); }},
    };
    return c;
}

} // namespace

ItensNFeEntradaModel::ItensNFeEntradaModel(NFeEntrada &recebimento, QObject *parent)
    : QAbstractTableModel(parent), r_(recebimento)
{
}

int ItensNFeEntradaModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(r_.cdsdtsXMLEntradaItens.size());
}

int ItensNFeEntradaModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(colunas().size());
}

std::optional<QColor> CorDoItemEntrada(const NFeEntrada &r, const ItemXMLEntrada &item)
{
    if (!r.ColoreGradeItens)
        return std::nullopt;
    const QString cfop = item.CFOP.trimmed();
    if (!cfop.isEmpty() &&
        std::none_of(r.adodtsLckCFOPCodFiscal.cbegin(), r.adodtsLckCFOPCodFiscal.cend(),
                     [&cfop](const CFOPEntrada &c) { return c.COD_FISCAL == cfop; }))
        return QColor(Qt::black);
    const QString status = NFeEntrada::StatusConferenciaItem(item);
    if (status == QLatin1String("Vazio"))
        return QColor(Qt::red);
    if (status == QLatin1String("Menor") || status == QLatin1String("Maior"))
        return QColor(Qt::blue);
    if (status == QLatin1String("Igual"))
        return QColor(Qt::darkGreen);
    return QColor(Qt::black);
}

const QList<std::pair<QColor, QString>> &LegendaItensEntrada()
{
    static const QList<std::pair<QColor, QString>> legenda{
        {QColor(Qt::black), QStringLiteral("Produto Não conferido")},
        {QColor(Qt::darkGreen), QStringLiteral("Produto Conferido OK")},
        {QColor(Qt::blue), QStringLiteral("Produto Conferido c/ divergência no Valor Total")},
        {QColor(Qt::red), QStringLiteral("Produto Conferido c/ divergência de valores ou sem "
                                         "vincular produto")}};
    return legenda;
}

QVariant ItensNFeEntradaModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= r_.cdsdtsXMLEntradaItens.size())
        return {};
    if (role == Qt::ForegroundRole) {
        const std::optional<QColor> cor =
            CorDoItemEntrada(r_, r_.cdsdtsXMLEntradaItens.at(index.row()));
        return cor ? QVariant(*cor) : QVariant();
    }
    const ColunaItem &c = colunas().at(std::size_t(index.column()));
    const QString titulo = QString::fromUtf8(c.titulo);
    const bool numero = c.casas >= 0 || titulo == QStringLiteral("Quantidade") ||
                        titulo == QStringLiteral("Valor Unitário");
    if (role == Qt::TextAlignmentRole)
        return numero ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                      : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const QVariant v = c.valor(r_.cdsdtsXMLEntradaItens.at(index.row()));
    if (c.casas >= 0 && !v.isNull())
        return formatFloat(v.toDouble(), c.casas);
    return v;
}

QVariant ItensNFeEntradaModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= int(colunas().size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(colunas().at(std::size_t(section)).titulo);
}

void ItensNFeEntradaModel::recarrega()
{
    beginResetModel();
    endResetModel();
}

} // namespace tarvo::receipt
