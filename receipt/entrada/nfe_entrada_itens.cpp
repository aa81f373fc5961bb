// The items of an incoming NF-e: one row per det, the receiver's product found for each, the
// quantity and price in the product's unit and the document's taxes. The products, relations
// and counterpart CFOPs of the whole document are read at once, a slice of codes a statement.

#include "receipt/entrada/nfe_entrada.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/statistics.h"
#include "framework/db/value_slices.h"
#include "nfe/xml_nfe_proc.h"
#include "receipt/entrada/nfe_entrada_impostos.h"
#include "receipt/entrada/nfe_entrada_numeros.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <functional>

namespace tarvo::receipt {

namespace {

struct ProdutoDoItem {
    QString DESCRICAO, UNID, FATORUN, PE_UNID;
    double FATOR = 0, PE_QTD = 0;
    std::optional<int> TIPO_INF_FISC;
};

struct UnidadesDaRelacao {
    QString UNID_FORN;
    std::optional<QString> UNID_PROD;
};

// What one import reads for every item of the document.
struct LeiturasDoDocumento {
    QHash<QString, int> porRelacao, porBarras, porAuxiliar, porDescricao;
    QHash<int, ProdutoDoItem> produtos;
    QHash<int, UnidadesDaRelacao> relacoes;
    QHash<QString, QString> contraPartidas;
};

// The item's search keys, as the search takes them.
struct ChavesDoItem {
    QString codigo, barras, descricao;
};

QStringList distintos(const QSet<QString> &valores)
{
    QStringList lista(valores.begin(), valores.end());
    lista.removeAll(QString());
    lista.sort();
    return lista;
}

// A statement and its bound values.
struct Leitura {
    QString sql;
    QVariantList valores;
};

// Each key's product of lowest code: the first row found wins, by code. Sorted here, not by the
// statement: an ORDER BY of the key would walk the product table in its key order. `leitura`
// gives the statement of each slice of the keys.
void lePrimeiroPorChave(db::Database &db, const QStringList &chaves,
                        const std::function<Leitura(const QVariantList &)> &leitura,
                        QHash<QString, int> &destino)
{
    db::forEachSlice(chaves, [&](const QString &, const QVariantList &valores) {
        const Leitura l = leitura(valores);
        QSqlQuery q = db.exec(l.sql, l.valores);
        while (q.next()) {
            const QString chave = q.value(1).toString();
            const int produto = q.value(0).toInt();
            const auto achado = destino.constFind(chave);
            if (achado == destino.cend() || produto < *achado)
                destino.insert(chave, produto);
        }
    });
}

// The company's products by one column's values. Never analysed, PostgreSQL takes the company
// for a handful of products and reads them all through whichever index it leads rather than
// look up an IN list beside it, and keeps that plan; as pairs of company and value it matches
// them through the column's own index or in one pass over the table.
void lePrimeiroProdutoPorChave(db::Database &db, int empresa, const QString &coluna,
                               const QStringList &chaves, QHash<QString, int> &destino)
{
    lePrimeiroPorChave(
        db, chaves,
        [&](const QVariantList &valores) {
            const db::CompanyKeys k =
                db::companyKeys(db, QStringLiteral("COD_EMP"), empresa, coluna, valores);
            return Leitura{
                QStringLiteral("SELECT COD_PROD, %1 FROM CE_PRODUTOS WHERE ").arg(coluna) +
                    k.condition,
                k.values};
        },
        destino);
}

void leProdutos(db::Database &db, int empresa, const QList<int> &codigos, LeiturasDoDocumento &l)
{
    // By the code's own index: beside the company plainly named an IN list reads the company's
    // products on a database never analysed (see lePrimeiroProdutoPorChave).
    const QString sql = QStringLiteral("SELECT COD_PROD, DESCRICAO, UNID, FATOR, FATORUN, PE_UNID,"
                                       " PE_QTD, TIPO_INF_FISC FROM CE_PRODUTOS WHERE ") +
                        db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")) +
                        QStringLiteral(" = ? AND COD_PROD IN (%1)");
    db::forEachSlice(codigos, [&](const QString &lugares, const QVariantList &valores) {
        QSqlQuery q = db.exec(sql.arg(lugares), QVariantList{empresa} + valores);
        while (q.next()) {
            ProdutoDoItem p;
            p.DESCRICAO = q.value(1).toString();
            p.UNID = q.value(2).toString();
            p.FATOR = q.value(3).toDouble();
            p.FATORUN = q.value(4).toString();
            p.PE_UNID = q.value(5).toString();
            p.PE_QTD = q.value(6).toDouble();
            bool ok = false;
            const int tipo = q.value(7).toString().trimmed().toInt(&ok);
            if (ok)
                p.TIPO_INF_FISC = tipo;
            l.produtos.insert(q.value(0).toInt(), p);
        }
    });
}

void leRelacoesDosProdutos(db::Database &db, int empresa, int filial, int parceiro,
                           const QList<int> &codigos, LeiturasDoDocumento &l)
{
    db::forEachSlice(codigos, [&](const QString &lugares, const QVariantList &valores) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PROD, UNID_FORN, UNID_PROD FROM "
                                             "CC_REL_PROD_FORN WHERE COD_EMP = ? AND COD_DIV = ?"
                                             " AND COD_FORN = ? AND COD_PROD IN (%1)")
                                  .arg(lugares),
                              QVariantList{empresa, filial, parceiro} + valores);
        while (q.next()) {
            UnidadesDaRelacao r;
            r.UNID_FORN = q.value(1).toString();
            if (!q.value(2).isNull())
                r.UNID_PROD = q.value(2).toString();
            l.relacoes.insert(q.value(0).toInt(), r);
        }
    });
}

