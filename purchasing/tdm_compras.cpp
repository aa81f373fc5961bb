#include "purchasing/tdm_compras.h"

#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/module_holder.h"
#include "framework/db/ry_application_context.h"
#include "purchasing/leitura_por_chaves.h"
#include "purchasing/pedido_compra_regras.h"

#include <QSqlQuery>

#include <optional>
#include <utility>

namespace tarvo::purchasing {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

Tdm_compras *&programModule()
{
    static Tdm_compras *module = nullptr;
    return module;
}

// The orders with their supplier read by its code's index (FornecedorDaLinha).
QString pedidos(const db::Database &db)
{
    return S("SELECT P.*, F.FANTASIA, F.VENDEDOR AS VEND_FORN, F.CPG, C.NOME, E.RAZAO_SOCIAL,"
             " G.DESCRICAO AS DESCR_CPG, D.RAZAO_SOCIAL AS FILIAL, D.COD_DIV_INTEGRACAO"
             " FROM CC_PEDIDO P INNER JOIN TFORNECEDOR F ON ") +
           FornecedorDaLinha(db, S("P")) +
           S(" INNER JOIN CC_COMPRADOR C ON C.COD_EMP = P.COD_EMP"
             " AND C.COD_COMPRADOR = P.COD_COMPRADOR"
             " INNER JOIN TEMPRESA E ON E.COD_EMP = P.COD_EMP"
             " LEFT JOIN TCPG G ON G.COD_EMP = P.COD_EMP AND G.COD_PAGTO = P.COD_CPG"
             " LEFT JOIN TDIVISAO D ON D.COD_EMP = P.COD_EMP AND D.COD_DIV = P.COD_DIV"
             " WHERE P.COD_EMP = ?");
}

void calcPedido(db::Dataset &d)
{
    d.FieldByName(S("DESCR_SITUACAO"))
        .SetValue(DescricaoSituacaoPedido(d.FieldByName(S("SITUACAO")).AsString(),
                                          d.FieldByName(S("GERADO_XML")).AsString()));
    const int filial = d.FieldByName(S("COD_DIV")).AsInteger();
    if (filial > 0) {
        // The branch's code in the partners' systems when it has one.
        const QString integracao = d.FieldByName(S("COD_DIV_INTEGRACAO")).AsString().trimmed();
        const QString codigo = integracao.isEmpty() ? QString::number(filial) : integracao;
        d.FieldByName(S("COD_FILIAL")).SetValue(codigo);
        d.FieldByName(S("FILIAL_COMPLETA"))
            .SetValue(codigo + S(" - ") + d.FieldByName(S("FILIAL")).AsString());
    }
}

// The products' text codes of the order's lines, as "CASE I.COD_PROD WHEN ? THEN ? ... END"
// and its values ("''" when no line's product has one).
std::pair<QString, QVariantList> ExibicaoDosProdutos(db::Database &db, int empresa,
                                                     const QVariant &pedido)
{
    QStringList codigos;
    QSqlQuery q = db.exec(S("SELECT COD_PROD FROM CC_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"),
                          {empresa, pedido});
    while (q.next())
        if (!q.value(0).isNull())
            codigos << q.value(0).toString();
    codigos.removeDuplicates();
    const QHash<int, QVariantList> produtos =
        ProdutosDosItens(db, empresa, S("P.COD_PROD_STRING"), codigos);
    QString casos;
    QVariantList valores;
    for (const QString &codigo : codigos) {
        const std::optional<int> chave = db::integerCodeValue(codigo);
        const auto p = chave ? produtos.constFind(*chave) : produtos.constEnd();
        if (p == produtos.constEnd() || p->value(0).isNull())
            continue;
        casos += S(" WHEN ? THEN ?");
        valores << codigo << p->value(0);
    }
    if (casos.isEmpty())
        return {S("''"), {}};
    return {S("CASE I.COD_PROD") + casos + S(" END"), valores};
}

} // namespace

