#include "pricing/precificacao.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/named_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "pricing/estagio_precos.h"
#include "pricing/price_formation.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace tarvo::pricing {

namespace {

using db::Dataset;
using db::FieldType;

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

double round2(double v)
{
    return ArredondaValor(v, 2);
}

// A value per unit; the quantity is above 0 wherever the lists read it, but a stored 0 gives 0.
double porUnidade(const QVariant &valor, double qtd)
{
    return qtd == 0 ? 0.0 : valor.toDouble() / qtd;
}

QString textoNumero(double valor, int casas, int largura)
{
    return QString::number(ArredondaValor(valor, casas), 'f', casas).rightJustified(largura);
}

// The internal code of a product kept as text on a document.
std::optional<int> codigoProduto(const QVariant &texto)
{
    bool ok = false;
    const int codigo = texto.toString().trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return codigo;
}

QDateTime inicioDoDia(const QDate &d)
{
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

const char *kFalhaListas = "Problemas durante a alteração dos itens nas listas de preços,\n"
                           "Entre em contato com o Suporte Técnico!";
const char *kFalhaFaixas = "Problemas durante a alteração das promoções critério por quantidade,\n"
                           "Entre em contato com o Suporte Técnico!";

} // namespace

ParametrosPrecificacao LeParametrosPrecificacao(db::Database &db)
{
    ParametrosPrecificacao p;
    QSqlQuery q = db.exec(S("SELECT TIPO_CALC_VR_VENDA, HAB_CUSTOPORFILIAL, CONS_VRCOMPRA_IGUAL,"
                            " HAB_PRECIFICACAO_CUSTO_MEDIO, QTD_CASAS_DECIM_CUST_REPOS,"
                            " HAB_DIG_DESCR_PRODUTO FROM CE_PARAMETRO"));
    if (!q.next())
        return p;
    p.tipoCalcVrVenda = q.value(0).toInt();
    p.custoPorFilial = q.value(1).toString().trimmed() == u"S";
    p.consVrCompraIgual = q.value(2).toString().trimmed() == u"S";
    p.custoMedio = q.value(3).toInt() == 1;
    const int casas = q.value(4).toInt();
    p.casasCusto = casas >= 1 && casas <= 4 ? casas : 2;
    p.habDigDescrProduto = q.value(5).toString().trimmed();
    return p;
}

QString LegendaMargem(int tipoCalcVrVenda)
{
    switch (tipoCalcVrVenda) {
    case 1:
        return S("MarkUp");
    case 2:
        return S("Vr.R$ Fixo");
    default:
        return S("Lucro %");
    }
}

double ValorTexto(const QVariant &texto)
{
    const QString t = texto.toString().trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = t.toDouble(&ok); // the C locale: '.' as decimal point
    return ok ? v : 0;
}

namespace {

// The work rows' columns: amounts as the list shows them, in text of the chosen decimals.
void defineCamposItens(Dataset &itens)
{
    const auto def = [&](const char *nome, FieldType tipo, int tamanho = 0) {
        itens.addFieldDef(QString::fromLatin1(nome), tipo, tamanho);
    };
    def("COD_EMP", FieldType::Integer);
    def("COD_DIV", FieldType::Integer);
    def("LANC", FieldType::Integer);
    def("ITEM", FieldType::Integer);
    def("PRODUTO", FieldType::String, 25);
    def("COD_PROD", FieldType::Integer);
    def("QTD", FieldType::Float);
    def("DT_SAIDA", FieldType::DateTime);
    def("TIPO", FieldType::String, 2);
    def("DOC", FieldType::Integer);
    for (const char *n : {"VR", "VR_CMV", "VR_ST"})
        def(n, FieldType::String, 12);
    def("VR_ST_TXT", FieldType::Float);
    def("VRUNIT", FieldType::Float);
    def("VRUNITSIPI", FieldType::Float);
    for (const char *n : {"VLR_IPICALC", "VR_FRETE", "VR_SEGURO", "VR_OUTRAS", "VR_DESCONTO",
                          "VR_ST_UNIT", "VR_ICMS_UNIT", "VR_FRETE_CTE"})
        def(n, FieldType::String, 12);
    for (const char *n : {"ST_PERC_MVA", "ICMS", "RED_BASE_ICMS"})
        def(n, FieldType::String, 8);
    def("ATUAL", FieldType::Float);
    def("DESCRICAO", FieldType::String, 60);
    def("UNID", FieldType::String, 5);
    def("DT_COMPRA", FieldType::DateTime);
    def("CFOP", FieldType::String, 40);
    def("FANTASIA", FieldType::String, 60);
    def("VR_VENDA", FieldType::Float);
    def("VR_VENDA_ORIG", FieldType::Float);
    def("COD_FIL_PEDVDA", FieldType::Integer);
    def("COD_PEDVDA", FieldType::Integer);
    def("ITEM_PEDVDA", FieldType::Integer);
    def("DT_VAL", FieldType::DateTime);
    def("SALDO", FieldType::Float);
    def("FLAG", FieldType::String, 1);
    def("PERC_IPI", FieldType::Float);
    def("VLR_IPI", FieldType::Float);
    def("DT_PRECIFICACAO", FieldType::DateTime);
    def("USUARIO_PRECIFICACAO", FieldType::String, 30);
}

// The company's CFOPs by their trimmed code: the description the list shows (the least of the
// code's rows) and whether some row of the code prices entries. Read once: the company's few
// rows, instead of a join on TRIM whose estimate (one row) set the entries' plan.
struct CfopsPrecificacao {
    QHash<QString, QVariant> descricao;
    QSet<QString> precificam;
};

CfopsPrecificacao leCfops(db::Database &db, int empresa)
{
    CfopsPrecificacao c;
    QSqlQuery q = db.exec(S("SELECT TRIM(COD_FISCAL), MIN(DESCRICAO), MAX(CASE WHEN"
                            " HAB_PRECIFICACAO = 'S' AND COALESCE(ESTORNO, 'N') <> 'S' THEN 1"
                            " ELSE 0 END) FROM TCFO WHERE COD_EMP = ? AND COD_FISCAL IS NOT NULL"
                            " GROUP BY TRIM(COD_FISCAL)"),
                          {empresa});
    while (q.next()) {
        const QString codigo = q.value(0).toString();
        c.descricao.insert(codigo, q.value(1));
        if (q.value(2).toInt() == 1)
            c.precificam.insert(codigo);
    }
    return c;
}

// The suppliers' names by their keys.
QHash<int, QVariant> leFornecedores(db::Database &db, int empresa, QList<int> codigos)
{
    std::sort(codigos.begin(), codigos.end());
    codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
    QHash<int, QVariant> nomes;
    db::forEachCompanyKeySlice(db, S("COD_EMP"), empresa, S("COD_FORN"), codigos,
                               [&](const db::CompanyKeys &k) {
                                   QSqlQuery f = db.exec(
                                       S("SELECT COD_FORN, FANTASIA FROM TFORNECEDOR WHERE ") +
                                           k.condition,
                                       k.values);
                                   while (f.next())
                                       nomes.insert(f.value(0).toInt(), f.value(1));
                               });
    return nomes;
}

// Per entry of a pricing CFOP: COD_DIV, DATA, TIPO, DOC, the CFOP's description and the
// supplier's name. The entries are read by their whole keys alone, their CFOPs and suppliers
// apart: joined, PostgreSQL under statistics took the CFOP join for one row and read the key
// list again for each entry.
QHash<int, QVariantList> leEntradas(db::Database &db, int empresa, const QList<int> &chaves)
{
    const CfopsPrecificacao cfops = leCfops(db, empresa);
    struct Lida {
        QVariantList colunas;
        QString cfop;
        QVariant fornecedor;
    };
    QHash<int, Lida> lidas;
    QList<int> fornecedores;
    db::forEachCompanyKeySlice(
        db, S("COD_EMP"), empresa, S("LANC"), chaves,
        [&](const db::CompanyKeys &k) {
            QSqlQuery m = db.exec(S("SELECT LANC, COD_DIV, DATA, TIPO, DOC, TRIM(CFOP), COD_FORN"
                                    " FROM CE_MOVIM WHERE ") +
                                      k.condition,
                                  k.values);
            while (m.next()) {
                if (m.value(5).isNull())
                    continue;
                const QString cfop = m.value(5).toString();
                if (!cfops.precificam.contains(cfop))
                    continue;
                if (!m.value(6).isNull())
                    fornecedores << m.value(6).toInt();
                lidas.insert(m.value(0).toInt(),
                             {{m.value(1), m.value(2), m.value(3), m.value(4)}, cfop, m.value(6)});
            }
        });
    const QHash<int, QVariant> nomes = leFornecedores(db, empresa, fornecedores);
    QHash<int, QVariantList> entradas;
    for (auto e = lidas.cbegin(); e != lidas.cend(); ++e) {
        const QVariant nome =
            e->fornecedor.isNull() ? QVariant() : nomes.value(e->fornecedor.toInt());
        entradas.insert(e.key(), e->colunas + QVariantList{cfops.descricao.value(e->cfop), nome});
    }
    return entradas;
}

// The waiting items of the entries of the pricing CFOPs, the newest entry first, each row the
// item's columns with its entry's in the places the work rows read them. The items are read on
// their own and their entries by their whole keys after: joined in one select, PostgreSQL on a
// database never analysed reads the company's items (or entries) again for each entry (or
// item), the other key a mere filter.
QList<QVariantList> leItensPrecificacao(db::Database &db, int empresa,
                                        const SelecaoItensPrecificacao &selecao)
{
    QSqlQuery i = db.exec(
        S("SELECT LANC, ITEM, PRODUTO, QTD, VR_LV_CONTABIL, VR_ICMS_ST, VR_TOTAL, VLR_IPI,"
          " VR_LV_ICMS, VR_FRETE_CTE, VRUNIT, VR_DESCONTO, VR_FRETE, VR_SEGURO, VR_DESPACESS,"
          " VR_ICMS_ORIGINAL, ST_PERC_MVA, ICMS, RED_BASE_ICMS, VR_VENDA, VR_VENDA_ORIG,"
          " COD_FIL_PEDVDA, COD_PEDVDA, ITEM_PEDVDA, DT_VAL, SALDO, FLAG, PERC_IPI,"
          " DT_PRECIFICACAO, USUARIO_PRECIFICACAO FROM CE_MOVIM_ITEM"
          " WHERE COD_EMP = ? AND FLAG = 'A' AND QTD > 0%1")
            .arg(selecao.incluiPrecificados ? QString() : S(" AND DT_PRECIFICACAO IS NULL")),
        {empresa});
    constexpr int colunasItem = 30;
    QList<QVariantList> itens;
    QSet<int> lancamentos;
    while (i.next()) {
        QVariantList linha;
        linha.reserve(colunasItem);
        for (int c = 0; c < colunasItem; ++c)
            linha.append(i.value(c));
        lancamentos.insert(linha.at(0).toInt());
        itens.append(std::move(linha));
    }
    QList<int> chaves(lancamentos.cbegin(), lancamentos.cend());
    std::sort(chaves.begin(), chaves.end());
    const QHash<int, QVariantList> entradas = leEntradas(db, empresa, chaves);
    // The entry's date descending, then its code descending, then the item's.
    QHash<int, QList<qsizetype>> itensDaEntrada;
    for (qsizetype n = 0; n < itens.size(); ++n)
        itensDaEntrada[itens.at(n).at(0).toInt()] << n;
    std::vector<std::pair<QDateTime, int>> ordem;
    ordem.reserve(entradas.size());
    for (auto e = entradas.cbegin(); e != entradas.cend(); ++e)
        ordem.emplace_back(db::toDateTime(e->at(1)), e.key());
    std::sort(ordem.begin(), ordem.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    QList<QVariantList> linhas;
    linhas.reserve(itens.size());
    for (const auto &[dia, lanc] : ordem) {
        const QVariantList &e = entradas[lanc];
        QList<qsizetype> &daEntrada = itensDaEntrada[lanc];
        std::sort(daEntrada.begin(), daEntrada.end(), [&](qsizetype a, qsizetype b) {
            return itens.at(a).at(1).toInt() < itens.at(b).at(1).toInt();
        });
        for (const qsizetype n : std::as_const(daEntrada)) {
            const QVariantList &item = itens.at(n);
            QVariantList linha;
            linha.reserve(item.size() + e.size());
            linha << item.mid(0, 4) << e.mid(0, 4) << item.mid(4) << e.mid(4);
            linhas.append(std::move(linha));
        }
    }
    return linhas;
}

// The group's products, matched in C++ against the items' text codes; none when no group is
// chosen.
std::optional<QSet<int>> produtosDoGrupo(db::Database &db, int empresa,
                                         const SelecaoItensPrecificacao &selecao)
{
    if (!selecao.similaridade)
        return std::nullopt;
    QSet<int> doGrupo;
    QSqlQuery g = db.exec(S("SELECT I.COD_PROD FROM CE_SIMILARIDADE_ITEM I JOIN"
                            " CE_SIMILARIDADE_MESTRE M ON M.COD_EMP = I.COD_EMP AND"
                            " M.COD_SIMIL = I.COD_SIMIL WHERE I.COD_EMP = ? AND"
                            " I.COD_SIMIL = ? AND M.TIPO = '0'"),
                          {empresa, *selecao.similaridade});
    while (g.next())
        doGrupo.insert(g.value(0).toInt());
    return doGrupo;
}

struct ProdutoPrecificado {
    bool existe = false;
    QString descricao, unidade;
    QVariant dtCompra;
    double custo = 0;
    double estoque = 0;
};

// The list's products (and their branches' cost and stock when the cost is by branch), read a
// slice of whole keys at a time before the rows are made, not one statement per product.
class ProdutosPrecificacao {
public:
    ProdutosPrecificacao(db::Database &db, int empresa, bool porFilial)
        : db_(db), empresa_(empresa), porFilial_(porFilial)
    {
    }

    // Reads every product (and branch) of `chaves` (code, branch).
    void le(const QSet<QPair<int, int>> &chaves)
    {
        QList<int> codigos;
        QHash<int, QList<int>> porFilial;
        for (const QPair<int, int> &c : chaves) {
            codigos << c.first;
            if (porFilial_)
                porFilial[c.second] << c.first;
        }
        std::sort(codigos.begin(), codigos.end());
        codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
        db::forEachCompanyKeySlice(
            db_, S("COD_EMP"), empresa_, S("COD_PROD"), codigos, [&](const db::CompanyKeys &k) {
                QSqlQuery pq = db_.exec(S("SELECT COD_PROD, DESCRICAO, UNID, DT_COMPRA, VR_COMPRA,"
                                          " ESTOQUE FROM CE_PRODUTOS WHERE ") +
                                            k.condition,
                                        k.values);
                while (pq.next()) {
                    ProdutoPrecificado &p = produtos_[pq.value(0).toInt()];
                    p.existe = true;
                    p.descricao = pq.value(1).toString();
                    p.unidade = pq.value(2).toString().trimmed();
                    p.dtCompra = pq.value(3);
                    p.custo = pq.value(4).toDouble();
                    p.estoque = pq.value(5).toDouble();
                }
            });
        for (auto f = porFilial.begin(); f != porFilial.end(); ++f)
            leFilial(f.key(), *f);
    }

    // The product as the list shows it; one the company (or the branch) lacks does not exist.
    ProdutoPrecificado produto(int cod, int filial) const
    {
        ProdutoPrecificado p = produtos_.value(cod);
        if (!p.existe || !porFilial_)
            return p;
        const auto f = filiais_.constFind({cod, filial});
        p.existe = f != filiais_.constEnd();
        if (p.existe) {
            p.custo = f->first;
            p.estoque = f->second;
        }
        return p;
    }

private:
    // The branch's cost and stock of its products, each table by its own keys: joined, the
    // stock rows would be planned against the costs' rows as a whole.
    void leFilial(int filial, QList<int> codigos)
    {
        std::sort(codigos.begin(), codigos.end());
        codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
        QHash<int, double> custos, estoques;
        const QStringList chave{S("COD_EMP"), S("COD_FIL")};
        const QVariantList valores{empresa_, filial};
        db::forEachCompanyKeySlice(db_, chave, valores, S("COD_PROD"), codigos,
                                   [&](const db::CompanyKeys &k) {
                                       QSqlQuery q = db_.exec(S("SELECT COD_PROD, VR_COMPRA FROM"
                                                                " CE_PRODUTOS_FILIAL WHERE ") +
                                                                  k.condition,
                                                              k.values);
                                       while (q.next())
                                           custos.insert(q.value(0).toInt(), q.value(1).toDouble());
                                   });
        db::forEachCompanyKeySlice(db_, chave, valores, S("COD_PROD"), codigos,
                                   [&](const db::CompanyKeys &k) {
                                       QSqlQuery q = db_.exec(S("SELECT COD_PROD, ESTOQUE FROM"
                                                                " CE_ESTOQUEFILIAL WHERE ") +
                                                                  k.condition,
                                                              k.values);
                                       while (q.next())
                                           estoques.insert(q.value(0).toInt(),
                                                           q.value(1).toDouble());
                                   });
        for (auto c = custos.cbegin(); c != custos.cend(); ++c) {
            const auto e = estoques.constFind(c.key());
            if (e != estoques.constEnd())
                filiais_.insert({c.key(), filial}, {*c, *e});
        }
    }

    db::Database &db_;
    const int empresa_;
    const bool porFilial_;
    QHash<int, ProdutoPrecificado> produtos_;
    QHash<QPair<int, int>, std::pair<double, double>> filiais_;
};

// Dates come as text from SQLite; each distinct one is read once.
class DatasLidas {
public:
    QVariant operator()(const QVariant &v)
    {
        if (v.isNull() || v.typeId() != QMetaType::QString)
            return v;
        auto it = datas_.find(v.toString());
        if (it == datas_.end())
            it = datas_.insert(v.toString(), db::toDateTime(v));
        return *it;
    }

private:
    QHash<QString, QVariant> datas_;
};

// The work rows' fields by their names, each found once for the whole list rather than for
// every row.
class CamposItens {
public:
    explicit CamposItens(Dataset &itens) : itens_(itens) {}
    db::Field &operator()(const char *nome)
    {
        db::Field *&f = campos_[nome];
        if (!f)
            f = &itens_.FieldByName(QString::fromLatin1(nome));
        return *f;
    }

private:
    Dataset &itens_;
    QHash<const char *, db::Field *> campos_;
};

// One entry item of the query as a work row.
void acrescentaItem(Dataset &itens, CamposItens &campos, const QVariantList &q, int empresa,
                    int cod, int filial, const ProdutoPrecificado &p, int casas, DatasLidas &data)
{
    const auto set = [&](const char *nome, const QVariant &v) { campos(nome).SetValue(v); };
    const double qtd = q.value(3).toDouble();
    const bool nota = q.value(6).toString().trimmed() == u"1";
    const QVariant lv = q.value(8);
    const double freteCte = q.value(13).toDouble();
    const double vrunitArmazenado = q.value(14).toDouble();
    itens.Append();
    set("COD_EMP", empresa);
    set("COD_DIV", filial);
    set("LANC", q.value(0));
    set("ITEM", q.value(1));
    set("PRODUTO", q.value(2).toString().trimmed());
    set("COD_PROD", cod);
    set("QTD", qtd);
    set("DT_SAIDA", data(q.value(5)));
    set("TIPO", nota ? S("NF") : S("PD"));
    set("DOC", q.value(7));
    const double vr = nota ? porUnidade(lv.toDouble() - q.value(9).toDouble(), qtd)
                           : porUnidade(q.value(10), qtd) + porUnidade(q.value(11), qtd);
    set("VR", textoNumero(vr, casas, 12));
    set("VR_CMV",
        textoNumero(nota ? porUnidade(lv, qtd) - porUnidade(q.value(12), qtd) : 0, casas, 12));
    set("VR_ST", textoNumero(nota ? porUnidade(lv.toDouble() + freteCte, qtd) : 0, casas, 12));
    set("VR_ST_TXT", nota ? ArredondaValor(porUnidade(lv, qtd), 4) : 0.0);
    const double vrunit = vrunitArmazenado - round2(porUnidade(q.value(15), qtd)) +
                          round2(porUnidade(q.value(11), qtd) + porUnidade(q.value(16), qtd) +
                                 porUnidade(q.value(17), qtd) + porUnidade(q.value(18), qtd));
    set("VRUNIT", ArredondaValor(vrunit, 5));
    set("VRUNITSIPI", vrunitArmazenado);
    set("VLR_IPICALC", textoNumero(porUnidade(q.value(11), qtd), casas, 12));
    set("VR_FRETE", textoNumero(porUnidade(q.value(16), qtd), casas, 12));
    set("VR_SEGURO", textoNumero(porUnidade(q.value(17), qtd), casas, 12));
    set("VR_OUTRAS", textoNumero(porUnidade(q.value(18), qtd), casas, 12));
    set("VR_DESCONTO", textoNumero(porUnidade(q.value(15), qtd), casas, 12));
    set("VR_ST_UNIT", textoNumero(porUnidade(q.value(9), qtd), casas, 12));
    set("VR_ICMS_UNIT", textoNumero(porUnidade(q.value(19), qtd), casas, 12));
    set("VR_FRETE_CTE", textoNumero(porUnidade(freteCte, qtd), 4, 12));
    set("ST_PERC_MVA", textoNumero(q.value(20).toDouble(), 2, 8));
    set("ICMS", textoNumero(q.value(21).toDouble(), 2, 8));
    set("RED_BASE_ICMS", textoNumero(q.value(22).toDouble(), 2, 8));
    set("ATUAL", p.estoque - qtd);
    set("DESCRICAO", p.descricao);
    set("UNID", p.unidade);
    set("DT_COMPRA", data(p.dtCompra));
    set("CFOP", q.value(34));
    set("FANTASIA", q.value(35));
    set("VR_VENDA", q.value(23));
    set("VR_VENDA_ORIG", q.value(24));
    set("COD_FIL_PEDVDA", q.value(25));
    set("COD_PEDVDA", q.value(26));
    set("ITEM_PEDVDA", q.value(27));
    set("DT_VAL", data(q.value(28)));
    set("SALDO", q.value(29));
    set("FLAG", q.value(30));
    set("PERC_IPI", q.value(31));
    set("VLR_IPI", q.value(11));
    set("DT_PRECIFICACAO", q.value(32));
    set("USUARIO_PRECIFICACAO", q.value(33));
    itens.Post();
}

} // namespace

void AbreItensPrecificacao(db::Database &db, Dataset &itens, int empresa,
                           const ParametrosPrecificacao &param, int casas,
                           const SelecaoItensPrecificacao &selecao)
{
    casas = std::clamp(casas, 2, 4);
    itens.Close();
    itens.clearFields();
    itens.clearFieldDefs();
    defineCamposItens(itens);
    itens.CreateDataSet();

    const QList<QVariantList> linhas = leItensPrecificacao(db, empresa, selecao);
    const std::optional<QSet<int>> doGrupo = produtosDoGrupo(db, empresa, selecao);
    ProdutosPrecificacao produtos(db, empresa, param.custoPorFilial);
    {
        QSet<QPair<int, int>> chaves;
        for (const QVariantList &q : linhas) {
            const auto cod = codigoProduto(q.value(2));
            if (cod && (!doGrupo || doGrupo->contains(*cod)))
                chaves.insert({*cod, q.value(4).toInt()});
        }
        produtos.le(chaves);
    }
    DatasLidas data;
    CamposItens campos(itens);
    itens.DisableControls();
    for (const QVariantList &q : linhas) {
        const auto cod = codigoProduto(q.value(2));
        if (!cod || (doGrupo && !doGrupo->contains(*cod)))
            continue;
        const int filial = q.value(4).toInt();
        const ProdutoPrecificado p = produtos.produto(*cod, filial);
        if (!p.existe)
            continue;
        if (param.consVrCompraIgual) {
            // An entry at the product's current cost has nothing to price.
            const double qtd = q.value(3).toDouble();
            const bool nota = q.value(6).toString().trimmed() == u"1";
            const double freteCte = q.value(13).toDouble();
            const double custoUnitario =
                nota ? porUnidade(q.value(8).toDouble() + freteCte, qtd)
                     : q.value(14).toDouble() + porUnidade(freteCte, qtd);
            if (textoNumero(p.custo, casas, 12) == textoNumero(custoUnitario, casas, 12))
                continue;
        }
        acrescentaItem(itens, campos, q, empresa, *cod, filial, p, casas, data);
    }
    itens.First();
    itens.EnableControls();
}

void AbreProdutoPrecificacao(db::Database &db, Dataset &produto, int empresa, int codProd,
                             int filial, const ParametrosPrecificacao &param)
{
    produto.Close();
    produto.setSql(
        S("SELECT * FROM CE_PRODUTOS WHERE COD_EMP = :COD_EMP AND COD_PROD = :COD_PROD"));
    produto.ParamByName(QStringLiteral("COD_EMP")).SetValue(empresa);
    produto.ParamByName(QStringLiteral("COD_PROD")).SetValue(codProd);
    produto.Open();
    if (produto.IsEmpty() || !param.custoPorFilial)
        return;
    QSqlQuery f = db.exec(S("SELECT VR_COMPRA, LUCRO, VR_VENDA FROM CE_PRODUTOS_FILIAL WHERE"
                            " COD_EMP = ? AND COD_PROD = ? AND COD_FIL = ?"),
                          {empresa, codProd, filial});
    const bool temFilial = f.next();
    const QVariant estoque =
        db.scalar(S("SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = ? AND COD_PROD = ? AND"
                    " COD_FIL = ?"),
                  {empresa, codProd, filial});
    // The branch's values stand in the record; nothing is written from it.
    produto.Edit();
    produto.FieldByName(QStringLiteral("VR_COMPRA")).SetValue(temFilial ? f.value(0) : QVariant());
    produto.FieldByName(QStringLiteral("LUCRO")).SetValue(temFilial ? f.value(1) : QVariant());
    produto.FieldByName(QStringLiteral("VR_VENDA")).SetValue(temFilial ? f.value(2) : QVariant());
    produto.FieldByName(QStringLiteral("ESTOQUE")).SetValue(estoque);
    produto.Post();
}

double NovoCustoItem(const Dataset &itens)
{
    if (ValorTexto(itens.FieldByName(QStringLiteral("VR_FRETE_CTE")).Value()) > 0)
        return ValorTexto(itens.FieldByName(QStringLiteral("VR_ST")).Value());
    const double stTxt = itens.FieldByName(QStringLiteral("VR_ST_TXT")).AsFloat();
    if (stTxt > 0)
        return stTxt;
    return itens.FieldByName(QStringLiteral("VRUNIT")).AsFloat();
}

std::optional<double> CalculaCustoMedio(double custoAnterior, double estoqueAnterior,
                                        double novoCusto, double quantidade, double estoqueAtual)
{
    if (estoqueAnterior < 0 || estoqueAtual <= 0)
        return std::nullopt;
    return (custoAnterior * estoqueAnterior + novoCusto * quantidade) / estoqueAtual;
}

QString MensagemCustoMedioNegativo()
{
    return S("Não é possível realizar o cálculo da precificação por custo médio com estoque "
             "negativo!\nO cálculo será realizado pelo custo de aquisição.");
}

bool VendaNaoSuperaCusto(double venda, double custo)
{
    return !(venda > custo);
}

double LucroArmazenado(int tipoCalcVrVenda, double venda, double compra)
{
    if (compra == 0)
        return 0;
    switch (tipoCalcVrVenda) {
    case 1: {
        const double razao = ArredondaValor(venda / compra, 3);
        return razao == 0 ? 0.0 : round2(ArredondaValor(100 / razao, 5));
    }
    case 2:
        return round2(venda - compra);
    default:
        return round2((venda / compra - 1) * 100);
    }
}

namespace {

// GravaCustoProduto: the cost and margin of the product (or of its branch row) and its last
// purchase date; the number of product or branch rows written.
int gravaCustoProduto(db::Database &db, const ParametrosPrecificacao &param,
                      const GravacaoPrecificacao &g, int produto)
{
    const double custo = ArredondaValor(g.custo, param.casasCusto);
    const double lucro = round2(g.lucro);
    QSqlQuery u;
    if (param.custoPorFilial) {
        u = db.exec(S("UPDATE CE_PRODUTOS_FILIAL SET VR_COMPRA = ?, LUCRO = ? WHERE COD_EMP = ?"
                      " AND COD_PROD = ? AND COD_FIL = ?"),
                    {custo, lucro, g.empresa, produto, g.filial});
        const int escritas = u.numRowsAffected();
        db.exec(S("UPDATE CE_PRODUTOS SET DT_COMPRA = ? WHERE COD_EMP = ? AND COD_PROD = ?"),
                {inicioDoDia(g.dataMovimento), g.empresa, produto});
        return escritas;
    }
    u = g.stPorFora ? db.exec(S("UPDATE CE_PRODUTOS SET VR_COMPRA = ?, LUCRO = ?, DT_COMPRA = ?,"
                                " VR_ST_CUSTO = ? WHERE COD_EMP = ? AND COD_PROD = ?"),
                              {custo, lucro, inicioDoDia(g.dataMovimento), round2(g.valorSt),
                               g.empresa, produto})
                    : db.exec(S("UPDATE CE_PRODUTOS SET VR_COMPRA = ?, LUCRO = ?, DT_COMPRA = ?"
                                " WHERE COD_EMP = ? AND COD_PROD = ?"),
                              {custo, lucro, inicioDoDia(g.dataMovimento), g.empresa, produto});
    return u.numRowsAffected();
}

// AplicaSimilares, inside the save's transaction. A similar product priced in another session
// at this moment is not touched: the save is refused as a whole.
void aplicaSimilares(db::Database &db, const ParametrosPrecificacao &param,
                     const GravacaoPrecificacao &g)
{
    if (g.similares.isEmpty())
        return;
    const QDateTime agora = db::DataHoraServidor(db);
    // The company's waiting entry items, read once: a similar product's own entries are priced
    // by this one.
    QHash<int, QList<QPair<int, int>>> aguardandoPorProduto;
    {
        QSqlQuery a = db.exec(S("SELECT LANC, ITEM, PRODUTO FROM CE_MOVIM_ITEM WHERE COD_EMP = ?"
                                " AND FLAG = 'A'"),
                              {g.empresa});
        while (a.next())
            if (const auto cod = codigoProduto(a.value(2)))
                aguardandoPorProduto[*cod].append({a.value(0).toInt(), a.value(1).toInt()});
    }
    for (const SimilarGravacao &sim : g.similares) {
        const auto trava = db::NamedLock::tryAcquire(
            db, QStringLiteral("PRECIFICACAO/%1/%2").arg(g.empresa).arg(sim.produto));
        if (!trava)
            throw Error(S("O produto %1 está sendo precificado em outra estação.\n"
                          "Aguarde a conclusão daquela precificação e tente novamente.")
                            .arg(sim.produto));
        if (sim.copiaListas)
            ExcluiEstagioProduto(db, g.empresa, sim.produto);
        gravaCustoProduto(db, param, g, sim.produto);
        if (sim.copiaListas)
            PRC_INSERE_LSTPRCIT_ALTPRC_SIMILARIDADE(db, g.empresa, sim.produto, g.produto);
        db.exec(S("INSERT INTO CE_MOVIM_ITEM_SIMILARIDADE (COD_EMP, COD_LANC, ITEM_LANC,"
                  " COD_DIV_LANC, COD_PROD_MOV, COD_PROD_SIMIL) VALUES (?, ?, ?, ?, ?, ?)"),
                {g.empresa, g.lanc, g.item, g.filial, g.produto, sim.produto});
        for (const auto &[lanc, item] : aguardandoPorProduto.value(sim.produto))
            db.exec(S("UPDATE CE_MOVIM_ITEM SET FLAG = '', DT_PRECIFICACAO = ?,"
                      " USUARIO_PRECIFICACAO = ? WHERE COD_EMP = ? AND LANC = ? AND ITEM = ? AND"
                      " FLAG = 'A'"),
                    {agora, g.usuario.left(30), g.empresa, lanc, item});
    }
}

} // namespace

void GravaPrecificacao(db::Database &db, const ParametrosPrecificacao &param,
                       const GravacaoPrecificacao &g)
{
    const double venda = round2(g.venda);
    db::Transaction tx(db);
    db.exec(S("UPDATE VD_LISTAPRECO_ITEM_ALTPRECO SET FLAG = 'S' WHERE COD_EMP = ? AND"
              " COD_PROD = ?"),
            {g.empresa, g.produto});
    try {
        db::Savepoint sp(db);
        if (gravaCustoProduto(db, param, g, g.produto) != 1)
            throw Error(S("Não atualizou dados da compra!"));
        sp.release();
    } catch (const Error &) {
        throw;
    } catch (const std::exception &) {
        throw Error(S("Não atualizou dados da compra!"));
    }
    // Only a waiting item changes: one priced or taken out meanwhile elsewhere is refused.
    bool mudou = false;
    try {
        QSqlQuery u = db.exec(S("UPDATE CE_MOVIM_ITEM SET FLAG = 'I', VR_VENDA = ? WHERE"
                                " COD_EMP = ? AND LANC = ? AND ITEM = ? AND FLAG = 'A'"),
                              {venda, g.empresa, g.lanc, g.item});
        mudou = u.numRowsAffected() == 1;
    } catch (const std::exception &) {
        mudou = false;
    }
    if (!mudou)
        throw Error(S("Item não mudou situação!"));
    aplicaSimilares(db, param, g);
    tx.commit();
}

QList<ProdutoSimilar> SimilaresPrecificacao(db::Database &db, const ParametrosPrecificacao &param,
                                            int empresa, int produto)
{
    QList<ProdutoSimilar> similares;
    const QVariant grupo =
        db.scalar(S("SELECT MIN(I.COD_SIMIL) FROM CE_SIMILARIDADE_ITEM I JOIN"
                    " CE_SIMILARIDADE_MESTRE M ON M.COD_EMP = I.COD_EMP AND M.COD_SIMIL ="
                    " I.COD_SIMIL WHERE I.COD_EMP = ? AND I.COD_PROD = ? AND M.TIPO = '0'"),
                  {empresa, produto});
    if (grupo.isNull())
        return similares;
    QSqlQuery q = db.exec(S("SELECT P.COD_PROD, P.DESCRICAO, P.PROCODBAR FROM"
                            " CE_SIMILARIDADE_ITEM I JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP"
                            " AND P.COD_PROD = I.COD_PROD WHERE I.COD_EMP = ? AND I.COD_SIMIL = ?"
                            " AND I.COD_PROD <> ? ORDER BY P.COD_PROD"),
                          {empresa, grupo, produto});
    while (q.next()) {
        ProdutoSimilar s;
        s.empresa = empresa;
        s.grupo = grupo.toInt();
        s.produto = q.value(0).toInt();
        s.descricao = q.value(1).toString().trimmed();
        s.codBarras = q.value(2).toString().trimmed();
        similares.append(s);
    }
    if (similares.isEmpty())
        return similares;
    // Their waiting entries, as the pending list reads them for the group.
    Dataset pendentes(&db, Dataset::Kind::Client);
    SelecaoItensPrecificacao selecao;
    selecao.incluiPrecificados = true;
    selecao.similaridade = grupo.toInt();
    AbreItensPrecificacao(db, pendentes, empresa, param, 2, selecao);
    for (pendentes.First(); !pendentes.Eof(); pendentes.Next()) {
        const int cod = pendentes.FieldByName(S("COD_PROD")).AsInteger();
        for (ProdutoSimilar &s : similares)
            if (s.produto == cod && s.lancPendente == 0)
                s.lancPendente = pendentes.FieldByName(S("LANC")).AsInteger();
    }
    return similares;
}

QString SituacaoSimilar(const ProdutoSimilar &similar)
{
    return similar.lancPendente != 0 ? S("C/Entrada - Movim: %1").arg(similar.lancPendente)
                                     : S("S/Entrada");
}

void RetiraItemPrecificacaoComEstagio(db::Database &db, const ParametrosPrecificacao &param,
                                      int empresa, int lanc, int item, int produto,
                                      const QDate &dataMovimento)
{
    db::Transaction tx(db);
    ExcluiEstagioProduto(db, empresa, produto);
    RetiraItemPrecificacao(db, param, empresa, lanc, item, produto, dataMovimento);
    tx.commit();
}

void RetiraItemPrecificacao(db::Database &db, const ParametrosPrecificacao &param, int empresa,
                            int lanc, int item, int produto, const QDate &dataMovimento)
{
    db::Transaction tx(db);
    QSqlQuery p = db.exec(S("SELECT VR_VENDA, VR_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = ? AND"
                            " COD_PROD = ?"),
                          {empresa, produto});
    if (p.next()) {
        const double lucro =
            LucroArmazenado(param.tipoCalcVrVenda, p.value(0).toDouble(), p.value(1).toDouble());
        db.exec(S("UPDATE CE_PRODUTOS SET DT_COMPRA = ?, LUCRO = ? WHERE COD_EMP = ? AND"
                  " COD_PROD = ?"),
                {inicioDoDia(dataMovimento), lucro, empresa, produto});
    }
    QSqlQuery u =
        db.exec(S("UPDATE CE_MOVIM_ITEM SET FLAG = '', DT_PRECIFICACAO = ?,"
                  " USUARIO_PRECIFICACAO = ? WHERE COD_EMP = ? AND LANC = ? AND"
                  " ITEM = ? AND FLAG = 'A'"),
                {db::DataHoraServidor(db), S("ALTERAR CUSTO - NAO"), empresa, lanc, item});
    if (u.numRowsAffected() != 1)
        throw Error(S("Item não mudou situação!"));
    tx.commit();
}

// --- Finalisation ---------------------------------------------------------------------------

namespace {

struct ItemSalvo {
    int lanc = 0;
    int item = 0;
    int produto = 0;
    int filial = 0;
    double venda = 0;
    double bcIcmsStUnit = 0;
    double vrIcmsStUnit = 0;
    double vrIcmsOriginalUnit = 0;
};

QList<ItemSalvo> leItensSalvos(db::Database &db, int empresa)
{
    QList<ItemSalvo> itens;
    QSqlQuery q = db.exec(S("SELECT I.LANC, I.ITEM, I.PRODUTO, M.COD_DIV, I.VR_VENDA, I.QTD,"
                            " I.BC_ICMS_ST, I.VR_ICMS_ST, I.VR_ICMS_ORIGINAL FROM CE_MOVIM_ITEM I"
                            " JOIN CE_MOVIM M ON M.COD_EMP = I.COD_EMP AND M.LANC = I.LANC"
                            " WHERE I.COD_EMP = ? AND I.FLAG = 'I' ORDER BY I.LANC, I.ITEM"),
                          {empresa});
    while (q.next()) {
        ItemSalvo s;
        s.lanc = q.value(0).toInt();
        s.item = q.value(1).toInt();
        s.produto = codigoProduto(q.value(2)).value_or(0);
        s.filial = q.value(3).toInt();
        s.venda = round2(q.value(4).toDouble());
        const double qtd = q.value(5).toDouble();
        s.bcIcmsStUnit = round2(porUnidade(q.value(6), qtd));
        s.vrIcmsStUnit = round2(porUnidade(q.value(7), qtd));
        s.vrIcmsOriginalUnit = round2(porUnidade(q.value(8), qtd));
        itens.append(s);
    }
    return itens;
}

// The children of a master product follow its cost with their own margin, by the mode's rule;
// a child without cost or margin keeps its price.
void precificaFilhos(db::Database &db, const ParametrosPrecificacao &param, int empresa,
                     const ItemSalvo &s)
{
    struct Filho {
        int produto;
        double compra;
        double lucro;
    };
    QList<Filho> filhos;
    QSqlQuery q =
        param.custoPorFilial
            ? db.exec(S("SELECT F.COD_PROD, F.VR_COMPRA, F.LUCRO FROM CE_PRODUTOS_FILIAL F JOIN"
                        " CE_PRODUTOS P ON P.COD_EMP = F.COD_EMP AND P.COD_PROD = F.COD_PROD"
                        " WHERE P.COD_EMP = ? AND P.PROD_MESTRE = ? AND F.COD_FIL = ? AND"
                        " P.COD_PROD <> P.PROD_MESTRE"),
                      {empresa, s.produto, s.filial})
            : db.exec(S("SELECT COD_PROD, VR_COMPRA, LUCRO FROM CE_PRODUTOS WHERE COD_EMP = ? AND"
                        " PROD_MESTRE = ? AND COD_PROD <> PROD_MESTRE"),
                      {empresa, s.produto});
    while (q.next())
        filhos.append({q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble()});
    for (const Filho &f : filhos) {
        const auto venda = precoVendaProduto(param.tipoCalcVrVenda, f.compra, f.lucro);
        if (!venda)
            continue;
        const double v = round2(*venda);
        const double lucro = LucroArmazenado(param.tipoCalcVrVenda, v, f.compra);
        if (param.custoPorFilial)
            db.exec(S("UPDATE CE_PRODUTOS_FILIAL SET VR_VENDA = ?, LUCRO = ? WHERE COD_EMP = ? AND"
                      " COD_PROD = ? AND COD_FIL = ?"),
                    {v, lucro, empresa, f.produto, s.filial});
        else
            db.exec(S("UPDATE CE_PRODUTOS SET VR_VENDA = ?, LUCRO = ? WHERE COD_EMP = ? AND"
                      " COD_PROD = ?"),
                    {v, lucro, empresa, f.produto});
    }
}

void aplicaItemSalvo(db::Database &db, const ParametrosPrecificacao &param, int empresa,
                     const ItemSalvo &s)
{
    if (param.custoPorFilial) {
        db.exec(S("UPDATE CE_PRODUTOS SET VR_MEDIO_BASE_ST = ?, VR_MEDIO_ST = ?, VR_MEDIO_ICMS = ?"
                  " WHERE COD_EMP = ? AND COD_PROD = ?"),
                {s.bcIcmsStUnit, s.vrIcmsStUnit, s.vrIcmsOriginalUnit, empresa, s.produto});
        const double compra =
            db.scalar(S("SELECT VR_COMPRA FROM CE_PRODUTOS_FILIAL WHERE COD_EMP = ? AND"
                        " COD_PROD = ? AND COD_FIL = ?"),
                      {empresa, s.produto, s.filial})
                .toDouble();
        db.exec(S("UPDATE CE_PRODUTOS_FILIAL SET VR_VENDA = ?, LUCRO = ? WHERE COD_EMP = ? AND"
                  " COD_PROD = ? AND COD_FIL = ?"),
                {s.venda, LucroArmazenado(param.tipoCalcVrVenda, s.venda, compra), empresa,
                 s.produto, s.filial});
    } else {
        const double compra = db.scalar(S("SELECT VR_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = ? AND"
                                          " COD_PROD = ?"),
                                        {empresa, s.produto})
                                  .toDouble();
        db.exec(S("UPDATE CE_PRODUTOS SET VR_VENDA = ?, VR_MEDIO_BASE_ST = ?, VR_MEDIO_ST = ?,"
                  " VR_MEDIO_ICMS = ?, LUCRO = ? WHERE COD_EMP = ? AND COD_PROD = ?"),
                {s.venda, s.bcIcmsStUnit, s.vrIcmsStUnit, s.vrIcmsOriginalUnit,
                 LucroArmazenado(param.tipoCalcVrVenda, s.venda, compra), empresa, s.produto});
    }
    precificaFilhos(db, param, empresa, s);
}

// SubstituiItensListas and the insert of the saved staged rows.
void substituiItensListas(db::Database &db, const ParametrosPrecificacao &param, int empresa,
                          const QList<int> &produtos)
{
    for (int produto : produtos) {
        if (param.custoPorFilial)
            db.exec(S("DELETE FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = ? AND COD_PROD = ? AND"
                      " COD_LSTPRC IN (SELECT S.COD_LSTPRC FROM VD_LISTAPRECO_ITEM_ALTPRECO S"
                      " WHERE S.COD_EMP = ? AND S.COD_PROD = ? AND S.FLAG = 'S')"),
                    {empresa, produto, empresa, produto});
        else
            db.exec(S("DELETE FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = ? AND COD_PROD = ?"),
                    {empresa, produto});
        QSqlQuery q = db.exec(S("SELECT COD_LSTPRC, VR_VENDA, VR_CUSTO_ATUAL, PERC_LUCRO, ATIVO,"
                                " OBS, DESTAQUE, DESCONTO_MAXIMO, PER_COMISSAO, VLR_MIN,"
                                " COMISSAO_MIN, COMISSAO_MAX FROM VD_LISTAPRECO_ITEM_ALTPRECO"
                                " WHERE COD_EMP = ? AND COD_PROD = ? AND FLAG = 'S'"),
                              {empresa, produto});
        QList<QVariantList> linhas;
        while (q.next()) {
            const auto dinheiro = [&](int i) {
                return q.value(i).isNull() ? QVariant() : QVariant(round2(q.value(i).toDouble()));
            };
            linhas.append({empresa, q.value(0).toString().trimmed(), produto, dinheiro(1),
                           q.value(2), q.value(3), q.value(4), q.value(5), q.value(6), q.value(7),
                           q.value(8), dinheiro(9), q.value(10), q.value(11)});
        }
        for (const QVariantList &v : linhas)
            db.exec(S("INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA,"
                      " VR_CUSTO_ATUAL, PERC_LUCRO, ATIVO, OBS, DESTAQUE, DESCONTO_MAXIMO,"
                      " PER_COMISSAO, VLR_MIN, COMISSAO_MIN, COMISSAO_MAX) VALUES (?, ?, ?, ?, ?,"
                      " ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    v);
    }
}

// A new live range (its SEQ from the table's counter): QTD_MIN, QTD_MAX, PERC_DESCONTO,
// VLR_VENDA, PERC_REAJUSTE.
void insereFaixa(db::Database &db, int empresa, const QString &lista, int produto,
                 const QVariantList &valores)
{
    db.exec(S("INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN,"
              " QTD_MAX, PERC_DESCONTO, VLR_VENDA, PERC_REAJUSTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?,"
              " ?)"),
            {app::ProximoCodigo(db, QStringLiteral("SEQ"), QStringLiteral("VD_LISTAPRECO_ITEMQTD")),
             empresa, lista, produto, valores.value(0), valores.value(1), valores.value(2),
             valores.value(3), valores.value(4)});
}

// The similar products that took the price of a saved entry item.
QList<int> similaresDoItem(db::Database &db, int empresa, const ItemSalvo &s)
{
    QList<int> similares;
    QSqlQuery q = db.exec(S("SELECT COD_PROD_SIMIL FROM CE_MOVIM_ITEM_SIMILARIDADE WHERE"
                            " COD_EMP = ? AND COD_LANC = ? AND COD_DIV_LANC = ? AND ITEM_LANC = ?"
                            " AND COD_PROD_MOV = ?"),
                          {empresa, s.lanc, s.filial, s.item, s.produto});
    while (q.next())
        similares.append(q.value(0).toInt());
    return similares;
}

// GravaFaixasQuantidade: the staged ranges of the products' own pricing.
void gravaFaixasQuantidade(db::Database &db, int empresa, const QList<int> &produtos)
{
    for (int produto : produtos) {
        QSqlQuery q = db.exec(S("SELECT COD_LSTPRC, SEQ_ORIGINAL, QTD_MIN, QTD_MAX, PERC_DESCONTO,"
                                " VLR_VENDA, PERC_REAJUSTE FROM VD_LISTAPRECO_ITEMQTD_ALTPRECO"
                                " WHERE COD_EMP = ? AND COD_PROD = ? AND"
                                " COALESCE(FLAG_SIMILAR, 'N') <> 'S' ORDER BY SEQ"),
                              {empresa, produto});
        QList<QVariantList> faixas;
        while (q.next())
            faixas.append({q.value(0).toString().trimmed(), q.value(1), q.value(2), q.value(3),
                           q.value(4), q.value(5), q.value(6)});
        for (const QVariantList &f : faixas) {
            const QString lista = f[0].toString();
            bool existe = false;
            if (!f[1].isNull())
                existe = db.scalar(S("SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD WHERE COD_EMP = ?"
                                     " AND COD_LSTPRC = ? AND COD_PROD = ? AND SEQ = ?"),
                                   {empresa, lista, produto, f[1]})
                             .toInt() > 0;
            if (existe)
                db.exec(S("UPDATE VD_LISTAPRECO_ITEMQTD SET QTD_MIN = ?, QTD_MAX = ?,"
                          " PERC_DESCONTO = ?, VLR_VENDA = ?, PERC_REAJUSTE = ? WHERE SEQ = ?"),
                        {f[2], f[3], f[4], f[5], f[6], f[1]});
            else
                insereFaixa(db, empresa, lista, produto, f.mid(2));
        }
    }
}

double zeroSeNulo(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

bool mesmaQuantidade(const QVariant &a, const QVariant &b)
{
    return ArredondaValor(zeroSeNulo(a), 3) == ArredondaValor(zeroSeNulo(b), 3);
}

// ExcluiFaixasSimilares: a live range deleted from a product's pricing also goes from the
// products of its pricing-similarity group that take staged prices in that list, matched by
// quantities and readjustment.
void excluiFaixasSimilares(db::Database &db, int empresa, const QList<int> &produtos)
{
    struct Excluida {
        QString lista;
        int produto;
        QVariant qtdMin, qtdMax, reajuste;
    };
    QList<Excluida> excluidas;
    for (int produto : produtos) {
        QSqlQuery q = db.exec(S("SELECT E.COD_LSTPRC, F.QTD_MIN, F.QTD_MAX, F.PERC_REAJUSTE FROM"
                                " VD_LISTAPRECO_ITEMQTD_ALTPRECO_EXC E JOIN VD_LISTAPRECO_ITEMQTD F"
                                " ON F.COD_EMP = E.COD_EMP AND F.COD_LSTPRC = E.COD_LSTPRC AND"
                                " F.COD_PROD = E.COD_PROD AND F.SEQ = E.SEQ WHERE E.COD_EMP = ?"
                                " AND E.COD_PROD = ?"),
                              {empresa, produto});
        while (q.next())
            excluidas.append(
                {q.value(0).toString().trimmed(), produto, q.value(1), q.value(2), q.value(3)});
    }
    for (const Excluida &e : excluidas) {
        QSqlQuery m = db.exec(S("SELECT DISTINCT S.COD_PROD FROM VD_LISTAPRECO_ITEM_ALTPRECO S"
                                " JOIN CE_SIMILARIDADE_ITEM O ON O.COD_EMP = S.COD_EMP AND"
                                " O.COD_PROD = S.COD_PROD JOIN CE_SIMILARIDADE_ITEM P ON"
                                " P.COD_EMP = O.COD_EMP AND P.COD_SIMIL = O.COD_SIMIL JOIN"
                                " CE_SIMILARIDADE_MESTRE G ON G.COD_EMP = P.COD_EMP AND"
                                " G.COD_SIMIL = P.COD_SIMIL WHERE S.COD_EMP = ? AND"
                                " S.COD_LSTPRC = ? AND S.FLAG = 'S' AND P.COD_PROD = ? AND"
                                " S.COD_PROD <> ? AND G.TIPO = '0'"),
                              {empresa, e.lista, e.produto, e.produto});
        QList<int> membros;
        while (m.next())
            membros.append(m.value(0).toInt());
        for (int membro : membros) {
            QSqlQuery f = db.exec(S("SELECT SEQ, QTD_MIN, QTD_MAX, PERC_REAJUSTE FROM"
                                    " VD_LISTAPRECO_ITEMQTD WHERE COD_EMP = ? AND COD_LSTPRC = ?"
                                    " AND COD_PROD = ?"),
                                  {empresa, e.lista, membro});
            QList<int> apagar;
            while (f.next())
                if (mesmaQuantidade(f.value(1), e.qtdMin) &&
                    mesmaQuantidade(f.value(2), e.qtdMax) &&
                    round2(zeroSeNulo(f.value(3))) == round2(zeroSeNulo(e.reajuste)))
                    apagar.append(f.value(0).toInt());
            for (int seq : apagar)
                db.exec(S("DELETE FROM VD_LISTAPRECO_ITEMQTD WHERE SEQ = ?"), {seq});
        }
    }
}

// GravaFaixasSimilares: the live ranges of the similar products follow the copied ones, matched
// by their quantities; those without a match go, and the copies left are added.
void gravaFaixasSimilares(db::Database &db, int empresa, const QList<int> &produtos)
{
    struct Copia {
        QString lista;
        int produto;
        QVariantList valores; // QTD_MIN, QTD_MAX, PERC_DESCONTO, VLR_VENDA, PERC_REAJUSTE
    };
    QList<Copia> copias;
    QSet<QString> listas;
    QSet<int> produtosSimilares;
    for (int produto : produtos) {
        QSqlQuery q =
            db.exec(S("SELECT COD_LSTPRC, QTD_MIN, QTD_MAX, PERC_DESCONTO, VLR_VENDA,"
                      " PERC_REAJUSTE FROM VD_LISTAPRECO_ITEMQTD_ALTPRECO WHERE"
                      " COD_EMP = ? AND COD_PROD = ? AND FLAG_SIMILAR = 'S' ORDER BY SEQ"),
                    {empresa, produto});
        while (q.next()) {
            const QString lista = q.value(0).toString().trimmed();
            copias.append({lista,
                           produto,
                           {zeroSeNulo(q.value(1)), zeroSeNulo(q.value(2)), q.value(3), q.value(4),
                            q.value(5)}});
            listas.insert(lista);
            produtosSimilares.insert(produto);
        }
    }
    if (copias.isEmpty())
        return;
    struct Viva {
        int seq;
        QString lista;
        int produto;
        QVariant qtdMin, qtdMax;
    };
    QList<Viva> vivas;
    for (int produto : produtosSimilares) {
        QSqlQuery q = db.exec(S("SELECT SEQ, COD_LSTPRC, QTD_MIN, QTD_MAX FROM"
                                " VD_LISTAPRECO_ITEMQTD WHERE COD_EMP = ? AND COD_PROD = ?"),
                              {empresa, produto});
        while (q.next()) {
            const QString lista = q.value(1).toString().trimmed();
            if (listas.contains(lista))
                vivas.append({q.value(0).toInt(), lista, produto, q.value(2), q.value(3)});
        }
    }
    for (const Viva &v : vivas) {
        auto copia = std::find_if(copias.begin(), copias.end(), [&](const Copia &c) {
            return c.lista == v.lista && c.produto == v.produto &&
                   mesmaQuantidade(c.valores[0], v.qtdMin) &&
                   mesmaQuantidade(c.valores[1], v.qtdMax);
        });
        if (copia == copias.end()) {
            db.exec(S("DELETE FROM VD_LISTAPRECO_ITEMQTD WHERE SEQ = ?"), {v.seq});
            continue;
        }
        db.exec(S("UPDATE VD_LISTAPRECO_ITEMQTD SET PERC_DESCONTO = ?, VLR_VENDA = ?,"
                  " PERC_REAJUSTE = ? WHERE SEQ = ?"),
                {copia->valores[2], copia->valores[3], copia->valores[4], v.seq});
        copias.erase(copia);
    }
    for (const Copia &c : copias)
        insereFaixa(db, empresa, c.lista, c.produto, c.valores);
}

// The live ranges the pricings deleted.
void aplicaExclusoes(db::Database &db, int empresa, const QList<int> &produtos)
{
    for (int produto : produtos) {
        QSqlQuery e = db.exec(S("SELECT COD_LSTPRC, SEQ FROM VD_LISTAPRECO_ITEMQTD_ALTPRECO_EXC"
                                " WHERE COD_EMP = ? AND COD_PROD = ?"),
                              {empresa, produto});
        QList<QPair<QString, int>> exclusoes;
        while (e.next())
            exclusoes.append({e.value(0).toString().trimmed(), e.value(1).toInt()});
        for (const auto &[lista, seq] : exclusoes)
            db.exec(S("DELETE FROM VD_LISTAPRECO_ITEMQTD WHERE COD_EMP = ? AND COD_LSTPRC = ? AND"
                      " COD_PROD = ? AND SEQ = ?"),
                    {empresa, lista, produto, seq});
    }
}

// The price change III window's report of a failed finalisation.
QString mensagemFinalizacaoIII(int passo, const QString &erro)
{
    return S("Ocorreram problemas durante a Impressão / Finalização do processo de alteração de"
             " preços! Cód.Erro(%1).\nMsg. Orig.: %2")
        .arg(QString::number(passo), erro);
}

} // namespace

ResultadoFinalizacao FinalizaPrecificacao(db::Database &db, const ParametrosPrecificacao &param,
                                          int empresa, const QString &usuario,
                                          const EscolhasImpressaoPrecificacao &escolhas)
{
    ResultadoFinalizacao r;
    // One finalisation of a company at a time.
    const auto trava =
        db::NamedLock::tryAcquire(db, QStringLiteral("FINALIZA_PRECIFICACAO/%1").arg(empresa));
    if (!trava) {
        r.mensagem = S("Outra estação está finalizando a precificação desta empresa.\n"
                       "Aguarde a conclusão e tente novamente.");
        return r;
    }
    // The step a failure reports in the price change III window's message.
    int passo = 1;
    try {
        db::Transaction tx(db);
        const QList<ItemSalvo> itens = leItensSalvos(db, empresa);
        QList<int> produtosEstagio;
        {
            QSqlQuery q = db.exec(S("SELECT DISTINCT COD_PROD FROM VD_LISTAPRECO_ITEM_ALTPRECO"
                                    " WHERE COD_EMP = ? AND FLAG = 'S' ORDER BY COD_PROD"),
                                  {empresa});
            while (q.next())
                produtosEstagio.append(q.value(0).toInt());
        }

        passo = 2;
        PRC_ERP_VDLSTPRCIT_HIST_ALTPRCII(db, empresa, usuario.left(30));
        passo = 3;
        for (const ItemSalvo &s : itens) {
            if (s.produto == 0)
                continue;
            aplicaItemSalvo(db, param, empresa, s);
            // The similar products priced with it take its price, in the entry's branch.
            for (int similar : similaresDoItem(db, empresa, s)) {
                ItemSalvo copia = s;
                copia.produto = similar;
                aplicaItemSalvo(db, param, empresa, copia);
            }
        }
        passo = 4;
        try {
            db::Savepoint sp(db);
            substituiItensListas(db, param, empresa, produtosEstagio);
            sp.release();
        } catch (const std::exception &e) {
            throw Error(escolhas.similares ? errorMessage(e) : S(kFalhaListas));
        }
        try {
            db::Savepoint sp(db);
            passo = 6;
            gravaFaixasQuantidade(db, empresa, produtosEstagio);
            passo = 7;
            excluiFaixasSimilares(db, empresa, produtosEstagio);
            gravaFaixasSimilares(db, empresa, produtosEstagio);
            passo = 8;
            aplicaExclusoes(db, empresa, produtosEstagio);
            sp.release();
        } catch (const std::exception &e) {
            throw Error(escolhas.similares ? errorMessage(e) : S(kFalhaFaixas));
        }
        passo = 9;
        PRC_ERP_EXEC_VLRATU_HISTPRC_ALTII(db);
        // Only what was applied leaves the staging.
        passo = 10;
        for (int produto : produtosEstagio) {
            db.exec(S("DELETE FROM VD_LISTAPRECO_ITEM_ALTPRECO WHERE COD_EMP = ? AND COD_PROD = ?"
                      " AND FLAG = 'S'"),
                    {empresa, produto});
            db.exec(S("DELETE FROM VD_LISTAPRECO_ITEMQTD_ALTPRECO WHERE COD_EMP = ? AND"
                      " COD_PROD = ?"),
                    {empresa, produto});
            db.exec(S("DELETE FROM VD_LISTAPRECO_ITEMQTD_ALTPRECO_EXC WHERE COD_EMP = ? AND"
                      " COD_PROD = ?"),
                    {empresa, produto});
        }

        // Laid out now, while the items still carry 'I'; shown after the commit.
        passo = 11;
        r.etiquetas = EtiquetasPrecificacao(db, empresa, escolhas);
        r.relatorio = RelatorioAlteracoesPrecificacao(db, empresa, escolhas);
        if (escolhas.similares) {
            for (ImpressaoPrecificacao *i : {&r.etiquetas, &r.relatorio})
                if (!i->mensagem.isEmpty()) {
                    i->mensagem = mensagemFinalizacaoIII(passo, i->mensagem);
                    i->tipo = S("E");
                }
        }

        passo = 12;
        const QDateTime agora = db::DataHoraServidor(db);
        QSet<QString> produtosItens;
        for (const ItemSalvo &s : itens)
            if (s.produto != 0)
                produtosItens.insert(QString::number(s.produto));
        // Other waiting items of the priced products leave pricing with them.
        QSqlQuery a = db.exec(S("SELECT LANC, ITEM, PRODUTO FROM CE_MOVIM_ITEM WHERE COD_EMP = ?"
                                " AND FLAG = 'A'"),
                              {empresa});
        QList<QPair<int, int>> aguardando;
        while (a.next())
            if (const auto cod = codigoProduto(a.value(2));
                cod && produtosItens.contains(QString::number(*cod)))
                aguardando.append({a.value(0).toInt(), a.value(1).toInt()});
        for (const auto &[lanc, item] : aguardando)
            db.exec(S("UPDATE CE_MOVIM_ITEM SET FLAG = '', DT_PRECIFICACAO = ? WHERE COD_EMP = ?"
                      " AND LANC = ? AND ITEM = ? AND FLAG = 'A'"),
                    {agora, empresa, lanc, item});
        for (const ItemSalvo &s : itens)
            db.exec(S("UPDATE CE_MOVIM_ITEM SET FLAG = '', DT_PRECIFICACAO = ?,"
                      " USUARIO_PRECIFICACAO = ? WHERE COD_EMP = ? AND LANC = ? AND ITEM = ? AND"
                      " FLAG = 'I'"),
                    {agora, usuario.left(30), empresa, s.lanc, s.item});
        tx.commit();
        r.concluida = true;
    } catch (const std::exception &e) {
        r = ResultadoFinalizacao{};
        r.mensagem =
            escolhas.similares ? mensagemFinalizacaoIII(passo, errorMessage(e)) : errorMessage(e);
    }
    return r;
}

// --- History routines -----------------------------------------------------------------------

void PRC_ERP_VDLSTPRCIT_HIST_ALTPRCII(db::Database &db, int PCOD_EMP, const QString &PUSER_PRECIFIC)
{
    const int empresa = PCOD_EMP;
    const QString usuario = PUSER_PRECIFIC.left(30);
    db::Transaction tx(db);
    const QDateTime agora = db::DataHoraServidor(db);
    QSqlQuery q = db.exec(S("SELECT S.COD_LSTPRC, S.COD_PROD, S.VR_VENDA, S.PERC_LUCRO,"
                            " I.VR_VENDA, I.PERC_LUCRO FROM VD_LISTAPRECO_ITEM_ALTPRECO S"
                            " LEFT JOIN VD_LISTAPRECO_ITEM I ON I.COD_EMP = S.COD_EMP AND"
                            " I.COD_LSTPRC = S.COD_LSTPRC AND I.COD_PROD = S.COD_PROD"
                            " WHERE S.COD_EMP = ? AND S.FLAG = 'S' ORDER BY S.COD_PROD,"
                            " S.COD_LSTPRC"),
                          {empresa});
    QList<QVariantList> linhas;
    while (q.next())
        linhas.append({empresa, q.value(0).toString().trimmed(), q.value(1), q.value(4), q.value(5),
                       q.value(2), q.value(3), usuario, agora});
    for (QVariantList v : linhas) {
        v.prepend(app::ProximoCodigo(db, QStringLiteral("ID"),
                                     QStringLiteral("VD_LISTAPRECO_ITEM_HIST_ALTPRC")));
        db.exec(S("INSERT INTO VD_LISTAPRECO_ITEM_HIST_ALTPRC (ID, COD_EMP, COD_LSTPRC, COD_PROD,"
                  " VR_VENDA_ANTERIOR, PERC_LUCRO_ANTERIOR, VR_VENDA_NOVO, PERC_LUCRO_NOVO,"
                  " USUARIO_PRECIFIC, DATA_HORA, ATUALIZADO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                  " 'N')"),
                v);
    }
    tx.commit();
}

void PRC_ERP_EXEC_VLRATU_HISTPRC_ALTII(db::Database &db)
{
    db::Transaction tx(db);
    db.exec(S("UPDATE VD_LISTAPRECO_ITEM_HIST_ALTPRC SET VR_VENDA_ATUAL = (SELECT"
              " I.VR_VENDA FROM VD_LISTAPRECO_ITEM I WHERE I.COD_EMP ="
              " VD_LISTAPRECO_ITEM_HIST_ALTPRC.COD_EMP AND I.COD_LSTPRC ="
              " VD_LISTAPRECO_ITEM_HIST_ALTPRC.COD_LSTPRC AND I.COD_PROD ="
              " VD_LISTAPRECO_ITEM_HIST_ALTPRC.COD_PROD), ATUALIZADO = 'S'"
              " WHERE ATUALIZADO = 'N'"));
    tx.commit();
}

// The similar product takes the master's staged rows; its ranges carry no live range.
void PRC_INSERE_LSTPRCIT_ALTPRC_SIMILARIDADE(db::Database &db, int PCOD_EMP, int PCOD_PROD_SIMIL,
                                             int PCOD_PROD_MESTRE)
{
    const int empresa = PCOD_EMP;
    const int similar = PCOD_PROD_SIMIL;
    const int mestre = PCOD_PROD_MESTRE;
    db::Transaction tx(db);
    db.exec(S("INSERT INTO VD_LISTAPRECO_ITEM_ALTPRECO (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA,"
              " VR_CUSTO_ATUAL, PERC_LUCRO, ATIVO, OBS, DESTAQUE, DESCONTO_MAXIMO, PER_COMISSAO,"
              " VLR_MIN, COMISSAO_MIN, COMISSAO_MAX, FLAG, USUARIO) SELECT COD_EMP, COD_LSTPRC, ?,"
              " VR_VENDA, VR_CUSTO_ATUAL, PERC_LUCRO, ATIVO, OBS, DESTAQUE, DESCONTO_MAXIMO,"
              " PER_COMISSAO, VLR_MIN, COMISSAO_MIN, COMISSAO_MAX, FLAG, USUARIO FROM"
              " VD_LISTAPRECO_ITEM_ALTPRECO WHERE COD_EMP = ? AND COD_PROD = ?"),
            {similar, empresa, mestre});
    QSqlQuery q = db.exec(S("SELECT COD_LSTPRC, QTD_MIN, QTD_MAX, PERC_REAJUSTE, VLR_VENDA,"
                            " PERC_DESCONTO FROM VD_LISTAPRECO_ITEMQTD_ALTPRECO WHERE COD_EMP = ?"
                            " AND COD_PROD = ? ORDER BY SEQ"),
                          {empresa, mestre});
    QList<QVariantList> faixas;
    while (q.next())
        faixas.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)});
    for (const QVariantList &f : faixas)
        db.exec(S("INSERT INTO VD_LISTAPRECO_ITEMQTD_ALTPRECO (SEQ, COD_EMP, COD_LSTPRC, COD_PROD,"
                  " QTD_MIN, QTD_MAX, PERC_REAJUSTE, VLR_VENDA, PERC_DESCONTO, SEQ_ORIGINAL,"
                  " FLAG_SIMILAR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, 'S')"),
                {app::ProximoCodigo(db, QStringLiteral("SEQ"),
                                    QStringLiteral("VD_LISTAPRECO_ITEMQTD_ALTPRECO")),
                 empresa, f[0], similar, f[1], f[2], f[3], f[4], f[5]});
    tx.commit();
}

} // namespace tarvo::pricing
