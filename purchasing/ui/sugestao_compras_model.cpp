/*
 * Holds the purchase suggestions and presents them to a grid as an editable, filterable table. The
 * rows stay in rows_, while index_ lists the positions that pass the filter, so filtering neither
 * moves nor removes data. Column names link the parts: tabela() gives order, titles and decimals,
 * and valor() finds the field behind a name, for the grid and for the printed list. Edits go
 * through setData into the stored row, whether or not a filter is active.
 */
#include "purchasing/ui/sugestao_compras_model.h"

#include "framework/core/format_float.h"

#include <QBrush>
#include <QColor>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

// One grid column; `nome` is the key that valor(), flags() and setData() compare against.
struct Coluna {
    QString nome;
    QString titulo;
    int decimais; // -1: text or integer
};

// The grid's columns; a line break of a title is where the two-line header breaks.
const QList<Coluna> &tabela()
{
    // The position in this list is the model's column number. A new entry also needs its name in
    // valor(), or its cells stay empty.
    static const QList<Coluna> t{
        {u"COD_FIL"_s, u"Filial"_s, -1},
        {u"COD_PROD_EXIB"_s, u"Código"_s, -1},
        {u"DESCRICAO"_s, u"Descrição"_s, -1},
        {u"UNID_DESTAQUE"_s, u"Unid"_s, -1},
        {u"EST_MIN"_s, u"Estoque\nMínimo"_s, 3},
        {u"EST_MAX"_s, u"Estoque\nMáximo"_s, 3},
        {u"PONTO_PEDIDO"_s, u"Ponto de\nPedido"_s, 3},
        {u"ESTOQUE"_s, u"Estoque\nAtual"_s, 3},
        {u"PED_VENDA_EM_ABERTO"_s, u"Qtd Venda\nAbertos"_s, 3},
        {u"ESTOQUE_R"_s, u"Estoque - Qtd\nem Aberto"_s, 3},
        {u"PED_COMPRA_EM_ABERTO"_s, u"Qtd Compra\nAbertos"_s, 3},
        {u"CONSUMO_NO_PERIODO"_s, u"Consumo\nno Período"_s, 3},
        {u"QTD_ESTOQUE_CD"_s, u"Estoque CD"_s, 3},
        {u"QTD_COMPRA"_s, u"Quantidade\np/ Compra"_s, 3},
        {u"QTD_BONIF_COMPRA"_s, u"Qtd Bonif\np/ Compra"_s, 3},
        {u"VR_UNIT_COMPRA"_s, u"Valor Unit\np/ Compra"_s, 4},
        {u"PED_GERADO"_s, u"Pedido\nGerado"_s, -1},
        {u"COD_DIV_CD"_s, u"Filial CD"_s, -1},
        {u"CLASSE"_s, u"Classe"_s, -1},
        {u"FABRICANTE"_s, u"Fabricante"_s, -1},
        {u"VR_ULT_COMPRA"_s, u"Valor Unitário\nÚltima Compra"_s, 2},
        {u"QTD_ULT_COMPRA"_s, u"Quantidade\nÚltima Compra"_s, 3},
        {u"DATA_ULT_COMPRA"_s, u"Data\nÚltima Compra"_s, -1},
        {u"QTD_DATA_ENTREGA"_s, u"Quantidade na\nData de Entrega"_s, 3},
        {u"LEAD_TIME"_s, u"Lead Time"_s, -1},
        {u"DIAS_ESTOQUE"_s, u"Dias para\nEstoque"_s, -1},
        {u"QTD_COMPRA_ORIGINAL"_s, u"Quantidade p/\nCompra Original"_s, 3},
        {u"ICONE_ALERTA"_s, QString(), -1},
        {u"ALERTA"_s, u"Alerta"_s, -1},
    };
    return t;
}

