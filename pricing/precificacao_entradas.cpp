#include "pricing/precificacao_entradas.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/routines.h"
#include "framework/db/row_set.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "pricing/precificacao.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::pricing {

namespace {

using db::Dataset;
using db::FieldType;

// The item keeps the product code as text; a code that is not a number names no product.
std::optional<int> codigoProduto(const QVariant &texto)
{
    bool ok = false;
    const int codigo = texto.toString().trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return codigo;
}

struct ItemSalvo {
    int lanc = 0;
    int item = 0;
    int produto = 0;
    double venda = 0;
};

// The company's saved items ('I') naming an existing product code, in entry and item order.
QList<ItemSalvo> itensSalvos(db::Database &db, int empresa)
{
    QList<ItemSalvo> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT LANC, ITEM, PRODUTO, VR_VENDA FROM CE_MOVIM_ITEM"
                                         " WHERE COD_EMP = ? AND FLAG = 'I' ORDER BY LANC, ITEM"),
                          {empresa});
    while (q.next()) {
        const auto cod = codigoProduto(q.value(2));
        if (!cod)
            continue;
        out.append({q.value(0).toInt(), q.value(1).toInt(), *cod,
                    ArredondaValor(q.value(3).toDouble(), 2)});
    }
    return out;
}

// The item's price into its product, then the product's margin into its children.
void aplicaPreco(db::Database &db, int empresa, const ItemSalvo &s)
{
    QSqlQuery p = db.exec(QStringLiteral("SELECT VR_COMPRA, LUCRO FROM CE_PRODUTOS WHERE"
                                         " COD_EMP = ? AND COD_PROD = ?"),
                          {empresa, s.produto});
    if (!p.next())
        return;
    const double compra = p.value(0).toDouble();
    const double lucro = MargemSobreCusto(s.venda, compra).value_or(p.value(1).toDouble());
    db.exec(QStringLiteral("UPDATE CE_PRODUTOS SET VR_VENDA = ?, LUCRO = ? WHERE COD_EMP = ? AND"
                           " COD_PROD = ?"),
            {s.venda, lucro, empresa, s.produto});

    QSqlQuery f = db.exec(QStringLiteral("SELECT COD_PROD, VR_COMPRA, LUCRO, VR_VENDA FROM"
                                         " CE_PRODUTOS WHERE COD_EMP = ? AND PROD_MESTRE = ? AND"
                                         " COD_PROD <> ?"),
                          {empresa, s.produto, s.produto});
    struct Filho {
        int cod;
        double venda;
        double lucro;
    };
    QList<Filho> filhos;
    while (f.next()) {
        const double custo = f.value(1).toDouble();
        const double margem = f.value(2).toDouble();
        // The child's own margin over the cost saved for it decides its price.
        const double venda = ArredondaValor(custo * (margem / 100 + 1), 2);
        filhos.append({f.value(0).toInt(), venda, MargemSobreCusto(venda, custo).value_or(margem)});
    }
    for (const Filho &c : filhos)
        db.exec(QStringLiteral("UPDATE CE_PRODUTOS SET VR_VENDA = ?, LUCRO = ? WHERE COD_EMP = ?"
                               " AND COD_PROD = ?"),
                {c.venda, c.lucro, empresa, c.cod});
}

// The other waiting items of the priced products, then the saved items, leave the pricing.
void fechaPrecificacao(db::Database &db, int empresa, const QString &usuario,
                       const QList<ItemSalvo> &salvos)
{
    const QDateTime agora = db::DataHoraServidor(db);
    QSet<int> produtos;
    for (const ItemSalvo &s : salvos)
        produtos.insert(s.produto);
    QList<QPair<int, int>> aguardando;
    QSqlQuery q = db.exec(QStringLiteral("SELECT LANC, ITEM, PRODUTO FROM CE_MOVIM_ITEM WHERE"
                                         " COD_EMP = ? AND FLAG = 'A'"),
                          {empresa});
    while (q.next()) {
        const auto cod = codigoProduto(q.value(2));
        if (cod && produtos.contains(*cod))
            aguardando.append({q.value(0).toInt(), q.value(1).toInt()});
    }
    for (const auto &[lanc, item] : aguardando)
        db.exec(QStringLiteral("UPDATE CE_MOVIM_ITEM SET FLAG = '', DT_PRECIFICACAO = ? WHERE"
                               " COD_EMP = ? AND LANC = ? AND ITEM = ?"),
                {agora, empresa, lanc, item});
    db.exec(QStringLiteral("UPDATE CE_MOVIM_ITEM SET FLAG = '', DT_PRECIFICACAO = ?,"
                           " USUARIO_PRECIFICACAO = ? WHERE COD_EMP = ? AND FLAG = 'I'"),
            {agora, usuario, empresa});
}

} // namespace