void leContraPartidas(db::Database &db, int empresa, const QStringList &cfops,
                      LeiturasDoDocumento &l)
{
    db::forEachSlice(cfops, [&](const QString &lugares, const QVariantList &valores) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT COD_FISCAL, COD_FISCAL_CP_TRANSF FROM TCFO "
                                             "WHERE COD_EMP = ? AND COD_FISCAL IN (%1) "
                                             "ORDER BY COD_CFO")
                                  .arg(lugares),
                              QVariantList{empresa} + valores);
        while (q.next()) {
            const QString cfop = q.value(0).toString().trimmed();
            if (!l.contraPartidas.contains(cfop))
                l.contraPartidas.insert(cfop, q.value(1).toString().trimmed());
        }
    });
}

QString semAspas(QString texto)
{
    return texto.remove(QLatin1Char('"'));
}

// The methods of TIPO_VINC_PROD_EDI: 0 all, 1 the relation, 2 the bar code, 3 the auxiliary
// code, 4 the description.
bool usaMetodo(int tipo, int metodo)
{
    return tipo == 0 || tipo == metodo;
}

int localizaProduto(const LeiturasDoDocumento &l, int tipo, bool comParceiro,
                    const ChavesDoItem &c)
{
    if (comParceiro && usaMetodo(tipo, 1) && l.porRelacao.contains(c.codigo))
        return l.porRelacao.value(c.codigo);
    if (usaMetodo(tipo, 2) && !c.barras.isEmpty() && l.porBarras.contains(c.barras))
        return l.porBarras.value(c.barras);
    if (usaMetodo(tipo, 3) && l.porAuxiliar.contains(c.codigo))
        return l.porAuxiliar.value(c.codigo);
    if (usaMetodo(tipo, 4) && l.porDescricao.contains(semAspas(c.descricao)))
        return l.porDescricao.value(semAspas(c.descricao));
    return 0;
}

// ConverteQtdRelacaoProdForn: the quantity in the product's stock unit through the supplier's
// relation, or (0, "") when the relation does not convert the item's unit.
std::pair<double, QString> converteQuantidade(const LeiturasDoDocumento &l, int produto,
                                              const QString &unidNFe, double quantidade)
{
    const auto r = l.relacoes.constFind(produto);
    const auto p = l.produtos.constFind(produto);
    if (r == l.relacoes.cend() || p == l.produtos.cend() || r->UNID_FORN != unidNFe ||
        !r->UNID_PROD)
        return {0, QString()};
    const QString &unidProd = *r->UNID_PROD;
    if (p->PE_UNID == unidProd)
        return {quantidade * p->PE_QTD, p->UNID};
    if (p->UNID == unidProd)
        return {quantidade, p->UNID};
    if (p->FATORUN == unidProd)
        return {quantidade * p->FATOR, p->UNID};
    return {0, QString()};
}