// Returns the raw, unformatted value of a named column, or an invalid QVariant for an unknown
// name.
QVariant valor(const SugestaoCompra &r, const QString &c, UnidadeDestaque unidade)
{
    // Built once, on the first call, and shared by later ones; the lambdas capture nothing and
    // read the row passed to them.
    static const QHash<QString, std::function<QVariant(const SugestaoCompra &)>> campos{
        {u"COD_FIL"_s, [](auto &r) { return QVariant(r.codFil); }},
        {u"COD_PROD_EXIB"_s, [](auto &r) { return QVariant(r.codProdExib); }},
        {u"DESCRICAO"_s, [](auto &r) { return QVariant(r.descricao); }},
        {u"EST_MIN"_s, [](auto &r) { return QVariant(r.estMin); }},
        {u"EST_MAX"_s, [](auto &r) { return QVariant(r.estMax); }},
        {u"PONTO_PEDIDO"_s, [](auto &r) { return QVariant(r.pontoPedido); }},
        {u"ESTOQUE"_s, [](auto &r) { return QVariant(r.estoque); }},
        {u"PED_VENDA_EM_ABERTO"_s, [](auto &r) { return QVariant(r.pedVendaAberto); }},
        {u"ESTOQUE_R"_s, [](auto &r) { return QVariant(r.estoqueR); }},
        {u"PED_COMPRA_EM_ABERTO"_s, [](auto &r) { return QVariant(r.pedCompraAberto); }},
        {u"CONSUMO_NO_PERIODO"_s, [](auto &r) { return QVariant(r.consumo); }},
        {u"QTD_ESTOQUE_CD"_s, [](auto &r) { return QVariant(r.qtdEstoqueCd); }},
        {u"QTD_COMPRA"_s, [](auto &r) { return QVariant(r.qtdCompra); }},
        {u"QTD_BONIF_COMPRA"_s, [](auto &r) { return QVariant(r.qtdBonif); }},
        {u"VR_UNIT_COMPRA"_s, [](auto &r) { return QVariant(r.vrUnitCompra); }},
        {u"PED_GERADO"_s, [](auto &r) { return QVariant(r.pedGerado); }},
        {u"COD_DIV_CD"_s, [](auto &r) { return QVariant(r.codDivCd); }},
        {u"CLASSE"_s, [](auto &r) { return QVariant(r.classe); }},
        {u"FABRICANTE"_s, [](auto &r) { return QVariant(r.fabricante); }},
        {u"VR_ULT_COMPRA"_s, [](auto &r) { return QVariant(r.vrUltCompra); }},
        {u"QTD_ULT_COMPRA"_s, [](auto &r) { return QVariant(r.qtdUltCompra); }},
        {u"DATA_ULT_COMPRA"_s, [](auto &r) { return QVariant(r.dataUltCompra); }},
        {u"QTD_DATA_ENTREGA"_s, [](auto &r) { return QVariant(r.qtdDataEntrega); }},
        {u"LEAD_TIME"_s, [](auto &r) { return QVariant(r.leadTime); }},
        {u"DIAS_ESTOQUE"_s, [](auto &r) { return QVariant(r.diasEstoque); }},
        {u"QTD_COMPRA_ORIGINAL"_s, [](auto &r) { return QVariant(r.qtdCompraOriginal); }},
        {u"ICONE_ALERTA"_s, [](auto &r) { return QVariant(r.iconeAlerta); }},
        {u"ALERTA"_s, [](auto &r) { return QVariant(r.alerta); }},
    };
    // Handled outside the map because it depends on the chosen unit as well as on the row.
    if (c == u"UNID_DESTAQUE"_s)
        return unidadeDestaque(r, unidade);
    const auto it = campos.constFind(c);
    return it == campos.constEnd() ? QVariant() : (*it)(r);
}

} // namespace

SugestaoComprasModel::SugestaoComprasModel(QObject *parent) : QAbstractTableModel(parent) {}

// The names in grid order, collected from tabela() once.
const QStringList &SugestaoComprasModel::colunas()
{
    static const QStringList nomes = [] {
        QStringList l;
        for (const Coluna &c : tabela())
            l << c.nome;
        return l;
    }();
    return nomes;
}

// Gives code outside the model the same values as the grid; the printed list passes its own unit
// here.
QVariant SugestaoComprasModel::valorDe(const SugestaoCompra &row, const QString &coluna,
                                       UnidadeDestaque unidade)
{
    return valor(row, coluna, unidade);
}

QString SugestaoComprasModel::titulo(const QString &coluna)
{
    for (const Coluna &c : tabela())
        if (c.nome == coluna)
            return c.titulo;
    return QString();
}

// Takes over the rows and shows all of them, so a filter applied earlier no longer holds and
// aplicaFiltro has to be called again. aberto_ becomes true even for an empty result, which sets
// it apart from a model emptied by limpa().
void SugestaoComprasModel::carrega(SugestoesCompra rows, UnidadeDestaque unidade)
{
    beginResetModel();
    rows_ = std::move(rows);
    unidade_ = unidade;
    aberto_ = true;
    index_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i)
        index_.push_back(i);
    endResetModel();
}

// Pointers obtained from visiveis() must not be used after this, since the rows are destroyed.
void SugestaoComprasModel::limpa()
{
    beginResetModel();
    rows_.clear();
    index_.clear();
    aberto_ = false;
    endResetModel();
}

// Rebuilds index_ from all the rows, so filters replace each other and do not add up. If only rows
// 1 and 3 of five pass, index_ is {1, 3} and grid row 1 shows rows_[3]. `soOferecidos` also
// requires ofereceParaPedido.
void SugestaoComprasModel::aplicaFiltro(const FiltroGrid &filtro, bool soOferecidos)
{
    // A reset makes the views drop their old indexes, which would otherwise point at other rows
    // once index_ changes.
    beginResetModel();
    index_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (passaFiltro(rows_[i], filtro) && (!soOferecidos || ofereceParaPedido(rows_[i])))
            index_.push_back(i);
    endResetModel();
}