Tdm_compras::Tdm_compras(db::Database &connection)
    : db_(&connection), adodtsPed_Compra(connection), adodtsPed_Compra_Item(connection),
      adodtsCC_Parcelas(connection), adodtsItensRecebto(connection), adodtsProdutos(connection),
      adodtsParamCompras(connection), adoqrySelect(connection)
{
    adodtsPed_Compra.setName(S("adodtsPed_Compra"));
    adodtsPed_Compra.setSql(pedidos(connection));
    adodtsPed_Compra.setUpdateTable(S("CC_PEDIDO"));
    adodtsPed_Compra.addCalculatedText("DESCR_SITUACAO", 30);
    adodtsPed_Compra.addCalculatedText("COD_FILIAL", 10);
    adodtsPed_Compra.addCalculatedText("FILIAL_COMPLETA", 80);
    adodtsPed_Compra.OnCalcFields = calcPedido;

    adodtsPed_Compra_Item.setName(S("adodtsPed_Compra_Item"));
    adodtsPed_Compra_Item.setUpdateTable(S("CC_PED_ITEM"));
    adodtsPed_Compra_Item.SetCachedUpdates(true);
    adodtsPed_Compra_Item.addCalculatedText("DESCR_SITUACAO", 50);
    adodtsPed_Compra_Item.OnCalcFields = [](db::Dataset &d) {
        d.FieldByName(S("DESCR_SITUACAO"))
            .SetValue(DescricaoSituacaoItem(d.FieldByName(S("SITUACAO")).AsString()));
    };

    adodtsCC_Parcelas.setName(S("adodtsCC_Parcelas"));
    adodtsCC_Parcelas.setUpdateTable(S("CC_PARCELAS"));
    adodtsCC_Parcelas.SetCachedUpdates(true);

    adodtsItensRecebto.setName(S("adodtsItensRecebto"));
    adodtsItensRecebto.setSql(
        S("SELECT R.*, M.DOC FROM CC_PEDCOMP_RECEBTO R LEFT JOIN CE_MOVIM M ON M.COD_EMP = "
          "R.COD_EMP AND M.LANC = R.COD_LANC_CE WHERE R.COD_EMP = ? AND R.COD_PED_CC = ?"));

    adodtsProdutos.setName(S("adodtsProdutos"));
    adodtsParamCompras.setName(S("adodtsParamCompras"));
    adodtsParamCompras.setSql(S("SELECT * FROM CC_PARAMETROS WHERE COD_EMP = ?"));
    adoqrySelect.setName(S("adoqrySelect"));
}

Tdm_compras::~Tdm_compras() = default;

void Tdm_compras::DataModuleCreate()
{
    adodtsParamCompras.Close();
    adodtsParamCompras.setParams({db::currentCompany()});
    adodtsParamCompras.Open();
}

void Tdm_compras::AbrePedidos(const QString &filtro, const QVariantList &valores)
{
    adodtsPed_Compra.Close();
    adodtsPed_Compra.setSql(pedidos(*db_) + filtro + S(" ORDER BY P.COD_PED"));
    adodtsPed_Compra.setParams(QVariantList{db::currentCompany()} + valores);
    adodtsPed_Compra.Open();
}

void Tdm_compras::AbreItens(const QVariant &pedido)
{
    adodtsPed_Compra_Item.Close();
    const int empresa = db::currentCompany();
    const QVariant numero = pedido.isNull() ? QVariant(-1) : pedido;
    // The lines first, then their products by key (joined, a database never analysed reads the
    // company's products again for each line); the display codes found come back bound.
    const auto [exibicao, valores] = ExibicaoDosProdutos(*db_, empresa, numero);
    // The product's display code: its text code when it has one, else the line's code. A code
    // that is no number names no product.
    adodtsPed_Compra_Item.setSql(S("SELECT I.*, COALESCE(NULLIF(TRIM(") + exibicao +
                                 S("), ''), I.COD_PROD) AS COD_PROD_EXIB FROM CC_PED_ITEM I"
                                   " WHERE I.COD_EMP = ? AND I.COD_PED = ? ORDER BY I.ITEM"));
    adodtsPed_Compra_Item.setParams(valores + QVariantList{empresa, numero});
    adodtsPed_Compra_Item.Open();
}

void Tdm_compras::AbreParcelas(int fornecedor, const QVariant &pedido, bool todas)
{
    adodtsCC_Parcelas.Close();
    adodtsCC_Parcelas.setSql(S("SELECT * FROM CC_PARCELAS WHERE COD_EMP = ? AND COD_FORN = ? AND "
                               "COD_TITULO = ?") +
                             (todas ? QString() : S(" AND VR_PARCELA <> 0")) +
                             S(" ORDER BY DT_VENCTO, PARCELA"));
    adodtsCC_Parcelas.setParams(
        {db::currentCompany(), fornecedor, pedido.isNull() ? QVariant(-1) : pedido});
    adodtsCC_Parcelas.Open();
}

Tdm_compras &CriaDmCompras(db::Database &connection, QObject &owner)
{
    Tdm_compras &module =
        db::criaModulo<Tdm_compras>(connection, owner, S("dm_compras"), &programModule());
    module.DataModuleCreate();
    return module;
}

Tdm_compras *dm_compras()
{
    return programModule();
}

} // namespace tarvo::purchasing