ChavesDoItem chavesDe(const nfe::proc::TXMLProdType &prod)
{
    return {prod.cProd().left(60).trimmed(), prod.cEAN().left(60).trimmed(),
            prod.xProd().left(60).trimmed()};
}

// PostgreSQL plans a catalogue it never analysed (restored, imported) as a few hundred rows and
// reads it whole for the document's codes and descriptions: its statistics first, outside any
// transaction so that no one waits on ANALYZE's lock; once gathered, only the catalogue is
// asked. Plans without them are slower, not wrong: a failure is only logged.
void confereEstatisticasDoCatalogo(db::Database &db)
{
    if (db.inTransaction())
        return;
    try {
        db::gatherMissingStatistics(db, {QStringLiteral("CE_PRODUTOS")});
    } catch (const std::exception &e) {
        qWarning("Estatísticas do cadastro de produtos não atualizadas: %s",
                 qUtf8Printable(errorMessage(e)));
    }
}

std::optional<int> inteiroPositivo(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok && n > 0 ? std::optional<int>(n) : std::nullopt;
}

} // namespace

void NFeEntrada::CarregaItensXML()
{
    cdsdtsXMLEntradaItens.clear();
    if (!documentoCarregado)
        return;
    const std::vector<nfe::proc::TXMLDetType> dets =
        nfe::proc::GetNfeProcBinding(XMLDocument).NFe().infNFe().det().items();
    const int parceiro = codigoParceiroNumero();
    const bool comParceiro = !codigoParceiro.trimmed().isEmpty();
    const int tipo = parametros.TIPO_VINC_PROD_EDI;
    confereEstatisticasDoCatalogo(db_);

    QSet<QString> codigos, barras, descricoes, cfops;
    for (const nfe::proc::TXMLDetType &det : dets) {
        const ChavesDoItem c = chavesDe(det.prod());
        codigos << c.codigo;
        barras << c.barras;
        descricoes << semAspas(c.descricao);
        cfops << QString::number(det.prod().CFOP());
    }
    LeiturasDoDocumento l;
    if (comParceiro && usaMetodo(tipo, 1))
        lePrimeiroPorChave(
            db_, distintos(codigos),
            [&](const QVariantList &valores) {
                return Leitura{QStringLiteral("SELECT COD_PROD, COD_PROD_FORN FROM CC_REL_PROD_FORN"
                                              " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_FORN = ?"
                                              " AND COD_PROD_FORN IN (%1)")
                                   .arg(db::placeholderList(valores.size())),
                               QVariantList{empresa_, filial, parceiro} + valores};
            },
            l.porRelacao);
    if (usaMetodo(tipo, 2))
        lePrimeiroProdutoPorChave(db_, empresa_, QStringLiteral("PROCODBAR"), distintos(barras),
                                  l.porBarras);
    if (usaMetodo(tipo, 3))
        lePrimeiroProdutoPorChave(db_, empresa_, QStringLiteral("COD_AUX"), distintos(codigos),
                                  l.porAuxiliar);
    if (usaMetodo(tipo, 4))
        lePrimeiroProdutoPorChave(db_, empresa_, QStringLiteral("DESCRICAO"),
                                  distintos(descricoes), l.porDescricao);
    QSet<int> achados;
    for (const QHash<QString, int> *h : {&l.porRelacao, &l.porBarras, &l.porAuxiliar,
                                         &l.porDescricao})
        for (int p : *h)
            achados << p;
    QList<int> produtos(achados.begin(), achados.end());
    std::sort(produtos.begin(), produtos.end());
    leProdutos(db_, empresa_, produtos, l);
    if (parceiro > 0)
        leRelacoesDosProdutos(db_, empresa_, filial, parceiro, produtos, l);
    leContraPartidas(db_, empresa_, distintos(cfops), l);

    if (parametros.ORIGEM_TRIB_EDI == 1 && aplicaTributacaoProduto)
        LeTributacaoDoDocumento(produtos);
    // Read for this loop only: later edits read the lines as they then stand.
    const auto descarta = qScopeGuard([this] { tributacaoLida_.reset(); });

    bool comPedido = false;
    int indice = 0;
    for (const nfe::proc::TXMLDetType &det : dets) {
        const nfe::proc::TXMLProdType prod = det.prod();
        const nfe::proc::TXMLImpostoType imposto = det.imposto();
        ItemXMLEntrada item;
        const ChavesDoItem chaves = chavesDe(prod);
        item.EAN = chaves.barras;
        item.CodProd = prod.cProd().left(60);
        item.Produto = prod.xProd().left(60);
        item.Qtd = formatFloat(numeroComCasas(prod.qCom(), 4), 4, false);
        item.VrUnit = PontoParaVirgula(prod.vUnCom().trimmed());
        item.UnidNFe = prod.uCom().left(5);
        item.VlrTotalNFe = numeroDoDocumento(prod.vProd());
        item.sNCM = prod.NCM().left(8);
        item.CFOP = QString::number(prod.CFOP());
        item.CFOP_ContraPartida = l.contraPartidas.value(item.CFOP);
        if (const std::optional<int> ped = inteiroPositivo(prod.xPed())) {
            item.xPed = QString::number(*ped);
            comPedido = true;
        }
        item.nItemPed = inteiroPositivo(prod.nItemPed());
        item.vFrete = numeroComCasas(prod.vFrete(), 2);
        item.vDesc = numeroComCasas(prod.vDesc(), 2);
        item.vSeguro = numeroComCasas(prod.vSeg(), 2);
        item.vOutras = numeroComCasas(prod.vOutro(), 2);
        CopiaIcmsDoDocumento(imposto, prod.vProd(),
                             DestacaCreditoICMSSN == QLatin1String("S"), item);
        CopiaIpiDoDocumento(imposto, prod, item);

        item.ProdutoVinc = localizaProduto(l, tipo, comParceiro, chaves);
        const auto produto = l.produtos.constFind(item.ProdutoVinc);
        item.DESC_PROD_VINC = produto != l.produtos.cend() ? produto->DESCRICAO : QString();

        const double vProd = item.VlrTotalNFe.value_or(0);
        item.QtdVinc = numeroComCasas(prod.qCom(), 4);
        item.UnidProdCad = item.UnidNFe;
        item.VrUnitVinc = numeroComCasas(prod.vUnCom(), 10);
        if (item.ProdutoVinc >= 1 && parceiro >= 1) {
            // Rounded to three decimals before the relation converts it, as it always was.
            const auto [quantidade, unidade] = converteQuantidade(
                l, item.ProdutoVinc, item.UnidNFe, numeroComCasas(prod.qCom(), 3));
            if (quantidade > 0 && !unidade.trimmed().isEmpty()) {
                item.QtdVinc = ArredondaValor(quantidade, 4);
                item.UnidProdCad = unidade;
                item.VrUnitVinc = ArredondaValor(vProd / *item.QtdVinc, 10);
            }
        }
        item.VrlTotalProdCad = vProd - item.vDesc.value_or(0);
        CopiaPisCofinsDoDocumento(imposto, item);
        item.ITEM = ++indice;
        item.PESQ_TRIB = QStringLiteral("N");
        item.PESQ_CFOP_ContraPartida = QStringLiteral("N");
        ModoImportacao = true;

        if (produto != l.produtos.cend()) {
            // The product loader in import mode keeps the item's figures in the window state.
            ProdutoAtual = QString::number(item.ProdutoVinc);
            VrUnitAtual = numeroDoDocumento(prod.vUnCom()).value_or(0);
            QtdAtual = numeroDoDocumento(prod.qCom()).value_or(0);
            VrTotalAtual = VrUnitAtual * QtdAtual - item.vDesc.value_or(0);
            UnidadeProdutoAtual = item.UnidNFe;
            if (!item.TIPO_INF_FISCAL)
                item.TIPO_INF_FISCAL = produto->TIPO_INF_FISC;
        }
        // Only the adjustment window proposes the counterpart CFOP as the entry CFOP.
        if (JanelaAjusteAberta && !item.CFOP_ContraPartida.isEmpty())
            CFOPContraPartidaSugerido = item.CFOP_ContraPartida;
        if (parametros.ORIGEM_TRIB_EDI == 1 && item.ProdutoVinc > 0 && aplicaTributacaoProduto)
            aplicaTributacaoProduto(*this, item);
        cdsdtsXMLEntradaItens << item;
    }
    if (comPedido && parceiro > 0 && vinculaPedidosDoDocumento)
        vinculaPedidosDoDocumento(*this);
}

} // namespace tarvo::receipt