// Returns pointers into rows_, in grid order and limited to the filtered rows. They allow changes
// in place and hold until carrega() or limpa() replaces the rows; after such changes atualiza()
// repaints the grid.
std::vector<SugestaoCompra *> SugestaoComprasModel::visiveis()
{
    std::vector<SugestaoCompra *> out;
    for (std::size_t i : index_)
        out.push_back(&rows_[i]);
    return out;
}

// Announces that the values of the visible cells may have changed. The filter is not applied
// again, so a row that no longer matches stays visible until aplicaFiltro runs.
void SugestaoComprasModel::atualiza()
{
    // With no visible rows the last row would be -1 and there would be no valid range to announce.
    if (!index_.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// A table has no children, so a valid parent has zero rows; the count is that of the filtered rows
// and not of rows_.
int SugestaoComprasModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(index_.size());
}

int SugestaoComprasModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(tabela().size());
}

// Supplies text, edit value, tooltip, alignment and background of a cell. The row number is a
// position in the filtered list, and the column number one in tabela().
QVariant SugestaoComprasModel::data(const QModelIndex &idx, int role) const
{
    if (!idx.isValid())
        return {};
    const Coluna &c = tabela().at(idx.column());
    const SugestaoCompra &r = linha(idx.row());
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const QVariant v = valor(r, c.nome, unidade_);
        // Only the display text is rounded; the edit role returns the full value, so opening an
        // editor does not lose decimals. A price shows four decimals and a quantity three.
        if (role == Qt::DisplayRole && c.decimais >= 0)
            return formatFloat(v.toDouble(), c.decimais);
        // The alert code 12 shows the sign and other codes show nothing, while the edit role still
        // returns the number.
        if (role == Qt::DisplayRole && c.nome == u"ICONE_ALERTA"_s)
            return r.iconeAlerta == 12 ? u"⚠"_s : QString();
        return v;
    }
    // The tooltip is the same across the row, whatever the column.
    if (role == Qt::ToolTipRole)
        return r.procodbar;
    if (role == Qt::TextAlignmentRole && c.decimais >= 0)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // The colour goes by column alone, so a price that flags() locks because of its price list is
    // cream too.
    if (role == Qt::BackgroundRole && (c.nome == u"QTD_COMPRA"_s ||
                                       c.nome == u"QTD_BONIF_COMPRA"_s ||
                                       c.nome == u"VR_UNIT_COMPRA"_s))
        return QBrush(QColor(0xFF, 0xFB, 0xF0)); // cream
    return {};
}

QVariant SugestaoComprasModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section < tabela().size())
        return tabela().at(section).titulo;
    // Vertical headers and the other roles keep Qt's defaults, such as row numbers starting at 1.
    return QAbstractTableModel::headerData(section, o, role);
}

// Decides what can be typed over; setData() checks the same flags, so both follow one rule.
// Quantities are editable in every row, the price only when codLstPrc is blank.
Qt::ItemFlags SugestaoComprasModel::flags(const QModelIndex &idx) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(idx);
    if (!idx.isValid())
        return f;
    const QString &c = tabela().at(idx.column()).nome;
    // The price of a row priced by a price list is not typed over.
    const bool editavel =
        c == u"QTD_COMPRA"_s || c == u"QTD_BONIF_COMPRA"_s ||
        (c == u"VR_UNIT_COMPRA"_s && linha(idx.row()).codLstPrc.trimmed().isEmpty());
    return editavel ? f | Qt::ItemIsEditable : f;
}

// Stores a typed number in the row behind the filtered position and returns false, with nothing
// changed, for a locked cell, another role or a value that is not a number.
bool SugestaoComprasModel::setData(const QModelIndex &idx, const QVariant &value, int role)
{
    if (!idx.isValid() || role != Qt::EditRole || !(flags(idx) & Qt::ItemIsEditable))
        return false;
    bool ok = false;
    // An empty text or "abc" fails the conversion; without the flag it would be stored as 0.
    const double v = value.toDouble(&ok);
    if (!ok)
        return false;
    // index_ translates the grid row: with index_ {1, 3}, an edit in grid row 0 changes rows_[1].
    SugestaoCompra &r = rows_[index_.at(std::size_t(idx.row()))];
    const QString &c = tabela().at(idx.column()).nome;
    // The flags check above lets only three columns through, so the last branch is the unit price.
    // It goes through informaPrecoDigitado because the typed price is handled together with the
    // unit on display, while the quantities are stored as typed.
    if (c == u"QTD_COMPRA"_s)
        r.qtdCompra = v;
    else if (c == u"QTD_BONIF_COMPRA"_s)
        r.qtdBonif = v;
    else
        informaPrecoDigitado(r, unidade_, v);
    Q_EMIT dataChanged(idx, idx);
    return true;
}

} // namespace tarvo::purchasing