void AbreItensPrecificacaoEntradas(db::Database &db, Dataset &itens, int empresa, int casas,
                                   bool somenteCustosAlterados)
{
    // The list of the sibling pricing window, with this window's filter and per-product costs.
    ParametrosPrecificacao param = LeParametrosPrecificacao(db);
    param.custoPorFilial = false;
    param.consVrCompraIgual = somenteCustosAlterados;
    AbreItensPrecificacao(db, itens, empresa, param, casas);
}

void AbreProdutoEntrada(db::Database &db, Dataset &produto, int empresa, int codProd)
{
    ParametrosPrecificacao param;
    param.custoPorFilial = false;
    AbreProdutoPrecificacao(db, produto, empresa, codProd, 0, param);
}

double CustoDaEntrada(double custoComSt, double vrunit)
{
    return custoComSt > 0 ? custoComSt : vrunit;
}

std::optional<double> MargemSobreCusto(double venda, double compra)
{
    if (compra == 0)
        return std::nullopt;
    return ArredondaValor((venda / compra - 1) * 100, 2);
}

bool PrecoAlterado(double anterior, double novo)
{
    return ArredondaValor(anterior, 2) != ArredondaValor(novo, 2);
}

void RegistraCompraSemAlterarCusto(db::Database &db, int empresa, int lanc, int item, int produto,
                                   const QDate &dataEntrada)
{
    db::Transaction tx(db);
    QSqlQuery p = db.exec(QStringLiteral("SELECT VR_COMPRA, LUCRO, VR_VENDA FROM CE_PRODUTOS"
                                         " WHERE COD_EMP = ? AND COD_PROD = ?"),
                          {empresa, produto});
    if (p.next()) {
        const double lucro = MargemSobreCusto(p.value(2).toDouble(), p.value(0).toDouble())
                                 .value_or(p.value(1).toDouble());
        db.exec(QStringLiteral("UPDATE CE_PRODUTOS SET DT_COMPRA = ?, LUCRO = ? WHERE COD_EMP = ?"
                               " AND COD_PROD = ?"),
                {QDateTime(dataEntrada, QTime(0, 0)), lucro, empresa, produto});
    }
    db.exec(QStringLiteral("UPDATE CE_MOVIM_ITEM SET FLAG = '' WHERE COD_EMP = ? AND LANC = ? AND"
                           " ITEM = ?"),
            {empresa, lanc, item});
    tx.commit();
}

void GravaCustoEntrada(db::Database &db, int casasCusto, const GravacaoCustoEntrada &g)
{
    const double custo = ArredondaValor(g.custo, casasCusto);
    const double lucro = ArredondaValor(g.lucro, 2);
    const double venda = ArredondaValor(g.venda, 2);
    try {
        QString sql = QStringLiteral("UPDATE CE_PRODUTOS SET VR_COMPRA = ?, LUCRO = ?");
        QVariantList valores{custo, lucro};
        if (g.stPorFora) {
            sql += QStringLiteral(", VR_ST_CUSTO = ?");
            valores << ArredondaValor(g.valorSt, 2);
        }
        if (g.lanc != 0) {
            sql += QStringLiteral(", DT_COMPRA = ?");
            valores << QDateTime(g.dataEntrada, QTime(0, 0));
        }
        sql += QStringLiteral(" WHERE COD_EMP = ? AND COD_PROD = ?");
        valores << g.empresa << g.produto;
        db.exec(sql, valores);
    } catch (const std::exception &) {
        throw Error(QStringLiteral("Não atualizou dados da compra!"));
    }
    if (g.lanc == 0)
        return;
    try {
        if (PrecoAlterado(g.vendaAnterior, venda))
            db.exec(QStringLiteral("UPDATE CE_MOVIM_ITEM SET FLAG = 'I', VR_VENDA = ? WHERE"
                                   " COD_EMP = ? AND LANC = ? AND ITEM = ?"),
                    {venda, g.empresa, g.lanc, g.item});
        else
            db.exec(QStringLiteral("UPDATE CE_MOVIM_ITEM SET FLAG = '' WHERE COD_EMP = ? AND"
                                   " LANC = ? AND ITEM = ?"),
                    {g.empresa, g.lanc, g.item});
    } catch (const std::exception &) {
        throw Error(QStringLiteral("Item não mudou situação!"));
    }
}

bool ProdutoTemFilhos(db::Database &db, int empresa, int mestre)
{
    return !db.scalar(QStringLiteral("SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ? AND"
                                     " PROD_MESTRE = ? AND COD_PROD <> ? LIMIT 1"),
                      {empresa, mestre, mestre})
                .isNull();
}

void AbreFilhos(db::Database &db, Dataset &filhos, int empresa, int mestre, int casasCusto)
{
    filhos.Close();
    filhos.clearFields();
    filhos.clearFieldDefs();
    filhos.addFieldDef(QStringLiteral("VR"), FieldType::String, 12);
    filhos.addFieldDef(QStringLiteral("DT_COMPRA"), FieldType::DateTime);
    filhos.addFieldDef(QStringLiteral("DESCRICAO"), FieldType::String, 60);
    filhos.addFieldDef(QStringLiteral("ATUAL"), FieldType::Float);
    filhos.addFieldDef(QStringLiteral("QTD"), FieldType::Float);
    filhos.addFieldDef(QStringLiteral("PRODUTO"), FieldType::String, 25);
    filhos.addFieldDef(QStringLiteral("COD_EMP"), FieldType::Integer);
    filhos.CreateDataSet();
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PROD, VR_COMPRA, DT_COMPRA, DESCRICAO,"
                                         " ESTOQUE FROM CE_PRODUTOS WHERE COD_EMP = ? AND"
                                         " PROD_MESTRE = ? AND COD_PROD <> ?"
                                         " ORDER BY DESCRICAO, COD_PROD"),
                          {empresa, mestre, mestre});
    const auto set = [&](const char *nome, const QVariant &v) {
        filhos.FieldByName(QString::fromLatin1(nome)).SetValue(v);
    };
    while (q.next()) {
        filhos.Append();
        const int casas = std::clamp(casasCusto, 1, 4);
        set("VR", QString::number(ArredondaValor(q.value(1).toDouble(), casas), 'f', casas)
                      .rightJustified(12));
        set("DT_COMPRA", q.value(2).isNull() ? QVariant() : QVariant(db::toDateTime(q.value(2))));
        set("DESCRICAO", q.value(3));
        set("ATUAL", q.value(4));
        set("QTD", q.value(4));
        set("PRODUTO", q.value(0).toString());
        set("COD_EMP", empresa);
        filhos.Post();
    }
    filhos.First();
}

ImpressaoPrecificacao RelatorioAlteracoesEntradas(db::Database &db, int empresa,
                                                  const EscolhasImpressaoPrecificacao &escolhas)
{
    ImpressaoPrecificacao out;
    try {
        db::Transaction tx(db);
        {
            db::Savepoint sp(db);
            const db::RoutineResult r =
                db::callRoutine(db, QStringLiteral("SP_ERP_CONS_VD_LISTAPRECO_ALTERACAOPRECOSII"),
                                {{QStringLiteral("@PCOD_EMP"), empresa}});
            if (!r.resultSets.isEmpty()) {
                const db::RowSet &todas = r.resultSets.front();
                QSet<int> semEtiqueta;
                QSqlQuery c = db.exec(QStringLiteral("SELECT COD_CLASSES FROM CE_CLASSES WHERE"
                                                     " COD_EMP = ? AND IMP_ETIQ = 'N'"),
                                      {empresa});
                while (c.next())
                    semEtiqueta.insert(c.value(0).toInt());
                db::RowSet linhas;
                linhas.columns = todas.columns;
                for (qsizetype i = 0; i < todas.size(); ++i) {
                    const QVariant classe = todas.value(i, QStringLiteral("COD_CLASSES"));
                    if (!classe.isNull() && semEtiqueta.contains(classe.toInt()))
                        linhas.rows.append(todas.rows[i]);
                }
                if (!linhas.isEmpty()) {
                    const int tipo =
                        db.scalar(QStringLiteral("SELECT TIPO_CALC_VR_VENDA FROM CE_PARAMETRO"))
                            .toInt();
                    out.documentos.append(MontaRelatorioAlteracoesPrecos(
                        linhas, escolhas.tipoImpressao == 1, LegendaMargemRelatorio(tipo),
                        db::DataHoraServidor(db)));
                }
            }
            sp.release();
        }
        tx.commit();
    } catch (const std::exception &e) {
        out = ImpressaoPrecificacao();
        out.mensagem =
            QStringLiteral("Houve um problema na impressão. Contate o suporte! ") + errorMessage(e);
    }
    return out;
}

ResultadoFinalizacaoEntradas
FinalizaPrecificacaoEntradas(db::Database &db, int empresa, const QString &usuario,
                             const EscolhasImpressaoPrecificacao &escolhas)
{
    ResultadoFinalizacaoEntradas r;
    try {
        db::Transaction tx(db);
        // Locks the saved items: a second workstation finishing at the same time waits here
        // and then finds nothing left to apply.
        db.exec(QStringLiteral("UPDATE CE_MOVIM_ITEM SET FLAG = 'I' WHERE COD_EMP = ? AND"
                               " FLAG = 'I'"),
                {empresa});
        const QList<ItemSalvo> salvos = itensSalvos(db, empresa);
        for (const ItemSalvo &s : salvos)
            aplicaPreco(db, empresa, s);
        // Laid out while the items are still flagged; shown only after the commit.
        EscolhasImpressaoPrecificacao semLista = escolhas;
        semLista.lista.clear();
        semLista.similares = false;
        r.etiquetas = EtiquetasPrecificacao(db, empresa, semLista);
        r.relatorio = RelatorioAlteracoesEntradas(db, empresa, semLista);
        fechaPrecificacao(db, empresa, usuario, salvos);
        tx.commit();
        r.concluida = true;
    } catch (const std::exception &e) {
        r = ResultadoFinalizacaoEntradas();
        r.mensagem = errorMessage(e);
    }
    return r;
}

} // namespace tarvo::pricing
